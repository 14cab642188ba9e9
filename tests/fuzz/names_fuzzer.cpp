// Command names from outside (the page's menu items, a script's): any text
// names one command or none, and a command's name names it back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shared/midend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace porukamin;
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    if (const std::optional<MenuCommand> command = CommandNamed(name)) {
        if (NameOf(*command) != name || CommandNamed(NameOf(*command)) != command) {
            std::abort();
        }
    }
    return 0;
}
