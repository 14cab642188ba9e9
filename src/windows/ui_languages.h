#pragma once

// The languages the player reads, as Windows keeps them for the user: the
// display language first, then the others of the user's list ("en-US",
// "ja-JP"). Empty when the system says none.

#include <string>
#include <vector>

namespace porukamin::win {

std::vector<std::string> UserUiLanguages();

}  // namespace porukamin::win
