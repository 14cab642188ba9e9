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
            return Stock::P08;
        }
        if (value == 2) {
            return Stock::P09;
        }
        if (value == 3) {
            return Stock::P10;
        }
        if (value == 4) {
            return Stock::P11;
        }
        return Stock::P12;
    }
    if (value == 1) {
        return Stock::P01;
    }
    if (value == 2) {
        return Stock::P02;
    }
    if (value == 3) {
        return Stock::P03;
    }
    if (value == 4) {
        return Stock::P04;
    }
    return Stock::P05;
}

}  // namespace porukamin
