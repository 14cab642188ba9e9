#pragma once

// What accessibility tools tell of a place: its name, the same as its window
// text ("場所 2：カードの裏"), and how it is chosen by keys ("2 を押すと選べます"),
// given to the system's accessibility annotations, so that the standard
// accessible object of the place reports them.

#include <windows.h>

#include <string_view>

namespace porukamin::win {

// Loads the annotation service; until then, and where the system has none,
// the calls below do nothing. Initialises COM on the thread first.
void StartPlaceAnnotations();

void NamePlace(HWND place, std::string_view name);
void DescribePlace(HWND place, std::string_view description);

// Marks a window as a polite live region (UI Automation's LiveSetting), whose
// name a screen reader speaks as it changes, once it is told so.
void MarkPoliteLiveRegion(HWND window);

}  // namespace porukamin::win
