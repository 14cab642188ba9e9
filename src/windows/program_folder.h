#pragma once

// The folder that holds porukamin.exe, whatever folder the program was
// started from and whatever its name is written in.

#include <string>

namespace porukamin::win {

// The folder, without a trailing backslash.
std::wstring ProgramFolder();

// Makes the program's folder the current directory (drive and path), so
// that the files the game names without a folder are found beside it.
void EnterProgramFolder();

}  // namespace porukamin::win
