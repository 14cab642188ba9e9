#pragma once

// The fonts the program draws its own texts in. The labels take the first
// face of the layout's list that the system has (ＭＳ Ｐゴシック on a Japanese
// Windows); the message box takes the system's message font in size and a
// Japanese face the system has, so that neither depends on the system
// substituting one face for another.

#include <windows.h>

#include <string>

#include "shared/layout.h"

namespace porukamin::win {

// The labels' face.
const std::wstring& LabelFace();
// The message box's face.
const std::wstring& MessageFace();

// A label font at a density.
HFONT CreateLabelFont(layout::LabelFont font, UINT dpi);
// The message box's font at a density.
HFONT CreateMessageFont(UINT dpi);

// A GDI object that is deleted with its holder.
class GdiFont {
  public:
    GdiFont() = default;
    explicit GdiFont(HFONT font) : font_(font) {}
    ~GdiFont() { Reset(nullptr); }
    GdiFont(const GdiFont&) = delete;
    GdiFont& operator=(const GdiFont&) = delete;

    void Reset(HFONT font) {
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
        font_ = font;
    }
    HFONT get() const { return font_; }

  private:
    HFONT font_ = nullptr;
};

}  // namespace porukamin::win
