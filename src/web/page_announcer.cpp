/*
 * Hands announcements and their withdrawal straight to the page, keeping no state.
 */
#include "web/page_announcer.h"

#include <string>

#include "web/page_calls.h"

namespace porukamin::web {

void PageAnnouncer::Announce(std::string_view text) {
    // A view may lack the terminating null; the copy adds it and lasts through the call.
    porukamin_page_announce(std::string(text).c_str());
}

void PageAnnouncer::Withdraw() {
    porukamin_page_withdraw_announcement();
}

}  // namespace porukamin::web
