#pragma once

#include <QFont>

namespace porukamin {

// The bold proportional Japanese gothic of the window's labels, with the
// faces that stand in for it where it is not installed.
QFont LabelFont(qreal point_size);

// The same Japanese gothic as the fallback of a user-interface font (menus,
// message boxes) for the glyphs its own face lacks, so that one Japanese face
// serves the whole window instead of the system's fallback and ours.
QFont WithJapaneseFallback(const QFont& font);

// Whether text in font, its fallbacks included, shows the game's kana and
// kanji.
bool DrawsJapanese(const QFont& font);

// Tells on standard error, in one line, which packages to install when font
// (the one the window draws with) finds no face for Japanese: every text of
// the window would show as empty boxes. The window works all the same.
void WarnIfNoJapaneseFont(const QFont& font);

}  // namespace porukamin
