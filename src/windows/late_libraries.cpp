/*
 * Resolves a handful of system functions by name on first use and keeps each address, or the fact
 * that there is none, in an object at namespace level. The wrappers fetch the address from that
 * object on each call and turn a null into a failure value of their return type, so callers need
 * no check of their own. LoadAll and LoadMultimedia only bring the lookups forward; a wrapper
 * called without them does its own.
 */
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

// A function of a system library, looked up on its first use; the program
// has one thread.
template <typename Function>
class LateFunction {
  public:
    // Keeps the two pointers and loads nothing, so the strings must outlive the object, as
    // literals do.
    constexpr LateFunction(const wchar_t* library, const char* name)
        : library_(library), name_(name) {}

    Function* Get() {
        // A flag rather than a test for null, so that a failed lookup is remembered too: without
        // winmm the folder is searched once for each function, not at every cue.
        if (!looked_up_) {
            function_ = SystemFunction<Function>(library_, name_);
            looked_up_ = true;
        }
        return function_;
    }

  private:
    const wchar_t* library_;
    const char* name_;
    Function* function_ = nullptr;
    bool looked_up_ = false;
};

LateFunction<CoInitializeExFunction> co_initialize_ex{L"ole32.dll", "CoInitializeEx"};
LateFunction<CoCreateInstanceFunction> co_create_instance{L"ole32.dll", "CoCreateInstance"};
LateFunction<PlaySoundFunction> play_sound{L"winmm.dll", "PlaySoundW"};
LateFunction<TimePeriodFunction> time_begin_period{L"winmm.dll", "timeBeginPeriod"};
LateFunction<TimePeriodFunction> time_end_period{L"winmm.dll", "timeEndPeriod"};

void StartCommonControls() {
    // The initialiser of a static local runs on the first call alone, so LoadAll can be called for
    // each message box; a failure is not tried again.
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
    play_sound.Get();
    time_begin_period.Get();
    time_end_period.Get();
}

void LoadAll() {
    StartCommonControls();
    co_initialize_ex.Get();
    co_create_instance.Get();
    LoadMultimedia();
}

HRESULT CoInitializeEx(void* reserved, DWORD flags) {
    CoInitializeExFunction* function = co_initialize_ex.Get();
    return function != nullptr ? function(reserved, flags) : E_NOTIMPL;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out) {
    CoCreateInstanceFunction* function = co_create_instance.Get();
    // Clears the result as COM itself does on failure, for callers that test the pointer and not
    // the HRESULT. out must not be null here.
    if (function == nullptr) {
        *out = nullptr;
        return E_NOTIMPL;
    }
    return function(clsid, outer, context, iid, out);
}

BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags) {
    PlaySoundFunction* function = play_sound.Get();
    return function != nullptr ? function(sound, module, flags) : FALSE;
}

UINT TimeBeginPeriod(UINT period) {
    TimePeriodFunction* function = time_begin_period.Get();
    return function != nullptr ? function(period) : TIMERR_NOCANDO;
}

UINT TimeEndPeriod(UINT period) {
    TimePeriodFunction* function = time_end_period.Get();
    return function != nullptr ? function(period) : TIMERR_NOCANDO;
}

}  // namespace porukamin::win::late
