#pragma once

// The thirteen stored looks a place can take over, at the window's screen's
// device pixel ratio, and again when that changes: the pictures the build
// rendered for that ratio, where it stored some (1 and 2), else rendered
// from the art's drawings.

#include <QPixmap>
#include <QString>
#include <array>
#include <bitset>

#include "game/looks.h"

namespace porukamin {

// The art resource of a look; empty for the two empty looks, which have no
// picture.
QString ArtResource(Stock look);

// The window renders them all just after its first frame (RenderAll), so
// the art costs nothing on the way to that frame; a look asked for before
// then is rendered on the spot.
class CardLooks {
  public:
    explicit CardLooks(qreal device_pixel_ratio);

    void RenderAll() const;

    // Drops the pictures rendered at another ratio; true if there were any
    // such (the places then need their pictures again).
    bool SetDevicePixelRatio(qreal device_pixel_ratio);
    qreal DevicePixelRatio() const { return device_pixel_ratio_; }

    // The picture of a look: null for the empty looks, and for any look whose
    // art could not be read (the place then shows its own background).
    const QPixmap& Picture(Stock look) const;

  private:
    qreal device_pixel_ratio_;
    mutable std::array<QPixmap, kStockCount> pictures_;
    mutable std::bitset<kStockCount> rendered_;
};

}  // namespace porukamin
