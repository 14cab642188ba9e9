#pragma once

#include <QFont>

namespace porukamin {

// The bold proportional Japanese gothic of the window's labels, with the
// faces that stand in for it where it is not installed.
QFont LabelFont(qreal point_size);

}  // namespace porukamin
