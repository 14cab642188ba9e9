// Writes the page's markup and layout stylesheet: make_page INDEX_HTML LAYOUT_CSS.
// Runs at build time, under node.

#include <cstdio>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_page INDEX_HTML LAYOUT_CSS\n", stderr);
        return 2;
    }
    const bool ok =
        Write(argv[1], porukamin::web::IndexHtml()) && Write(argv[2], porukamin::web::LayoutCss());
    return ok ? 0 : 1;
}
