/*
 * Passes pictures on to the inner front end and judges from the old and new look of a place
 * whether to speak. shown_ holds the last look of each place, face_told_ the place whose announced
 * face is still up. SetPicture keeps both current and works in a fixed order: withdraw, forward
 * the picture, announce.
 */
#include "shared/announcing_frontend.h"

#include <utility>

#include "shared/card_drawings.h"
#include "shared/place_names.h"
#include "shared/trace_lines.h"

namespace porukamin {

namespace {

// FaceOf gives nothing for an empty look but a value for the back, so both have to be ruled out.
bool IsFace(Stock look) {
    const std::optional<CardFace> face = FaceOf(look);
    return face && face->kind != FaceKind::Back;
}

}  // namespace

AnnouncingFrontend::AnnouncingFrontend(Frontend& inner, StateReader state, Announcer* announcer,
                                       TraceSink trace, const Catalog& catalog)
    : ForwardingFrontend(inner),
      state_(std::move(state)),
      catalog_(catalog),
      announcer_(announcer),
      trace_(std::move(trace)) {}

void AnnouncingFrontend::SetPicture(Place place, Stock look) {
    auto& shown = shown_[static_cast<std::size_t>(place)];
    const std::optional<Stock> before = shown;
    shown = look;
    // Setting the same look again leaves the announcement standing.
    if (face_told_ == place && before != look) {
        face_told_.reset();
        if (announcer_ != nullptr) {
            announcer_->Withdraw();
        }
    }
    ForwardingFrontend::SetPicture(place, look);
    if (const std::optional<std::string> text = AnnouncementFor(place, before, look)) {
        // Only the newest announcement can be withdrawn; an exchange names no face, so it clears
        // the place.
        face_told_ = IsFace(look) ? std::optional(place) : std::nullopt;
        Announce(*text);
    }
}

std::optional<std::string> AnnouncingFrontend::AnnouncementFor(Place place,
                                                               std::optional<Stock> before,
                                                               Stock look) const {
    if (place == Place::Target) {
        return IsFace(look) ? std::optional(PlaceAccessibleName(catalog_, place, look))
                            : std::nullopt;
    }
    // A face on an empty place is a card dealt; a face on a card back is a
    // guess or the end of a play, which the player already hears of.
    if (IsFace(look)) {
        // A place not set before has no earlier look, which differs from an empty one, so its
        // first face goes untold.
        return before == Stock::EmptyTablePlace
                   ? std::optional(PlaceAccessibleName(catalog_, place, look))
                   : std::nullopt;
    }
    // An exchange starts with its first place's card back blinking out.
    const GameState& s = state_();
    // The second place does not match SwapA, so its blink is not told as well. The state must hold
    // both places before the picture is set.
    if (look == Stock::EmptyTablePlace && before == Stock::CardBack &&
        place == TablePlace(s.SwapA)) {
        return ExchangeAnnouncement(catalog_, s.SwapA, s.SwapB);
    }
    return std::nullopt;
}

void AnnouncingFrontend::Announce(const std::string& text) {
    // The trace gets the text even when there is no announcer.
    if (trace_) {
        trace_(trace::Announce(text));
    }
    if (announcer_ != nullptr) {
        announcer_->Announce(text);
    }
}

}  // namespace porukamin
