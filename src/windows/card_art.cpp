/*
 * Keeps one bitmap for each look that has a picture, decoded from the program's PNG resources at
 * the card's size for the current dpi. Load picks the rendered scale nearest from above, and
 * Decode converts it to premultiplied BGRA through the Windows Imaging Component, scaling it only
 * if the size differs. DrawPicture depends on that premultiplied form for its blending. A picture
 * that can't be decoded stays null and is simply not drawn.
 */
#include "windows/card_art.h"

#include <wincodec.h>

#include <cstddef>
#include <optional>

#include "shared/card_art.h"
#include "windows/card_art_resources.h"
#include "windows/late_libraries.h"

namespace porukamin::win {

namespace {

// A COM interface pointer that releases what it holds.
template <typename Interface>
class Com {
  public:
    Com() = default;
    ~Com() {
        if (pointer_ != nullptr) {
            pointer_->Release();
        }
    }
    // A copy would release the same pointer a second time.
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;

    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    // For calls that create an object. Pass it only while the pointer is still null: what it held
    // before would be overwritten without being released.
    Interface** out() { return &pointer_; }

  private:
    Interface* pointer_ = nullptr;
};

// The build renders each scale's pictures at the card's size there.
constexpr bool RenderedAtCardSize() {
    for (std::size_t s = 0; s < art::kScales.size(); ++s) {
        // A scale is a percentage of 96 dpi: 150 would give 150 * 96 / 100 = 144 dpi.
        const SIZE card = CardSize(static_cast<UINT>(art::kScales[s] * 96 / 100));
        if (card.cx != art::kRenderedSizes[s][0] || card.cy != art::kRenderedSizes[s][1]) {
            return false;
        }
    }
    return true;
}
static_assert(RenderedAtCardSize(),
              "src/windows/CMakeLists.txt renders the card art at another size than CardSize");

// The smallest rendered scale whose pictures are at least as large as the
// card at dpi; the largest where none is.
std::size_t ScaleFor(UINT dpi) {
    // Compares scale / 100 with dpi / 96 by cross-multiplying, so no fraction is rounded away. At
    // 120 dpi the right side is 12000: a scale of 100 gives 9600 and is too small, 125 gives 12000
    // and fits. Taking the first match as the smallest needs kScales in ascending order.
    for (std::size_t s = 0; s < art::kScales.size(); ++s) {
        if (static_cast<UINT>(art::kScales[s]) * 96 >= dpi * 100) {
            return s;
        }
    }
    return art::kScales.size() - 1;
}

IWICImagingFactory* Factory() {
    // Made on first use and kept for the rest of the program. A failed attempt is kept too, as
    // null, and Decode then returns null for every picture.
    static IWICImagingFactory* factory = [] {
        IWICImagingFactory* made = nullptr;
        late::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                               IID_PPV_ARGS(&made));
        return made;
    }();
    return factory;
}

// The frame of a PNG resource, converted to premultiplied BGRA and scaled to
// size; false where any step fails.
HBITMAP Decode(int resource, SIZE size) {
    IWICImagingFactory* factory = Factory();
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(resource), MAKEINTRESOURCEW(10));
    HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
    void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (factory == nullptr || bytes == nullptr) {
        return nullptr;
    }
    Com<IWICStream> stream;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    Com<IWICFormatConverter> converter;
    Com<IWICBitmapScaler> scaler;
    // The order matters: each step uses what the one before it made, and || stops at the first
    // failure, so no null pointer is followed. The stream reads the resource's bytes where they
    // lie, without a copy of its own.
    if (FAILED(factory->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(bytes),
                                            SizeofResource(nullptr, found))) ||
        FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, decoder.out())) ||
        FAILED(decoder->GetFrame(0, frame.out())) ||
        FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
        return nullptr;
    }
    IWICBitmapSource* source = converter.get();
    UINT width = 0;
    UINT height = 0;
    converter->GetSize(&width, &height);
    // A picture already at the right size skips the scaler and keeps its pixels exactly as
    // rendered.
    if (width != static_cast<UINT>(size.cx) || height != static_cast<UINT>(size.cy)) {
        if (FAILED(factory->CreateBitmapScaler(scaler.out())) ||
            FAILED(scaler->Initialize(converter.get(), static_cast<UINT>(size.cx),
                                      static_cast<UINT>(size.cy),
                                      WICBitmapInterpolationModeFant))) {
            return nullptr;
        }
        source = scaler.get();
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Points into memory that belongs to the bitmap and goes away with it; it is not freed
    // separately.
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bitmap == nullptr) {
        return nullptr;
    }
    // Four bytes a pixel, so a row always ends on the 4-byte boundary a DIB requires and needs no
    // padding: 71 pixels take 284 bytes.
    const UINT stride = static_cast<UINT>(size.cx) * 4;
    if (FAILED(source->CopyPixels(nullptr, stride, stride * static_cast<UINT>(size.cy),
                                  static_cast<BYTE*>(pixels)))) {
        // The caller gets only null, so the half-made bitmap has to be deleted here.
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

}  // namespace

CardArt::~CardArt() {
    Clear();
}

void CardArt::Clear() {
    for (HBITMAP& picture : pictures_) {
        if (picture != nullptr) {
            DeleteObject(picture);
            // Reset so that a second Clear doesn't delete the handle again, and so that a look
            // whose reload fails reads as null.
            picture = nullptr;
        }
    }
}

// Does nothing for the dpi already loaded. A new dpi deletes every old bitmap first, so handles
// taken from Picture before must be fetched again. The dpi is noted before decoding, so a picture
// that failed is not tried again until the dpi changes.
void CardArt::Load(UINT dpi) {
    if (dpi == dpi_) {
        return;
    }
    Clear();
    dpi_ = dpi;
    const std::size_t scale = ScaleFor(dpi);
    for (int i = 0; i < kStockCount; ++i) {
        // Looks without art are skipped and keep the null that Clear left.
        if (const std::optional<int> index = ArtIndex(static_cast<Stock>(i))) {
            pictures_[static_cast<std::size_t>(i)] =
                Decode(art::ResourceId(scale, *index), CardSize(dpi));
        }
    }
}

// The handle still belongs to CardArt, so callers must not delete it. It is null for a look
// without art, after a failed decode and before the first Load.
HBITMAP CardArt::Picture(Stock look) const {
    return pictures_[static_cast<std::size_t>(look)];
}

void DrawPicture(HDC target, HBITMAP picture, int x, int y) {
    BITMAP bits{};
    if (picture == nullptr || GetObjectW(picture, sizeof bits, &bits) == 0) {
        return;
    }
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(source, picture);
    // AC_SRC_ALPHA blends by each pixel's own alpha and expects colours already multiplied by it,
    // as Decode delivers them; 255 adds no further fading.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(target, x, y, bits.bmWidth, bits.bmHeight, source, 0, 0, bits.bmWidth,
                  bits.bmHeight, blend);
    // The picture is taken out of the DC before the DC goes, because a bitmap still selected into
    // one can't be deleted by Clear.
    SelectObject(source, old);
    DeleteDC(source);
}

}  // namespace porukamin::win
