#pragma once

// The game speaks UTF-8; the Windows API speaks UTF-16.

#include <string>
#include <string_view>

namespace porukamin::win {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace porukamin::win
