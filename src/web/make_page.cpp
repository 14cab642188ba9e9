// Writes the page's markup, layout stylesheet and web app manifest:
//   make_page INDEX_HTML LAYOUT_CSS MANIFEST [SIDE=ICON_FILE]...
// each ICON_FILE a picture of the game's icon, SIDE pixels square, relative
// to the page. Runs at build time, under node.

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "web/page_markup.h"

namespace {

bool Write(const char* path, const std::string& text) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::perror(path);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

// "192=art/icon-192.png"; false for anything else.
bool ReadIcon(std::string_view argument, porukamin::web::AppIcon& icon) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == argument.size()) {
        return false;
    }
    int side = 0;
    for (const char c : argument.substr(0, equals)) {
        if (c < '0' || c > '9') {
            return false;
        }
        side = side * 10 + (c - '0');
    }
    icon = {std::string(argument.substr(equals + 1)), side};
    return side > 0;
}

int Run(int argc, char** argv) {
    std::vector<porukamin::web::AppIcon> icons(argc > 4 ? argc - 4 : 0);
    bool usable = argc >= 4;
    for (int i = 4; usable && i < argc; ++i) {
        usable = ReadIcon(argv[i], icons[i - 4]);
    }
    if (!usable) {
        std::fputs("usage: make_page INDEX_HTML LAYOUT_CSS MANIFEST [SIDE=ICON_FILE]...\n", stderr);
        return 2;
    }
    const bool ok = Write(argv[1], porukamin::web::IndexHtml()) &&
                    Write(argv[2], porukamin::web::LayoutCss()) &&
                    Write(argv[3], porukamin::web::Manifest(icons));
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::fputs(error.what(), stderr);
        return 1;
    }
}
