/*
 * Checks the generated HTML, stylesheet and manifest as plain strings, without a browser. One test
 * makes sure that links stay inside the page's folder, the other that each listed control id
 * stands in the HTML exactly once. Both use Count, a plain substring count that knows nothing of
 * HTML.
 */
#include "web/page_markup.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "shared/control_names.h"

namespace porukamin::web {
namespace {

// Counts matches that do not overlap, as the search goes on behind each match: "aa" is in "aaaa"
// twice. The part must not be empty, or the search would never move on.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

TEST(PageMarkup, FetchesNothingFromOutsideItsFolder) {
    for (const std::string& text :
         {IndexHtml(), LayoutCss(), Manifest({{"art/icon-192.png", 192}})}) {
        EXPECT_EQ(Count(text, "://"), 0);
        EXPECT_EQ(Count(text, "url("), 0);
        EXPECT_EQ(Count(text, "@import"), 0);
    }
    const std::string html = IndexHtml();
    // Group 1 is the value between the double quotes. The raw string needs its own delimiter
    // because the pattern itself contains a parenthesis followed by a quote.
    const std::regex link(R"re((?:src|href)="([^"]*)")re");
    int links = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link);
         it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[1];
        ++links;
        EXPECT_FALSE(target.empty());
        // A leading slash would point to the server's root, a colon would allow a scheme, and two
        // dots could climb out of the folder.
        EXPECT_NE(target.front(), '/') << target;
        EXPECT_EQ(target.find(':'), std::string::npos) << target;
        EXPECT_EQ(target.find(".."), std::string::npos) << target;
    }
    // Without a lower bound the test would also pass if the pattern matched no link at all.
    EXPECT_GE(links, 5);  // the icon, two stylesheets, two scripts
}

TEST(PageMarkup, CarriesEveryControlNameOnceAsAnId) {
    const std::string html = IndexHtml();
    std::vector<std::string> ids{std::string(names::kWindow),
                                 std::string(names::kPrompt),
                                 std::string(names::kHitsCaption),
                                 std::string(names::kPlaysCaption),
                                 std::string(names::kTargetPanel),
                                 std::string(names::kCounterPanel),
                                 std::string(names::kHowToPlay),
                                 std::string(names::kVersion),
                                 std::string(names::Of(Counter::FirstTryFinds)),
                                 std::string(names::Of(Counter::Plays)),
                                 "message",
                                 "message-title",
                                 "message-text",
                                 "message-ok",
                                 "ended",
                                 "restart",
                                 "announcement"};
    for (int p = 0; p < 6; ++p) {
        ids.push_back(names::Of(static_cast<Place>(p)));
    }
    for (int m = 0; m < 6; ++m) {
        ids.emplace_back(names::Of(static_cast<Menu>(m)));
    }
    for (const SettingsMenu menu :
         {SettingsMenu::Faces, SettingsMenu::CardCount, SettingsMenu::Speed}) {
        // Item ids are the menu's name with an index from 0 appended, so three items end in 0, 1
        // and 2.
        for (int i = 0; i < ItemCount(menu); ++i) {
            ids.push_back(std::string(names::Of(menu)) + std::to_string(i));
        }
    }
    for (const std::string& id : ids) {
        // The closing quote is part of the search, so "message" is not also counted in
        // "message-title".
        EXPECT_EQ(Count(html, "id=\"" + id + "\""), 1) << id;
    }
}

}  // namespace
}  // namespace porukamin::web
