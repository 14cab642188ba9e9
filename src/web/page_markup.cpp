#include "web/page_markup.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/texts.h"
#include "game/version_record.h"
#include "shared/builtin_catalogs.h"
#include "shared/card_art.h"
#include "shared/control_names.h"
#include "shared/layout.h"
#include "shared/place_names.h"

namespace porukamin::web {

namespace {

std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Px(int pixels) {
    return std::to_string(pixels) + "px";
}

std::string Colour(layout::Rgb rgb) {
    return "rgb(" + std::to_string(rgb.red) + " " + std::to_string(rgb.green) + " " +
           std::to_string(rgb.blue) + ")";
}

// #rrggbb, as the manifest and the browser's theme colour take it.
std::string Hex(layout::Rgb rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", unsigned{rgb.red}, unsigned{rgb.green},
                  unsigned{rgb.blue});
    return text;
}

// A JSON string: the record's texts have no control characters.
std::string Json(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

std::string Points(double points) {
    char text[32];
    std::snprintf(text, sizeof text, "%gpt", points);
    return text;
}

std::string Box(std::string_view selector, layout::TwipsRect where) {
    const Rect r = layout::ToPixels(where);
    return std::string(selector) + " { left: " + Px(r.left) + "; top: " + Px(r.top) +
           "; width: " + Px(r.width) + "; height: " + Px(r.height) + "; }\n";
}

std::string Id(std::string_view name) {
    return "#" + std::string(name);
}

std::string Font(layout::LabelFont font) {
    return std::string("font-size: ") + Points(font.points) +
           "; font-weight: " + (font.bold ? "bold" : "normal") + ";";
}

// ---- Markup ------------------------------------------------------------

// The markup's texts in the game's own language, by element and attribute.
const std::string& Said(std::string_view id, std::string_view attribute = "") {
    static const std::vector<PageText> texts = PageTexts(SourceTexts());
    for (const PageText& t : texts) {
        if (t.id == id && t.attribute == attribute) {
            return t.text;
        }
    }
    static const std::string none;
    return none;
}

std::string SaidEscaped(std::string_view id, std::string_view attribute = "") {
    return Escaped(Said(id, attribute));
}

// 終了 is the one entry that takes a click while a chain runs.
std::string Command(Menu menu) {
    const std::string id(names::Of(menu));
    return "<div role=\"none\" class=\"entry\"><div role=\"menuitem\" id=\"" + id +
           "\" tabindex=\"-1\"" + (menu == Menu::Exit ? " data-while-busy" : "") + ">" +
           SaidEscaped(id) + "</div></div>\n";
}

struct Item {
    std::string id;
    bool checked;
};

std::string Submenu(Menu menu, std::string_view role, const std::vector<Item>& items) {
    const std::string id(names::Of(menu));
    std::string out = "<div role=\"none\" class=\"entry\"><div role=\"menuitem\" id=\"" + id +
                      "\" tabindex=\"-1\" aria-haspopup=\"menu\" aria-expanded=\"false\" "
                      "aria-controls=\"" +
                      id + "-items\">" + SaidEscaped(id) + "</div>\n";
    out += "<div role=\"menu\" id=\"" + id + "-items\" aria-labelledby=\"" + id + "\" hidden>\n";
    for (const Item& item : items) {
        out += "<div role=\"" + std::string(role) + "\" id=\"" + item.id + "\" tabindex=\"-1\"";
        if (role == "menuitemradio") {
            out += std::string(" aria-checked=\"") + (item.checked ? "true" : "false") + "\"";
        }
        out += ">" + SaidEscaped(item.id) + "</div>\n";
    }
    out += "</div></div>\n";
    return out;
}

std::vector<Item> SettingsItems(SettingsMenu menu) {
    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(ItemCount(menu)));
    for (int i = 0; i < ItemCount(menu); ++i) {
        // The first item of every group is marked at load.
        items.push_back({std::string(names::Of(menu)) + std::to_string(i), i == 0});
    }
    return items;
}

std::string MenuBar() {
    std::string out = "<div id=\"menubar\" role=\"menubar\" aria-label=\"" +
                      SaidEscaped("menubar", "aria-label") + "\">\n";
    out += Command(Menu::Start);
    out += Command(Menu::Exit);
    out += Submenu(Menu::FaceSet, "menuitemradio", SettingsItems(SettingsMenu::Faces));
    out += Submenu(Menu::CardCount, "menuitemradio", SettingsItems(SettingsMenu::CardCount));
    out += Submenu(Menu::Speed, "menuitemradio", SettingsItems(SettingsMenu::Speed));
    out +=
        Submenu(Menu::Help, "menuitem",
                {{std::string(names::kHowToPlay), false}, {std::string(names::kVersion), false}});
    out += "</div>\n";
    return out;
}

std::string Label(std::string_view id, std::string_view classes = "label", bool hidden = false) {
    return "<div id=\"" + std::string(id) + "\" class=\"" + std::string(classes) + "\"" +
           (hidden ? " hidden" : "") + ">" + SaidEscaped(id) + "</div>\n";
}

std::string PlaceMarkup(Place place) {
    const bool target = place == Place::Target;
    const std::string id = names::Of(place);
    std::string out = "<div id=\"" + id + "\" class=\"place\" role=\"" +
                      (target ? "img" : "button") + "\" aria-label=\"" +
                      SaidEscaped(id, "aria-label") + "\"";
    if (!target) {
        out += " tabindex=\"-1\" aria-description=\"" + SaidEscaped(id, "aria-description") + "\"";
    }
    out += "><img alt=\"\" draggable=\"false\" hidden></div>\n";
    return out;
}

std::string Table() {
    std::string out = "<div id=\"table\" tabindex=\"-1\">\n";
    out += "<div id=\"" + std::string(names::kCounterPanel) + "\" class=\"panel\"></div>\n";
    out += "<div id=\"" + std::string(names::kTargetPanel) + "\" class=\"panel\"></div>\n";
    out += Label(names::Of(Counter::FirstTryFinds));
    out += Label(names::Of(Counter::Plays));
    out += Label(names::kHitsCaption);
    out += Label(names::kPlaysCaption);
    out += Label(names::kPrompt, "label prompt", true);
    for (int k = 1; k <= 5; ++k) {
        out += PlaceMarkup(TablePlace(k));
    }
    out += PlaceMarkup(Place::Target);
    out += "</div>\n";
    return out;
}

std::string MessageBox() {
    // Not aria-modal: a reader may still read the table under the message.
    return "<dialog id=\"message\" aria-labelledby=\"message-title\" "
           "aria-describedby=\"message-text\">\n"
           "<div id=\"message-title\">" +
           SaidEscaped("message-title") +
           "</div>\n"
           "<p id=\"message-text\"></p>\n"
           "<div class=\"buttons\"><button id=\"message-ok\" type=\"button\">" +
           SaidEscaped("message-ok") + "</button></div>\n</dialog>\n";
}

std::string Ended() {
    return "<div id=\"ended\" class=\"notice\" role=\"alert\" hidden>\n<p id=\"ended-text\">" +
           SaidEscaped("ended-text") + "</p>\n<button id=\"restart\" type=\"button\">" +
           SaidEscaped("restart") + "</button>\n</div>\n";
}

// For a browser that runs no script, and so cannot tell the language: in
// every language the page has.
std::string NeedsScript() {
    std::string out = "<noscript><div class=\"notice\">";
    out += "<p lang=\"ja\">" + Escaped(page_texts::kNeedsScript) + "</p>";
    for (const std::string_view language : BuiltinLanguages()) {
        const std::vector<std::string> wanted{std::string(language)};
        const std::unique_ptr<Catalog> catalog = BuiltinCatalogFor(wanted);
        out += "<p lang=\"" + std::string(language) + "\">" +
               Escaped(catalog->Text(page_texts::kNeedsScript)) + "</p>";
    }
    return out + "</div></noscript>\n";
}

}  // namespace

std::vector<PageText> PageTexts(const Catalog& catalog) {
    const auto text = [&](std::string_view source) { return catalog.Text(source); };
    const std::string title = text(texts::kProgramName);
    std::vector<PageText> out{
        {"caption-text", "", title},
        {"menubar", "aria-label", text(page_texts::kMenuBar)},
    };
    for (int m = 0; m < kMenuCount; ++m) {
        out.push_back({std::string(names::Of(static_cast<Menu>(m))), "",
                       text(captions::kMenus[static_cast<std::size_t>(m)])});
    }
    for (const SettingsMenu menu :
         {SettingsMenu::Faces, SettingsMenu::CardCount, SettingsMenu::Speed}) {
        for (int i = 0; i < ItemCount(menu); ++i) {
            out.push_back({std::string(names::Of(menu)) + std::to_string(i), "",
                           text(captions::SettingsItem(menu, i))});
        }
    }
    out.push_back({std::string(names::kHowToPlay), "", text(captions::kHowToPlay)});
    out.push_back({std::string(names::kVersion), "", text(captions::kVersion)});
    out.push_back({std::string(names::kHitsCaption), "", text(captions::kHitsCaption)});
    out.push_back({std::string(names::kPlaysCaption), "", text(captions::kPlaysCaption)});
    out.push_back({std::string(names::kPrompt), "", text(captions::kPrompt)});
    for (int p = 0; p < 6; ++p) {
        const auto place = static_cast<Place>(p);
        const Stock look = place == Place::Target ? Stock::EmptyTarget : Stock::EmptyTablePlace;
        out.push_back({names::Of(place), "aria-label", PlaceAccessibleName(catalog, place, look)});
        if (place != Place::Target) {
            out.push_back({names::Of(place), "aria-description", PlaceKeyHint(catalog, p)});
        }
    }
    out.push_back({"message-title", "", title});
    out.push_back({"message-ok", "", std::string(page_texts::kOk)});
    out.push_back({"ended-text", "", text(page_texts::kEnded)});
    out.push_back({"restart", "", text(page_texts::kRestart)});
    out.push_back({"needs-server-text", "", text(page_texts::kNeedsServer)});
    return out;
}

std::string ArtFile(Stock look) {
    const std::string_view name = ArtName(look);
    return name.empty() ? std::string() : "art/" + std::string(name) + ".svg";
}

std::string LabelFamilies() {
    std::string out;
    for (const std::string_view face : layout::kLabelFaces) {
        out += "\"" + std::string(face) + "\", ";
    }
    // The other gothics a system may have under other names, then the
    // browser's own choice.
    return out + "\"Hiragino Kaku Gothic Pro\", \"Yu Gothic\", \"IPAGothic\", sans-serif";
}

std::string IndexHtml() {
    const std::string title = Said("caption-text");
    // Unlabelled: the texts stay hidden until the game shows them in the
    // player's language.
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"ja\" class=\"unlabelled\">\n<head>\n<meta "
        "charset=\"utf-8\">\n"
        // A phone shows the whole window across its width.
        "<meta name=\"viewport\" content=\"width=440\">\n"
        // Nothing is fetched from outside the page's own folder.
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; "
        "connect-src 'self'; media-src 'self'; manifest-src 'self'; worker-src 'self'; "
        "base-uri 'none'; form-action 'none'\">\n"
        "<meta name=\"referrer\" content=\"no-referrer\">\n"
        "<meta name=\"theme-color\" content=\"" +
        Hex(layout::kTableGreen) +
        "\">\n"
        "<title>" +
        Escaped(title) +
        "</title>\n"
        "<link rel=\"icon\" href=\"art/icon.svg\" type=\"image/svg+xml\">\n"
        "<link rel=\"manifest\" href=\"" +
        std::string(kManifestFile) +
        "\">\n"
        "<link rel=\"stylesheet\" href=\"porukamin.css\">\n"
        "<link rel=\"stylesheet\" href=\"layout.css\">\n"
        "<script src=\"menu_bar.js\" defer></script>\n"
        "<script src=\"page.js\" defer></script>\n"
        "<script src=\"announce.js\" defer></script>\n"
        "<script src=\"porukamin.js\" defer></script>\n"
        "<script src=\"offline.js\" defer></script>\n"
        "</head>\n<body>\n<main>\n"
        "<div id=\"" +
        std::string(names::kWindow) +
        "\" class=\"game-window\" role=\"application\" aria-labelledby=\"caption\">\n"
        "<div id=\"caption\"><img src=\"art/icon.svg\" alt=\"\" draggable=\"false\">"
        "<span id=\"caption-text\">" +
        Escaped(title) + "</span></div>\n";
    out += MenuBar();
    out += Table();
    out += Ended();
    out += "</div>\n";
    // What the screen reader is told as the cards are dealt and exchanged:
    // outside the table, which it would otherwise read as its own.
    out +=
        "<div id=\"announcement\" class=\"announcement\" aria-live=\"polite\" "
        "aria-atomic=\"true\"></div>\n";
    // Over the window, for a page that cannot play.
    out +=
        "<div id=\"needs-server\" class=\"notice\" role=\"alert\" hidden>"
        "<p id=\"needs-server-text\">" +
        SaidEscaped("needs-server-text") + "</p></div>\n";
    out += NeedsScript();
    out += "</main>\n";
    // Placed in the page's own coordinates.
    out += MessageBox();
    out += "</body>\n</html>\n";
    return out;
}

std::string LayoutCss() {
    std::string out = "/* Made at build time from the game's layout: do not edit. */\n";
    const int width = layout::Pixels(layout::kClientWidthTwips);
    const int height = layout::Pixels(layout::kClientHeightTwips);
    out += ".game-window { width: " + Px(width) + "; }\n";
    out += "#table { width: " + Px(width) + "; height: " + Px(height) +
           "; background: " + Colour(layout::kTableGreen) + "; }\n";
    out += ".game-window, #message { font-family: " + LabelFamilies() + "; }\n";

    for (int p = 0; p < 6; ++p) {
        const auto place = static_cast<Place>(p);
        out += Box(Id(names::Of(place)), layout::PlaceRect(place));
    }
    // The sunken frame's outer line is the border, its inner line a shadow
    // over the padding: the card picture fills the rest.
    out += ".place { background: " + Colour(layout::kTableGreen) +
           "; border-width: 1px; padding: " + Px(layout::kPlaceFrame - 1) + "; }\n";
    out += Id(names::Of(Place::Target)) + " { background: " + Colour(layout::kSalmon) + "; }\n";
    out += ".place img { width: " + Px(layout::kCardWidth) +
           "; height: " + Px(layout::kCardHeight) + "; }\n";
    const int ring_offset = layout::kRingGap;
    out += ".place.ring { outline: " + Px(layout::kRingWidth) + " solid " + Colour(layout::kRing) +
           "; outline-offset: " + Px(ring_offset) + "; }\n";

    out += Box(Id(names::kTargetPanel), layout::kTargetPanel);
    out += Box(Id(names::kCounterPanel), layout::kCounterPanel);
    const Rect target_panel = layout::ToPixels(layout::kTargetPanel);
    const int radius = static_cast<int>(std::min(target_panel.width, target_panel.height) *
                                        layout::kPanelCornerShare);
    out += Id(names::kTargetPanel) + " { background: " + Colour(layout::kSalmon) +
           "; border-radius: " + Px(radius) + "; }\n";
    out += Id(names::kCounterPanel) + " { background: " + Colour(layout::kBlack) +
           "; outline: 1px solid " + Colour(layout::kPaleGreen) + "; outline-offset: -1px; }\n";

    out += Box(Id(names::kPrompt), layout::kPrompt);
    out += Id(names::kPrompt) + " { color: " + Colour(layout::kWhite) +
           "; background: " + Colour(layout::kSalmon) + "; text-align: left; " +
           Font(layout::kPromptFont) + " }\n";
    for (const auto& [name, where] : {std::pair{names::kHitsCaption, layout::kHitsCaption},
                                      std::pair{names::kPlaysCaption, layout::kPlaysCaption}}) {
        out += Box(Id(name), where);
        out += Id(name) + " { color: " + Colour(layout::kYellow) + "; text-align: center; " +
               Font(layout::kCaptionFont) + " }\n";
    }
    for (const auto& [counter, where] : {std::pair{Counter::FirstTryFinds, layout::kHitsCounter},
                                         std::pair{Counter::Plays, layout::kPlaysCounter}}) {
        const std::string id = Id(names::Of(counter));
        out += Box(id, where);
        out += id + " { color: " + Colour(layout::kBrightGreen) +
               "; background: " + Colour(layout::kBlack) + "; text-align: center; " +
               Font(layout::kCounterFont) + " }\n";
    }
    return out;
}

std::string Manifest(const std::vector<AppIcon>& icons) {
    const VersionRecord& record = ProgramVersion();
    const std::string green = Json(Hex(layout::kTableGreen));
    std::string out = "{\n  \"name\": " + Json(record.FileDescription) +
                      ",\n  \"short_name\": " + Json(record.FileDescription) +
                      ",\n  \"description\": " + Json(record.Comments) +
                      ",\n  \"lang\": \"ja\",\n  \"start_url\": \"index.html\",\n"
                      "  \"scope\": \"./\",\n  \"display\": \"standalone\",\n"
                      "  \"theme_color\": " +
                      green + ",\n  \"background_color\": " + green + ",\n  \"icons\": [";
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const std::string side = std::to_string(icons[i].side);
        out += i == 0 ? "\n    {\"src\": " : ",\n    {\"src\": ";
        out += Json(icons[i].file);
        out += ", \"sizes\": \"";
        out += side;
        out += 'x';
        out += side;
        out += "\", \"type\": \"image/png\"}";
    }
    return out + "\n  ]\n}\n";
}

}  // namespace porukamin::web
