#pragma once

#include <QIcon>

namespace porukamin {

// The game's icon at every size the desktop shows it: 16, 22 and 24 pixels
// from drawings made for those sizes, which stay sharp where the full
// design would blur, and 32 to 256 pixels from the full design. Empty when
// the drawings are missing. Each image is rendered when it is asked for.
QIcon GameIcon();

}  // namespace porukamin
