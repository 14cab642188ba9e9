#pragma once

// Tells the screen reader what a sighted player follows with the eyes, from
// the calls the game makes on its front end and the game's own state:
//   - a card dealt face up on an empty place: the place's name;
//   - an exchange, as its first place blinks: the numbers of its two places;
//   - the target as it is shown: the target place's name.
// Nothing else: the messages are read as they are and the counters as they
// change, and a card face down is never told: an announcement that named a
// face is withdrawn as the face leaves its place, before the card turns
// down. Each announcement also goes to the trace, after the picture that
// caused it.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "game/catalog.h"
#include "game/forwarding_frontend.h"
#include "game/game_state.h"
#include "shared/announcer.h"

namespace porukamin {

class AnnouncingFrontend final : public ForwardingFrontend {
  public:
    using StateReader = std::function<const GameState&()>;
    using TraceSink = std::function<void(const std::string& line)>;

    // announcer and trace may each be absent; the announcements are in the
    // catalog's language.
    AnnouncingFrontend(Frontend& inner, StateReader state, Announcer* announcer, TraceSink trace,
                       const Catalog& catalog = SourceTexts());

    void SetPicture(Place place, Stock look) override;

  private:
    // The announcement a new look on a place makes, if any.
    std::optional<std::string> AnnouncementFor(Place place, std::optional<Stock> before,
                                               Stock look) const;
    void Announce(const std::string& text);

    StateReader state_;
    const Catalog& catalog_;
    Announcer* announcer_;
    TraceSink trace_;
    std::array<std::optional<Stock>, 6> shown_{};  // unknown until the game sets it
    std::optional<Place> face_told_;               // the place whose face was told last
};

}  // namespace porukamin
