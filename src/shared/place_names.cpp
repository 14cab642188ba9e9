#include "shared/place_names.h"

#include "shared/card_drawings.h"

namespace porukamin {

std::string LookName(Stock look) {
    const std::optional<CardFace> face = FaceOf(look);
    if (!face) {
        return "空き";
    }
    switch (face->kind) {
        case FaceKind::Back:
            return "カードの裏";
        case FaceKind::Illustration:
            return "イラストのカード " + std::to_string(face->value);
        case FaceKind::Number:
            return "数字のカード " + std::to_string(face->value);
    }
    return "空き";
}

std::string PlaceAccessibleName(Place place, Stock look) {
    const std::string where = place == Place::Target
                                  ? std::string("探すカード")
                                  : "場所 " + std::to_string(static_cast<int>(place));
    return where + "：" + LookName(look);
}

std::string PlaceKeyHint(int position) {
    return std::to_string(position) + " を押すと選べます";
}

std::string ExchangeAnnouncement(int first, int second) {
    return std::to_string(first) + " と " + std::to_string(second);
}

}  // namespace porukamin
