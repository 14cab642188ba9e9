#pragma once

// Shared pieces of the window tests: a cue player that only records, and
// finders for the window's controls and open message boxes.

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "qt/game_window.h"
#include "qt/picture_place.h"
#include "qt/sound/cue_player.h"
#include "shared/midend_probe.h"

namespace ui_test {

struct CueLog {
    int preloads = 0;
    std::vector<porukamin::Cue> plays;
    int stops = 0;
};

class RecordingCuePlayer final : public porukamin::CuePlayer {
  public:
    explicit RecordingCuePlayer(std::shared_ptr<CueLog> log) : log_(std::move(log)) {}
    void Preload() override { ++log_->preloads; }
    void Play(porukamin::Cue cue) override { log_->plays.push_back(cue); }
    void Stop() override { ++log_->stops; }

  private:
    std::shared_ptr<CueLog> log_;
};

// A loaded game window with a recording cue player.
struct WindowUnderTest {
    std::shared_ptr<CueLog> cues = std::make_shared<CueLog>();
    std::unique_ptr<porukamin::GameWindow> form =
        std::make_unique<porukamin::GameWindow>(std::make_unique<RecordingCuePlayer>(cues));

    template <typename T = QWidget>
    T* Control(const char* name) const {
        return form->findChild<T*>(QString::fromLatin1(name));
    }
    porukamin::PicturePlace* Place(int k) const {
        return form->findChild<porukamin::PicturePlace*>(QStringLiteral("Pic%1").arg(k));
    }
    QAction* Action(const char* name) const { return Control<QAction>(name); }
    // The game behind the window.
    porukamin::Game& Core() const { return porukamin::MidendProbe::GameOf(form->Play()); }
    QMenu* Menu(const char* name) const { return Control<QMenu>(name); }

    bool ShowAndWait() const {
        form->show();
        return QTest::qWaitForWindowExposed(form.get());
    }
};

// The message box on the screen, if any (a closed one may still wait for its
// deletion).
inline QMessageBox* VisibleBox(const QWidget& window) {
    for (QMessageBox* box : window.findChildren<QMessageBox*>()) {
        if (box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

inline void ClickOk(QMessageBox& box) {
    QTest::mouseClick(box.buttons().constFirst(), Qt::LeftButton);
}

}  // namespace ui_test
