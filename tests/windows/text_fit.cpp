// text_fit: measures every text the Windows program draws, in every language
// it carries, in the program's own fonts at the system's density, against
// the place it is drawn in:
//
// - the prompt and the two captions, drawn on one line in their label font:
//   wider or taller than their box (or than the Japanese, where the faces at
//   hand cut even that), they would be cut;
// - the menu bar, in the system's menu font on the game window: its six
//   entries stand on one row, as the Japanese ones do;
// - each message box's lines, in the box's font: a box sizes itself to its
//   text, so no box may be wider than the widest one the Japanese game
//   shows (the version), and each keeps the Japanese line count; the box's
//   button caption fits inside the button's edges.
//
// One line for every text measured ("ok" or "FAIL", the language, what, the
// text's size and its room); the exit status is 1 when a text does not fit.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/catalog.h"
#include "game/texts.h"
#include "game/version_record.h"
#include "shared/builtin_catalogs.h"
#include "shared/place_names.h"
#include "windows/control_ids.h"
#include "windows/label_fonts.h"
#include "windows/menu_bar.h"
#include "windows/message_metrics.h"
#include "windows/table_layout.h"
#include "windows/wide_text.h"

namespace {

using namespace porukamin;
using namespace porukamin::win;

bool g_failed = false;

void Report(bool fits, std::string_view language, std::string_view what, std::string_view text,
            SIZE size, SIZE room) {
    g_failed = g_failed || !fits;
    std::printf("%s %.*s %.*s %ldx%ld in %ldx%ld: %.*s\n", fits ? "ok" : "FAIL",
                static_cast<int>(language.size()), language.data(), static_cast<int>(what.size()),
                what.data(), size.cx, size.cy, room.cx, room.cy, static_cast<int>(text.size()),
                text.data());
}

// The extent of a text drawn on one line in font.
SIZE LineExtent(HDC dc, HFONT font, const std::wstring& text) {
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    return size;
}

// The extent of a message as the box measures it: every line as written.
SIZE MessageExtent(HDC dc, HFONT font, const std::string& text) {
    const std::wstring wide = Wide(Shown(text));
    HGDIOBJ old = SelectObject(dc, font);
    RECT measured{0, 0, 0, 0};
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &measured,
              DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    return {measured.right, measured.bottom};
}

void CheckLabels(HDC dc, const Catalog& catalog, UINT dpi) {
    const TableScale scale(dpi);
    struct Label {
        const char* what;
        int id;
        layout::LabelFont font;
        std::string_view source;
    };
    const Label labels[] = {
        {"prompt", ids::kGuessPrompt, layout::kPromptFont, captions::kPrompt},
        {"hits-caption", ids::kHitsCaption, layout::kCaptionFont, captions::kHitsCaption},
        {"plays-caption", ids::kPlaysCaption, layout::kCaptionFont, captions::kPlaysCaption},
    };
    for (const Label& label : labels) {
        GdiFont font(CreateLabelFont(label.font, dpi));
        const std::string text = catalog.Text(label.source);
        const SIZE size = LineExtent(dc, font.get(), Wide(text));
        // Where the Japanese itself is cut in the faces at hand, no more of
        // another language may be.
        const SIZE japanese = LineExtent(dc, font.get(), Wide(label.source));
        const RECT box = scale.FromTwips(LabelRect(label.id));
        const SIZE room{std::max(box.right - box.left, japanese.cx),
                        std::max(box.bottom - box.top, japanese.cy)};
        Report(size.cx <= room.cx && size.cy <= room.cy, catalog.Language(), label.what, text, size,
               room);
    }
}

// The bar on a window of the game's size: every entry's top on the first row.
void CheckMenuBar(HINSTANCE instance, const Catalog& catalog, UINT dpi) {
    const TableScale scale(dpi);
    const SIZE outer = OuterSize(scale);
    HWND window =
        CreateWindowExW(kGameWindowExStyle, L"TextFitWindow", L"text_fit", kGameWindowStyle, 0, 0,
                        outer.cx, outer.cy, nullptr, BuildMenuBar(catalog), instance, nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    HMENU bar = GetMenu(window);
    RECT first{};
    GetMenuItemRect(window, bar, 0, &first);
    RECT client{};
    GetClientRect(window, &client);
    std::string captions;
    bool one_row = true;
    LONG right = first.left;
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        RECT item{};
        GetMenuItemRect(window, bar, static_cast<UINT>(i), &item);
        one_row = one_row && item.top == first.top && item.bottom == first.bottom;
        right = std::max(right, item.right);
        wchar_t caption[256] = {};
        GetMenuStringW(bar, static_cast<UINT>(i), caption, 256, MF_BYPOSITION);
        captions += (i > 0 ? " | " : "") + Utf8(caption);
    }
    Report(one_row, catalog.Language(), "menu-bar", captions,
           {right - first.left, first.bottom - first.top},
           {client.right, first.bottom - first.top});
    DestroyWindow(window);
}

std::vector<std::string_view> MessageSources() {
    std::vector<std::string_view> sources = {
        texts::kMemorize,     texts::kFirstTryFind, texts::kLaterFind, texts::kMiss,
        texts::kTooManyTries, texts::kPlayOver,     texts::kHowToPlay, texts::kVersionLine};
    sources.insert(sources.end(), texts::kFaceChanged.begin(), texts::kFaceChanged.end());
    sources.insert(sources.end(), texts::kCardsChanged.begin(), texts::kCardsChanged.end());
    sources.insert(sources.end(), texts::kSpeedChanged.begin(), texts::kSpeedChanged.end());
    return sources;
}

// Every message as the game shows it, in a language.
std::vector<std::string> Messages(const Catalog& catalog) {
    std::vector<std::string> messages;
    for (const std::string_view source : MessageSources()) {
        messages.push_back(source == texts::kVersionLine
                               ? std::string(ProgramVersion().ProductName) + "\n" +
                                     Fill(catalog.Text(source), {"1.0.0"}) + "\n\n" +
                                     std::string(ProgramVersion().LegalCopyright)
                               : catalog.Text(source));
    }
    for (const texts::RatingLines& rating : texts::kRatings) {
        messages.push_back(catalog.Text(texts::kSeriesOver) + catalog.Text(rating.praise) + "\n" +
                           catalog.Text(rating.advice));
    }
    return messages;
}

void CheckMessages(HDC dc, const Catalog& catalog, UINT dpi) {
    GdiFont font(CreateMessageFont(dpi));
    const std::vector<std::string> own = Messages(SourceTexts());
    LONG widest = 0;
    for (const std::string& text : own) {
        widest = std::max(widest, MessageExtent(dc, font.get(), text).cx);
    }
    const std::vector<std::string> shown = Messages(catalog);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const SIZE size = MessageExtent(dc, font.get(), shown[i]);
        const SIZE japanese = MessageExtent(dc, font.get(), own[i]);
        std::string first_line = shown[i].substr(0, shown[i].find('\n'));
        Report(size.cx <= widest && size.cy == japanese.cy, catalog.Language(), "message",
               first_line, size, {widest, japanese.cy});
    }
    namespace box = message_metrics;
    const auto px = [dpi](int pixels) { return MulDiv(pixels, static_cast<int>(dpi), 96); };
    const std::string ok = catalog.Text(captions::kOk);
    const SIZE size = LineExtent(dc, font.get(), Wide(ok));
    const SIZE room{px(box::kButtonWidth) - 2 * px(box::kButtonEdge),
                    px(box::kButtonHeight) - 2 * px(box::kButtonEdge)};
    Report(size.cx <= room.cx && size.cy <= room.cy, catalog.Language(), "button", ok, size, room);
}

}  // namespace

int wmain() {
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = DefWindowProcW;
    type.hInstance = instance;
    type.lpszClassName = L"TextFitWindow";
    RegisterClassExW(&type);

    const UINT dpi = GetDpiForSystem();
    std::printf("dpi %u, label face %s, message face %s\n", dpi, Utf8(LabelFace()).c_str(),
                Utf8(MessageFace()).c_str());
    std::vector<std::unique_ptr<Catalog>> catalogs;
    catalogs.push_back(BuiltinCatalogFor({}));
    for (const std::string_view language : BuiltinLanguages()) {
        const std::string wanted[] = {std::string(language)};
        catalogs.push_back(BuiltinCatalogFor(wanted));
    }
    HDC dc = CreateCompatibleDC(nullptr);
    for (const auto& catalog : catalogs) {
        CheckLabels(dc, *catalog, dpi);
        CheckMenuBar(instance, *catalog, dpi);
        CheckMessages(dc, *catalog, dpi);
    }
    DeleteDC(dc);
    std::printf("languages %zu\n", catalogs.size());
    std::fflush(stdout);
    return g_failed ? 1 : 0;
}
