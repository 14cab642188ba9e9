/*
 * Finds a face by asking GDI which names of an ordered list exist, then builds fonts from it at a
 * given density. Each of the two faces is searched for once, on first use, and kept in a
 * function's static. The fonts are made anew on every call and belong to the caller, who has to
 * delete them.
 */
#include "windows/label_fonts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "windows/wide_text.h"

namespace porukamin::win {

namespace {

// Gothic faces a Japanese Windows has for its own dialogs, before the labels'.
constexpr std::array<std::string_view, 3> kDialogFaces{"Yu Gothic UI", "Meiryo UI", "MS UI Gothic"};

int CALLBACK NoteFound(const LOGFONTW* /*font*/, const TEXTMETRICW* /*metrics*/, DWORD /*type*/,
                       LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration, since one match already answers the question.
    return 0;
}

bool Installed(const std::wstring& face) {
    // The name and its terminating null must fit lfFaceName. The zeroed structure supplies the
    // null, as the copy below writes none.
    if (face.size() >= LF_FACESIZE) {
        return false;
    }
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, face.size());
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// Order is preference, and the list must not be empty because the fallback takes its front.
std::wstring FirstInstalled(const std::vector<std::string_view>& faces) {
    for (const std::string_view face : faces) {
        std::wstring wide = Wide(face);
        if (Installed(wide)) {
            return wide;
        }
    }
    // None: the first, which the system maps as best it can.
    return Wide(faces.front());
}

HFONT Create(int height, bool bold, const std::wstring& face) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    face.copy(font.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    return CreateFontIndirectW(&font);
}

}  // namespace

const std::wstring& LabelFace() {
    static const std::wstring face =
        FirstInstalled({layout::kLabelFaces.begin(), layout::kLabelFaces.end()});
    return face;
}

const std::wstring& MessageFace() {
    static const std::wstring face = [] {
        std::vector<std::string_view> faces(kDialogFaces.begin(), kDialogFaces.end());
        faces.insert(faces.end(), layout::kLabelFaces.begin(), layout::kLabelFaces.end());
        return FirstInstalled(faces);
    }();
    return face;
}

// Working in hundredths keeps fractional sizes: 9 points at 96 dpi gives 900 * 96 / 7200 = 12, so
// -12. The minus sign asks GDI for character height rather than cell height.
HFONT CreateLabelFont(layout::LabelFont font, UINT dpi) {
    // Points to pixels: a point is 1/72 inch.
    const int height =
        -MulDiv(static_cast<int>(std::lround(font.points * 100)), static_cast<int>(dpi), 72 * 100);
    return Create(height, font.bold, LabelFace());
}

// Heights are negative, so the smaller number is the larger text: at 96 dpi a system height of -11
// becomes -12, while -15 stays.
HFONT CreateMessageFont(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    int height = -MulDiv(9, static_cast<int>(dpi), 72);
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi) &&
        metrics.lfMessageFont.lfHeight != 0) {
        // Already scaled, because the query was made for this dpi.
        height = metrics.lfMessageFont.lfHeight;
    }
    // Japanese text wants at least 9 points to stay legible.
    height = std::min(height, -MulDiv(9, static_cast<int>(dpi), 72));
    return Create(height, false, MessageFace());
}

}  // namespace porukamin::win
