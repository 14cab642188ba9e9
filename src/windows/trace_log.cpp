/*
 * Each call of TraceSink reads the environment and hands back either WriteLine or an empty
 * function, which a caller can test before it builds a line. WriteLine puts the seconds since
 * kStart in front of the text and sends the whole line out in one write.
 */
#include "windows/trace_log.h"

#include <windows.h>

#include <cstdio>
#include <string_view>

#include "shared/trace_lines.h"

namespace porukamin::win {

namespace {

constexpr std::wstring_view kRulesVariable = L"QT_LOGGING_RULES";
constexpr std::wstring_view kTraceRule = L"porukamin.trace.debug=true";

// The time stamps count from the program's start.
const LARGE_INTEGER kStart = [] {
    // Runs while the program's globals are set up, before main.
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}();

double SecondsSinceStart() {
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - kStart.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

void WriteLine(const std::string& line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", SecondsSinceStart());
    const std::string text = stamp + std::string("porukamin.trace: ") + trace::LogText(line) + "\n";
    // Unbuffered: each line is out as soon as it is written.
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    // A program without a console may have no standard error; the line is then dropped.
    if (error == nullptr || error == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

bool TraceRequested() {
    // Without a buffer the call gives the size with the closing NUL, and 0 when the variable is
    // not set.
    const DWORD length = GetEnvironmentVariableW(kRulesVariable.data(), nullptr, 0);
    if (length == 0) {
        return false;
    }
    std::wstring rules(length, L'\0');
    // The second call gives the length without the NUL, so this cuts it off.
    rules.resize(GetEnvironmentVariableW(kRulesVariable.data(), rules.data(), length));
    return rules.find(kTraceRule) != std::wstring::npos;
}

}  // namespace

std::function<void(const std::string& line)> TraceSink() {
    if (!TraceRequested()) {
        return {};
    }
    return WriteLine;
}

}  // namespace porukamin::win
