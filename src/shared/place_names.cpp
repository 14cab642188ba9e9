#include "shared/place_names.h"

namespace porukamin {

namespace {

constexpr int Index(Stock look) {
    return static_cast<int>(look);
}

}  // namespace

std::string LookName(Stock look) {
    const int i = Index(look);
    if (look == Stock::CardBack) {
        return "カードの裏";
    }
    if (i >= Index(Stock::IllustrationFace1) && i <= Index(Stock::IllustrationFace5)) {
        return "イラストのカード " + std::to_string(i - Index(Stock::IllustrationFace1) + 1);
    }
    if (i >= Index(Stock::NumberFace1) && i <= Index(Stock::NumberFace5)) {
        return "数字のカード " + std::to_string(i - Index(Stock::NumberFace1) + 1);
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
