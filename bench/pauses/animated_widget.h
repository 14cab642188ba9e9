#pragma once

// A window that keeps repainting, about sixty frames a second, so that the
// pauses under measurement share the event loop with real painting work.

#include <QTimer>
#include <QWidget>

namespace bench {

class AnimatedWidget final : public QWidget {
  public:
    explicit AnimatedWidget(QWidget* parent = nullptr);

    // Stops the repainting; for comparing against a window at rest.
    void Stop() { ticker_.stop(); }

    int FramesPainted() const { return frames_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QTimer ticker_;
    int frames_ = 0;
};

}  // namespace bench
