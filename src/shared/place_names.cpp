#include "shared/place_names.h"

#include "shared/card_drawings.h"

namespace porukamin {

namespace {

std::string Number(int n) {
    return std::to_string(n);
}

}  // namespace

std::string LookName(const Catalog& catalog, Stock look) {
    const std::optional<CardFace> face = FaceOf(look);
    if (!face) {
        // TRANSLATORS: (look-empty) A place with no card.
        return catalog.Text(N_("空き"));
    }
    switch (face->kind) {
        case FaceKind::Back:
            // TRANSLATORS: (look-back) A card face down.
            return catalog.Text(N_("カードの裏"));
        case FaceKind::Illustration:
            // TRANSLATORS: (look-picture) %1$s is the number of the picture, 1 to 5.
            return Fill(catalog.Text(N_("イラストのカード %1$s")), {Number(face->value)});
        case FaceKind::Number:
            // TRANSLATORS: (look-number) %1$s is the number on the card, 1 to 5.
            return Fill(catalog.Text(N_("数字のカード %1$s")), {Number(face->value)});
    }
    return LookName(catalog, Stock::EmptyTablePlace);
}

std::string PlaceAccessibleName(const Catalog& catalog, Place place, Stock look) {
    const std::string what = LookName(catalog, look);
    if (place == Place::Target) {
        // TRANSLATORS: (name-target) The place of the card to find; %1$s tells what it shows.
        return Fill(catalog.Text(N_("探すカード：%1$s")), {what});
    }
    // TRANSLATORS: (name-place) A place on the table, numbered from the left; %2$s tells what
    // it shows.
    return Fill(catalog.Text(N_("場所 %1$s：%2$s")), {Number(static_cast<int>(place)), what});
}

std::string PlaceKeyHint(const Catalog& catalog, int position) {
    // TRANSLATORS: (key-hint) How a place is chosen by keys: %1$s is its number.
    return Fill(catalog.Text(N_("%1$s を押すと選べます")), {Number(position)});
}

std::string ExchangeAnnouncement(const Catalog& catalog, int first, int second) {
    // TRANSLATORS: (exchange) Told to a screen reader as two places exchange their cards.
    return Fill(catalog.Text(N_("%1$s と %2$s")), {Number(first), Number(second)});
}

}  // namespace porukamin
