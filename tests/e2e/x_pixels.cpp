/*
 * Copies a rectangle of the screen into an RGB image and writes such images as binary PPM. Grab
 * reads the root window, so the result includes whatever covers a window at that moment. It clips
 * the request to the screen but keeps the image at the requested size.
 */
#include "x_pixels.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace xprobe {

void Image::WritePpm(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width_ << ' ' << height_ << "\n255\n";
    for (const Rgb& pixel : pixels_) {
        const char bytes[] = {static_cast<char>(pixel.r), static_cast<char>(pixel.g),
                              static_cast<char>(pixel.b)};
        out.write(bytes, 3);
    }
    // A stream that fails stays failed, so this one test also catches a file that could not be
    // opened.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

namespace {

// Depth counts the colour bits, while a pixel may take more room in memory. The server lists the
// pairing per depth; 0 means the depth is not listed, which Grab rejects.
int BitsPerPixel(xcb_connection_t* connection, uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    xcb_format_iterator_t formats = xcb_setup_pixmap_formats_iterator(setup);
    for (; formats.rem > 0; xcb_format_next(&formats)) {
        if (formats.data->depth == depth) {
            return formats.data->bits_per_pixel;
        }
    }
    return 0;
}

}  // namespace

Image Grab(const Display& display, int x, int y, int width, int height) {
    Image image(width, height);
    // Clip to the screen: GetImage fails on any part outside the root.
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, display.ScreenWidth());
    const int bottom = std::min(y + height, display.ScreenHeight());
    // An area wholly off the screen, or an empty one, comes back black without a request.
    if (right <= left || bottom <= top) {
        return image;
    }
    xcb_connection_t* connection = display.Connection();
    auto cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, display.Root(),
                                static_cast<int16_t>(left), static_cast<int16_t>(top),
                                static_cast<uint16_t>(right - left),
                                static_cast<uint16_t>(bottom - top), ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection, cookie, nullptr), &std::free);
    if (!reply) {
        throw std::runtime_error("GetImage failed");
    }
    // The byte picking below holds for this one layout, so other layouts are refused.
    if (reply->depth != 24 || BitsPerPixel(connection, reply->depth) != 32 ||
        xcb_get_setup(connection)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        throw std::runtime_error(
            "unexpected pixel format (need depth 24 in 32-bit little-endian pixels)");
    }
    const uint8_t* data = xcb_get_image_data(reply.get());
    // Rows of 32-bit pixels end on a 32-bit boundary, so they carry no padding: 90 pixels take 360
    // bytes.
    const int stride = (right - left) * 4;
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            // Little-endian 0x00RRGGBB.
            const uint8_t* pixel = data + (row - top) * stride + (column - left) * 4;
            // Screen positions are turned back into image positions. With x = -10 and width 100,
            // screen columns 0 to 89 land in image columns 10 to 99, and columns 0 to 9 stay
            // black.
            image.Set(column - x, row - y, Rgb{pixel[2], pixel[1], pixel[0]});
        }
    }
    return image;
}

}  // namespace xprobe
