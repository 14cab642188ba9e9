#pragma once

// What win_probe and its menu hook share: JSON from wide strings, and the
// names of the request message and the memory the hook answers in.

#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace probe {

inline constexpr const wchar_t* kMenuRequest = L"PorukaminProbeMenuRequest";
inline constexpr const wchar_t* kMenuMapping = L"PorukaminProbeMenu";
inline constexpr std::size_t kMenuMappingSize = 1 << 16;

inline std::string Utf8(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

// A JSON string of the text, every control character escaped.
inline std::string Quote(std::wstring_view text) {
    std::string out = "\"";
    for (const char c : Utf8(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Four numbers as a JSON array.
inline std::string Rect(long a, long b, long c, long d) {
    char text[64];
    std::snprintf(text, sizeof text, "[%ld,%ld,%ld,%ld]", a, b, c, d);
    return text;
}

inline std::string Bool(bool value) {
    return value ? "true" : "false";
}

}  // namespace probe
