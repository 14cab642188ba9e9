#pragma once

// A stand-in for the page's script: it keeps what the game asked the page
// to show, and the timers and the message box that are open, so that a test
// can end them as the browser would.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace porukamin::testing {

struct FakePage {
    // What the page shows.
    std::map<int, std::string> art;    // by place
    std::map<int, std::string> names;  // accessible names, by place
    std::map<std::string, std::string> texts;
    std::map<std::pair<std::string, std::string>, std::string> attributes;  // by id and name
    std::string language;  // the page's language once the game showed its texts
    std::string title;
    std::map<std::string, bool> enabled;
    std::map<std::string, bool> checked;
    bool prompt_visible = false;
    int ring = 0;
    bool ended = false;
    int menu_bar_toggles = 0;

    // What runs.
    std::map<int, int> pauses;  // wait -> ms
    std::optional<int> message;
    std::string message_text;
    std::vector<std::string> cues;  // "stop" for a stop
    std::vector<std::string> trace;
    bool trace_wanted = false;
    std::vector<std::string> announced;  // what the live region was given, "" when emptied

    // Every call, in order, by name.
    std::vector<std::string> calls;

    // The wait that the browser would end next: the open message, else the
    // timer started first. Taken off the page, as the script does before it
    // calls back.
    std::optional<int> TakeNextWait();

    // The page's state with the record of calls left out.
    bool ShowsTheSameAs(const FakePage& other) const;
};

FakePage& Page();
void ResetPage();

}  // namespace porukamin::testing
