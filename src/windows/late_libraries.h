#pragma once

// The system libraries the first frame does without, loaded when they are
// first wanted (LoadLibraryW and GetProcAddress) rather than at the
// program's start: COM (ole32, and through it the accessibility services,
// once an accessibility tool asks for them), the multimedia library (winmm: the cues, the timer
// resolution) and the common controls (comctl32: the message box's button in the look of the
// system). Loading them costs Wine more than the whole window does.
//
// Each call below does what the function of the same name does; where its
// library or the function cannot be had, it fails as the comment says and
// the program goes on without it.

#include <windows.h>
// IUnknown, after the types of windows.h.
#include <unknwn.h>

namespace porukamin::win::late {

// The address of a function of a system library, loading the library from
// the system folder the first time; nullptr where either is missing. The
// library stays loaded for the program's life: a pointer into it is kept.
template <typename Function>
Function* SystemFunction(const wchar_t* library, const char* name) {
    HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Loads every library below and sets the common controls up (what
// InitCommonControlsEx with the standard classes does), once.
void LoadAll();
// Loads the multimedia library alone, once.
void LoadMultimedia();

// E_NOTIMPL without ole32.
HRESULT CoInitializeEx(void* reserved, DWORD flags);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out);

// FALSE without winmm.
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);
// TIMERR_NOCANDO without winmm.
UINT TimeBeginPeriod(UINT period);
UINT TimeEndPeriod(UINT period);

}  // namespace porukamin::win::late
