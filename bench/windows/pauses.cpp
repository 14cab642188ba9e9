// bench_pauses_win [--count N] [--kind game|reference]
//
// N pauses of the game's durations one after the other, each started from
// the end of the one before, and how far each ended from its asked length,
// by the performance counter. `game` is the program's own pause
// (PauseTimers, in its own message loop, with a window that repaints about
// 60 times a second meanwhile); `reference` is the plain way to pause a
// thread precisely on Windows: a high-resolution waitable timer (or, where
// there is none, a waitable timer with the timer resolution at 1 ms) waited
// on directly. Prints one line per pause and the median and largest error.

// The multimedia header needs the types of windows.h.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <memory>
#include <vector>

#include "windows/message_loop.h"
#include "windows/pause_timers.h"

namespace {

constexpr int kDurations[] = {200, 500, 200, 850, 600, 450, 400, 900, 300, 650, 800, 200};

LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

double MsBetween(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

struct Errors {
    std::vector<double> ms;

    void Add(int asked, double took) {
        const double error = took - asked;
        std::printf("pause %d ms: %.3f ms (%+.3f)\n", asked, took, error);
        ms.push_back(error < 0 ? -error : error);
    }

    int Print(const char* kind) {
        if (ms.empty()) {
            return 1;
        }
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        std::printf("kind=%s\ncount=%zu\nmedian_error_ms=%.3f\nlargest_error_ms=%.3f\n", kind, n,
                    median, sorted.back());
        return 0;
    }
};

int Reference(int count) {
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, 0x00000002,  // high resolution
                                          TIMER_ALL_ACCESS);
    const bool high_resolution = timer != nullptr;
    if (!high_resolution) {
        timeBeginPeriod(1);
        timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    }
    std::printf("reference timer: %s\n", high_resolution ? "high resolution" : "1 ms periods");
    Errors errors;
    for (int i = 0; i < count; ++i) {
        const int ms = kDurations[i % std::size(kDurations)];
        const LARGE_INTEGER start = Now();
        LARGE_INTEGER due;
        due.QuadPart = -static_cast<LONGLONG>(ms) * 10000;
        SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
        WaitForSingleObject(timer, INFINITE);
        errors.Add(ms, MsBetween(start, Now()));
    }
    CloseHandle(timer);
    if (!high_resolution) {
        timeEndPeriod(1);
    }
    return errors.Print("reference");
}

// A window that repaints about 60 times a second, as the game's window
// does not, to give the loop something to do besides the pauses.
LRESULT CALLBACK Busy(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    static int frame = 0;
    if (message == WM_TIMER) {
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT r;
        GetClientRect(window, &r);
        SetDCBrushColor(dc, RGB(0, 128 + (++frame % 64), 0));
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

HWND BusyWindow() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = Busy;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"PorukaminBenchPauses";
    RegisterClassW(&window_class);
    HWND window =
        CreateWindowExW(0, window_class.lpszClassName, L"bench pauses", WS_OVERLAPPEDWINDOW, 0, 0,
                        200, 120, nullptr, nullptr, window_class.hInstance, nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    SetTimer(window, 1, 16, nullptr);
    return window;
}

int Game(int count) {
    porukamin::win::PauseTimers timers;
    std::printf("game timers: %s\n", timers.HighResolution() ? "high resolution" : "1 ms periods");
    BusyWindow();
    Errors errors;
    std::unique_ptr<porukamin::PendingWait> wait;
    int done = 0;
    LARGE_INTEGER start{};
    std::function<void()> next = [&] {
        const int ms = kDurations[done % std::size(kDurations)];
        start = Now();
        wait = timers.StartPause(ms, [&, ms] {
            errors.Add(ms, MsBetween(start, Now()));
            if (++done == count) {
                PostQuitMessage(0);
            } else {
                next();
            }
        });
    };
    next();
    porukamin::win::RunMessageLoop(timers, [](MSG&) { return false; });
    return errors.Print("game");
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    int count = 36;
    bool game = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::wcscmp(argv[i], L"--count") == 0) {
            count = std::max(1, static_cast<int>(std::wcstol(argv[i + 1], nullptr, 10)));
        } else if (std::wcscmp(argv[i], L"--kind") == 0) {
            game = std::wcscmp(argv[i + 1], L"reference") != 0;
        }
    }
    return game ? Game(count) : Reference(count);
}
