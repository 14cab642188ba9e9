#pragma once

// The character type of the C library's locale, which Xlib encodes text by.

namespace porukamin {

// Qt 6 reads and writes text as UTF-8 whatever the locale, but hands a
// window's legacy title (WM_NAME) to Xlib, which converts it by the
// locale's character type (LC_CTYPE): under the C locale (a program started
// with no locale at all) it takes the UTF-8 title for Latin-1 and writes
// each of its bytes as a Latin-1 character. Where the character type is not
// UTF-8, this switches it (and only it) to the UTF-8 one of the same
// language, or to C.UTF-8, as later Qt versions do themselves; then Xlib
// writes the title as COMPOUND_TEXT. Call it after QApplication is made,
// which sets the locale from the environment.
void UseUtf8CharacterType();

}  // namespace porukamin
