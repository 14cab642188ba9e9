#pragma once

// The thirteen stored looks a place can take over, rendered once with the
// window and kept for its whole life.

#include <QPixmap>
#include <QString>
#include <array>

#include "game/looks.h"

namespace porukamin {

// The art resource of a look; empty for the two empty looks, which have no
// picture.
QString ArtResource(Stock look);

// What a look shows, in words, for screen readers.
QString LookName(Stock look);

// A place's name for screen readers: which place it is and what it shows.
QString PlaceAccessibleName(Place place, Stock look);

class CardLooks {
  public:
    explicit CardLooks(qreal device_pixel_ratio);

    // The picture of a look: null for the empty looks, and for any look whose
    // art could not be read (the place then shows its own background).
    const QPixmap& Picture(Stock look) const;

  private:
    std::array<QPixmap, kStockCount> pictures_;
};

}  // namespace porukamin
