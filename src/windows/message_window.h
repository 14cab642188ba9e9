#pragma once

// A message of the game in the program's own box: a top-level window owned
// by the game window, titled with the game's name in the player's language, its text in a static
// child (line breaks as written) and one OK button, the default, so that
// Return closes it (Escape and the close box too).
//
// The box is not modal: a modal box disables its owner, and the game
// window's close box and 終了 must work while a message is open. The game
// window drops the player's input itself while the game waits, and hands
// the keyboard back to an open box whenever it is activated.

#include <windows.h>

#include <memory>
#include <string_view>

#include "game/catalog.h"
#include "game/frontend.h"

namespace porukamin::win {

// Registers the box's window class; once, before the first box.
void RegisterMessageClass(HINSTANCE instance);

// The box that is open, if any.
HWND OpenMessageBox();

// Answers the open box, as its OK button does; nothing when none is open.
void AnswerOpenMessage();

// The parts of the owner window that the player keeps seeing while a box is
// open, in screen pixels (see MessageBoxCorner).
struct KeptInSight {
    RECT cards;
    RECT target;
    RECT prompt;
};

// Shows the box beside owner or over its lower part, never over what is kept
// in sight, and calls resume once, from the message loop, after the player
// closed it. Destroying the result closes the box without calling resume.
// Its title and button come from texts.
std::unique_ptr<PendingWait> ShowMessage(HWND owner, const KeptInSight& in_sight,
                                         const Catalog& texts, std::string_view text,
                                         Frontend::Resume resume);

}  // namespace porukamin::win
