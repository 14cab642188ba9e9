#include "windows/late_libraries.h"

// The common controls and the multimedia API need the types of windows.h first.
#include <commctrl.h>
#include <mmsystem.h>

namespace porukamin::win::late {

namespace {

using CoInitializeExFunction = HRESULT WINAPI(void*, DWORD);
using CoCreateInstanceFunction = HRESULT WINAPI(REFCLSID, IUnknown*, DWORD, REFIID, void**);
using PlaySoundFunction = BOOL WINAPI(LPCWSTR, HMODULE, DWORD);
using TimePeriodFunction = MMRESULT WINAPI(UINT);
using InitCommonControlsExFunction = BOOL WINAPI(const INITCOMMONCONTROLSEX*);

CoInitializeExFunction* CoInitializeExAddress() {
    static CoInitializeExFunction* const function =
        SystemFunction<CoInitializeExFunction>(L"ole32.dll", "CoInitializeEx");
    return function;
}

CoCreateInstanceFunction* CoCreateInstanceAddress() {
    static CoCreateInstanceFunction* const function =
        SystemFunction<CoCreateInstanceFunction>(L"ole32.dll", "CoCreateInstance");
    return function;
}

PlaySoundFunction* PlaySoundAddress() {
    static PlaySoundFunction* const function =
        SystemFunction<PlaySoundFunction>(L"winmm.dll", "PlaySoundW");
    return function;
}

TimePeriodFunction* TimeBeginPeriodAddress() {
    static TimePeriodFunction* const function =
        SystemFunction<TimePeriodFunction>(L"winmm.dll", "timeBeginPeriod");
    return function;
}

TimePeriodFunction* TimeEndPeriodAddress() {
    static TimePeriodFunction* const function =
        SystemFunction<TimePeriodFunction>(L"winmm.dll", "timeEndPeriod");
    return function;
}

void StartCommonControls() {
    static const bool started = [] {
        auto* init =
            SystemFunction<InitCommonControlsExFunction>(L"comctl32.dll", "InitCommonControlsEx");
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
        return init != nullptr && init(&controls) != FALSE;
    }();
    static_cast<void>(started);
}

}  // namespace

void LoadMultimedia() {
    PlaySoundAddress();
    TimeBeginPeriodAddress();
    TimeEndPeriodAddress();
}

void LoadAll() {
    StartCommonControls();
    CoInitializeExAddress();
    CoCreateInstanceAddress();
    LoadMultimedia();
}

HRESULT CoInitializeEx(void* reserved, DWORD flags) {
    CoInitializeExFunction* function = CoInitializeExAddress();
    return function != nullptr ? function(reserved, flags) : E_NOTIMPL;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out) {
    CoCreateInstanceFunction* function = CoCreateInstanceAddress();
    if (function == nullptr) {
        *out = nullptr;
        return E_NOTIMPL;
    }
    return function(clsid, outer, context, iid, out);
}

BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags) {
    PlaySoundFunction* function = PlaySoundAddress();
    return function != nullptr ? function(sound, module, flags) : FALSE;
}

UINT TimeBeginPeriod(UINT period) {
    TimePeriodFunction* function = TimeBeginPeriodAddress();
    return function != nullptr ? function(period) : TIMERR_NOCANDO;
}

UINT TimeEndPeriod(UINT period) {
    TimePeriodFunction* function = TimeEndPeriodAddress();
    return function != nullptr ? function(period) : TIMERR_NOCANDO;
}

}  // namespace porukamin::win::late
