#include "qt/game_window_frontend.h"

#include <QAction>
#include <QLabel>
#include <QRect>
#include <utility>

#include "game/texts.h"
#include "qt/card_looks.h"
#include "qt/game_window_controls.h"
#include "qt/picture_place.h"
#include "qt/qt_message.h"
#include "qt/qt_pause.h"
#include "qt/sound/cue_player.h"
#include "shared/place_names.h"

namespace porukamin {

GameWindowFrontend::GameWindowFrontend(const GameWindowControls& controls, const CardLooks& looks,
                                       CuePlayer& sound, QWidget& message_parent,
                                       const Catalog& catalog, std::function<void()> close_window)
    : controls_(controls),
      looks_(looks),
      sound_(sound),
      message_parent_(message_parent),
      catalog_(catalog),
      close_window_(std::move(close_window)) {}

// Each change only schedules a repaint: the pause that follows returns to
// the event loop, which paints before the pause ends.
void GameWindowFrontend::SetPicture(Place place, Stock look) {
    PicturePlace* target = controls_.PlaceAt(place);
    target->SetPicture(looks_.Picture(look));
    target->setAccessibleName(QString::fromStdString(PlaceAccessibleName(catalog_, place, look)));
    shown_[static_cast<std::size_t>(place)] = look;
}

void GameWindowFrontend::ShowPicturesAgain() {
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        // A place that never got a look is skipped. The accessible names stay, since the looks
        // themselves do not change.
        if (shown_[i]) {
            controls_.PlaceAt(static_cast<Place>(i))->SetPicture(looks_.Picture(*shown_[i]));
        }
    }
}

void GameWindowFrontend::SetCounterText(Counter counter, std::string_view text) {
    // A string_view need not end in a zero byte, so its length goes along.
    controls_.CounterAt(counter)->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void GameWindowFrontend::SetPromptVisible(bool visible) {
    controls_.prompt->setVisible(visible);
}

void GameWindowFrontend::SetMenuEnabled(Menu menu, bool enabled) {
    controls_.MenuAt(menu)->setEnabled(enabled);
}

void GameWindowFrontend::SetChecked(SettingsMenu array, int index, bool checked) {
    // An index outside the group gives null and changes nothing.
    if (QAction* item = controls_.ItemAt(array, index)) {
        item->setChecked(checked);
    }
}

void GameWindowFrontend::PlayCue(Cue cue) {
    sound_.Play(cue);
}

void GameWindowFrontend::StopSound() {
    sound_.Stop();
}

std::unique_ptr<PendingWait> GameWindowFrontend::StartPause(int ms, Resume resume) {
    return std::make_unique<QtPause>(ms, std::move(resume));
}

std::unique_ptr<PendingWait> GameWindowFrontend::StartMessage(std::string_view text,
                                                              Resume resume) {
    return std::make_unique<QtMessage>(&message_parent_, InSight(),
                                       QString::fromStdString(catalog_.Text(texts::kProgramName)),
                                       text, std::move(resume));
}

QRect GameWindowFrontend::InParent(const QWidget& part) const {
    return {part.mapTo(&message_parent_, QPoint(0, 0)), part.size()};
}

// A message asks about the cards or follows what they show, and after a miss
// the player looks at the target to guess again: the box leaves the table
// places, the target and the prompt in sight (the prompt's place even while
// it is hidden, so that every box of a play stands in one place).
KeptInSight GameWindowFrontend::InSight() const {
    KeptInSight in_sight;
    for (int k = 1; k <= 5; ++k) {
        in_sight.cards |= InParent(*controls_.PlaceAt(TablePlace(k)));
    }
    in_sight.target = InParent(*controls_.PlaceAt(Place::Target));
    in_sight.prompt = InParent(*controls_.prompt);
    return in_sight;
}

void GameWindowFrontend::CloseWindow() {
    close_window_();
}

}  // namespace porukamin
