/*
 * Draws the table, its places and its labels with GDI on whatever device context the caller
 * passes. Each painter starts by filling its client rectangle, so it needs no erased background,
 * and lays further parts over that ground in order. PaintInOneCopy can wrap a painter in an
 * off-screen bitmap. Client rectangles are taken to start at 0,0, with right and bottom serving as
 * width and height.
 */
#include "windows/table_painting.h"

#include <algorithm>
#include <cmath>

#include "windows/card_pictures.h"
#include "windows/control_ids.h"

namespace porukamin::win {

namespace {

COLORREF Colour(layout::Rgb rgb) {
    return RGB(rgb.red, rgb.green, rgb.blue);
}

void Fill(HDC dc, const RECT& where, layout::Rgb rgb) {
    // The stock DC brush takes its colour from the device context, so there is no brush to create
    // or delete.
    SetDCBrushColor(dc, Colour(rgb));
    FillRect(dc, &where, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void FillSys(HDC dc, int left, int top, int width, int height, int colour) {
    const RECT r{left, top, left + width, top + height};
    FillRect(dc, &r, GetSysColorBrush(colour));
}

struct LabelLook {
    layout::Rgb text;
    layout::Rgb ground;  // the label's own, or that of the panel it lies on
    UINT alignment;
};

constexpr LabelLook kPromptLook{layout::kWhite, layout::kSalmon, DT_LEFT};
constexpr LabelLook kCaptionLook{layout::kYellow, layout::kBlack, DT_CENTER};
constexpr LabelLook kCounterLook{layout::kBrightGreen, layout::kBlack, DT_CENTER};

// Ids other than the prompt and the two captions get the counters' look.
const LabelLook& LookOf(int id) {
    if (id == ids::kGuessPrompt) {
        return kPromptLook;
    }
    if (id == ids::kHitsCaption || id == ids::kPlaysCaption) {
        return kCaptionLook;
    }
    return kCounterLook;
}

}  // namespace

void PaintInOneCopy(HDC dc, const RECT& client, const std::function<void(HDC buffer)>& paint) {
    HDC buffer = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    if (buffer == nullptr || bitmap == nullptr) {
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
        if (buffer != nullptr) {
            DeleteDC(buffer);
        }
        // Without a buffer the window is still painted, directly on its own device context.
        paint(dc);
        return;
    }
    HGDIOBJ before = SelectObject(buffer, bitmap);
    paint(buffer);
    BitBlt(dc, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
    // The bitmap has to be out of the device context before it can be deleted.
    SelectObject(buffer, before);
    DeleteObject(bitmap);
    DeleteDC(buffer);
}

void PaintTable(HDC dc, const RECT& client, const TableScale& scale, std::optional<int> ring) {
    Fill(dc, client, layout::kTableGreen);

    RECT counters = scale.FromTwips(layout::kCounterPanel);
    Fill(dc, counters, layout::kPaleGreen);
    // The black inset leaves one scaled pixel of pale green showing on each side as the outline.
    InflateRect(&counters, -scale.Px(1), -scale.Px(1));
    Fill(dc, counters, layout::kBlack);

    const RECT target = scale.FromTwips(layout::kTargetPanel);
    const int shorter = std::min(target.right - target.left, target.bottom - target.top);
    // RoundRect takes the corners' diameter.
    const int corner = static_cast<int>(std::lround(2 * layout::kPanelCornerShare * shorter));
    SetDCBrushColor(dc, Colour(layout::kSalmon));
    SetDCPenColor(dc, Colour(layout::kSalmon));
    // The pen shares the fill's colour, so the border does not show as a line; the caller's brush
    // and pen go back afterwards.
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(DC_BRUSH));
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(DC_PEN));
    RoundRect(dc, target.left, target.top, target.right, target.bottom, corner, corner);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);

    if (ring) {
        const RECT r = scale.Ring(*ring);
        const int w = scale.Px(layout::kRingWidth);
        // Four strips along the inside of the ring's rectangle; they overlap at the corners, which
        // does not show in one colour.
        Fill(dc, {r.left, r.top, r.right, r.top + w}, layout::kRing);
        Fill(dc, {r.left, r.bottom - w, r.right, r.bottom}, layout::kRing);
        Fill(dc, {r.left, r.top, r.left + w, r.bottom}, layout::kRing);
        Fill(dc, {r.right - w, r.top, r.right, r.bottom}, layout::kRing);
    }
}

// The frame is two pixels (scaled), the classic two-tone edge.
void PaintPlace(HDC dc, const RECT& client, const TableScale& scale, bool target, HBITMAP picture) {
    Fill(dc, client, target ? layout::kSalmon : layout::kTableGreen);
    const int edge = PlaceFrame(scale.Dpi());
    if (picture != nullptr) {
        const int saved = SaveDC(dc);
        // Clipping keeps a larger picture off the frame; RestoreDC then lifts the clip so that the
        // frame can be drawn.
        IntersectClipRect(dc, edge, edge, client.right - edge, client.bottom - edge);
        DrawPicture(dc, picture, edge, edge);
        RestoreDC(dc, saved);
    }
    const int w = client.right;
    const int h = client.bottom;
    // An edge of 2 gives bands of 1 and 1, an edge of 3 gives 1 and 2, and an edge of 5 gives 2
    // and 3.
    const int outer = std::max(1, edge / 2);
    const int inner = edge - outer;
    // Outer band: shadow at the upper left, highlight at the lower right;
    // inner band: dark shadow and light.
    FillSys(dc, 0, 0, w, outer, COLOR_BTNSHADOW);
    FillSys(dc, 0, 0, outer, h, COLOR_BTNSHADOW);
    // Drawn after the shadow, so the upper right and lower left corner squares end up highlighted.
    FillSys(dc, 0, h - outer, w, outer, COLOR_BTNHIGHLIGHT);
    FillSys(dc, w - outer, 0, outer, h, COLOR_BTNHIGHLIGHT);
    FillSys(dc, outer, outer, w - 2 * outer, inner, COLOR_3DDKSHADOW);
    FillSys(dc, outer, outer, inner, h - 2 * outer, COLOR_3DDKSHADOW);
    FillSys(dc, outer, h - edge, w - 2 * outer, inner, COLOR_3DLIGHT);
    FillSys(dc, w - edge, outer, inner, h - 2 * outer, COLOR_3DLIGHT);
}

void PaintLabel(HDC dc, const RECT& client, int id, HFONT font, std::wstring_view text) {
    const LabelLook& look = LookOf(id);
    Fill(dc, client, look.ground);
    if (text.empty()) {
        return;
    }
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Colour(look.text));
    RECT area = client;
    // The length is passed because a view need not end in a null; DT_NOPREFIX draws an ampersand
    // as itself.
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &area,
              look.alignment | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
}

}  // namespace porukamin::win
