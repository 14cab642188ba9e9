#include "windows/program_folder.h"

#include <windows.h>

namespace porukamin::win {

namespace {

std::wstring ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(path.size());
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0) {
            return {};
        }
        if (length < size) {
            path.resize(length);
            return path;
        }
        // Cut off: a long path (\\?\ form) needs a larger buffer.
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::wstring ProgramFolder() {
    std::wstring path = ProgramPath();
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        return {};
    }
    path.resize(slash);
    // A drive's root keeps its backslash: "C:" alone means that drive's
    // current directory.
    if (path.size() == 2 && path[1] == L':') {
        path += L'\\';
    }
    return path;
}

void EnterProgramFolder() {
    const std::wstring folder = ProgramFolder();
    if (!folder.empty()) {
        // A whole path sets the drive and the directory at once.
        SetCurrentDirectoryW(folder.c_str());
    }
}

}  // namespace porukamin::win
