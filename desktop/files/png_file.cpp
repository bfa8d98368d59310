// Pictures as 8-bit indexed PNG files (libpng).
#include "desktop/files/png_file.h"

#include <errno.h>
#include <png.h>
#include <stdio.h>
#include <string.h>

#include <memory>

#include "desktop/files/output_file.h"
#include "machine/virtual/picture.h"

namespace {

struct file_closer {
    void operator()(FILE* f) const { fclose(f); }
};

}  // namespace

namespace {

// libpng reports trouble through these; the caller reports it, with errno, in one line.
[[noreturn]] void png_failed(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
void png_warned(png_structp /*png*/, png_const_charp /*message*/) {}

// Any libpng error below jumps back to the setjmp, which then returns nonzero and takes the
// cleanup branch. That branch also serves a failed setup, since the destroy call accepts null
// structs. The stream stays open either way, as it belongs to the caller's output_file.
bool encode_png(const indexed_image& image, FILE* file) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colors[256];
    for (int i = 0; i < 256; ++i) {
        colors[i] = {dac_to_8bit(image.colors[i].r), dac_to_8bit(image.colors[i].g),
                     dac_to_8bit(image.colors[i].b)};
    }
    png_set_PLTE(png, info, colors, 256);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        // Pixels are stored row after row with no padding, so row y starts at y * width; the cast
        // makes the product a size_t before it can overflow an int.
        png_write_row(png, &image.pixels[static_cast<size_t>(y) * image.width]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png(const indexed_image& image, const std::string& path) {
    output_file file(path);
    return write_png(image, file);
}

// errno is cleared first so that an old value is not taken for the cause of an encoding failure. A
// file that never opened skips the encoding and fails in commit(), and errno is set last because
// the cleanup before it may change it.
bool write_png(const indexed_image& image, output_file& file) {
    errno = 0;
    if (file.ok() && !encode_png(image, file.stream())) file.fail(errno);
    if (file.commit()) return true;
    errno = file.error();
    return false;
}

// Nothing is converted: a PNG of another colour type or depth is refused with image untouched. An
// error while rows are being read returns false with image partly overwritten, so its contents
// count only on true.
bool read_png(const std::string& path, indexed_image& image) {
    std::unique_ptr<FILE, file_closer> file(fopen(path.c_str(), "rb"));
    if (!file) return false;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The jump lands inside this function, so the unique_ptr still closes the file on return.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    bool ok = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
              png_get_bit_depth(png, info) == 8;
    if (ok) {
        image.width = static_cast<int>(png_get_image_width(png, info));
        image.height = static_cast<int>(png_get_image_height(png, info));
        image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
        for (int y = 0; y < image.height; ++y) {
            png_read_row(png, &image.pixels[static_cast<size_t>(y) * image.width], nullptr);
        }
        png_colorp colors = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colors, &count);
        // A PNG may carry fewer than 256 colours; the entries past its count stay zero.
        image.colors = {};
        for (int i = 0; i < count && i < 256; ++i) {
            // Back to the 6-bit range the palette holds: 255 >> 2 gives 63.
            image.colors[i] = {static_cast<uint8_t>(colors[i].red >> 2),
                               static_cast<uint8_t>(colors[i].green >> 2),
                               static_cast<uint8_t>(colors[i].blue >> 2)};
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}
