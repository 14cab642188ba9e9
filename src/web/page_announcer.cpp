#include "web/page_announcer.h"

#include <string>

#include "web/page_calls.h"

namespace porukamin::web {

void PageAnnouncer::Announce(std::string_view text) {
    porukamin_page_announce(std::string(text).c_str());
}

}  // namespace porukamin::web
