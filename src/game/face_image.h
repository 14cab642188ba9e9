#pragma once

#include <cstdint>

#include "game/looks.h"

namespace porukamin {

// The stored look of a card value in a face set: FaceSetting 1 picks the
// number faces, anything else the illustrations. The fifth face also stands
// for any value that is not 1 to 4.
constexpr Stock FaceImage(std::int16_t face_setting, std::int16_t value) {
    if (face_setting == 1) {
        if (value == 1) {
            return Stock::NumberFace1;
        }
        if (value == 2) {
            return Stock::NumberFace2;
        }
        if (value == 3) {
            return Stock::NumberFace3;
        }
        if (value == 4) {
            return Stock::NumberFace4;
        }
        return Stock::NumberFace5;
    }
    if (value == 1) {
        return Stock::IllustrationFace1;
    }
    if (value == 2) {
        return Stock::IllustrationFace2;
    }
    if (value == 3) {
        return Stock::IllustrationFace3;
    }
    if (value == 4) {
        return Stock::IllustrationFace4;
    }
    return Stock::IllustrationFace5;
}

}  // namespace porukamin
