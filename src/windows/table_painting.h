#pragma once

// How the table looks, drawn with GDI: the green with its two panels and the
// focus ring, each place in its sunken frame, each label on its ground.

#include <windows.h>

#include <functional>
#include <optional>
#include <string_view>

#include "windows/table_layout.h"

namespace porukamin::win {

// Paints a window of size client into a bitmap and puts that on dc in one
// copy: nothing that brings the window's pixels to the screen meanwhile
// (Wine flushes them whenever a thread of the program looks for messages)
// can show the paint half done, such as a place's ground before its picture.
void PaintInOneCopy(HDC dc, const RECT& client, const std::function<void(HDC buffer)>& paint);

// The table under its places and labels, of size client: the green, the
// counters' black panel in its pale green outline, the target's salmon
// panel with rounded corners, and the focus ring around table place ring,
// if any.
void PaintTable(HDC dc, const RECT& client, const TableScale& scale, std::optional<int> ring);

// A place of size client: its own colour (salmon for the target), the
// picture (premultiplied; none for an empty place) inside a sunken frame.
void PaintPlace(HDC dc, const RECT& client, const TableScale& scale, bool target, HBITMAP picture);

// The label of control id (ids::kGuessPrompt ...) of size client, its text in
// font on the label's ground (no font for an empty text).
void PaintLabel(HDC dc, const RECT& client, int id, HFONT font, std::wstring_view text);

}  // namespace porukamin::win
