/*
 * Converts between PNG files and the packed RGB buffer of RgbImage through libpng. Both directions
 * share one error handler: it stores libpng's message in the caller's pngError and jumps back to
 * that caller's setjmp, where the libpng structs are freed and the message becomes the one-line
 * error. Reading fills a local image and hands it over only after the whole file has decoded, so a
 * failed read leaves the caller's image as it was.
 */
#include "platform/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/output_file.h"
#include "platform/printable.h"

namespace platform {

namespace {

// Drops the result of fclose, which does for reading and for early exits; WritePng closes by hand
// where the result matters.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// libpng requires that this does not return. The text is copied first, since the jump abandons
// libpng's frames.
void OnPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

// Passed so that libpng does not fall back on its own handler, which prints warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

bool ReadPng(const std::filesystem::path& path, RgbImage& image, std::string& error) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = Escaped(path.string()) + ": cannot open";
        return false;
    }
    unsigned char signature[8];
    if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        error = Escaped(path.string()) + ": not a PNG file";
        return false;
    }
    std::string pngError;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Reached with png null or with only info missing; libpng accepts both.
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = Escaped(path.string()) + ": out of memory";
        return false;
    }
    // Declared before setjmp so a longjmp out of libpng leaves nothing to unwind.
    std::vector<png_bytep> rows;
    RgbImage result;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = Escaped(path.string()) + ": " + pngError;
        return false;
    }
    png_init_io(png, file.get());
    // The signature check has already consumed these 8 bytes, so libpng must not look for them
    // again.
    png_set_sig_bytes(png, 8);
    // A larger width or height makes png_read_info fail through OnPngError, before the pixel
    // buffer is sized.
    png_set_user_limits(png, 16384, 16384);
    png_read_info(png, info);
    // Expanding can turn transparency into an alpha channel, which the strip below then removes.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    // Applies the conversions to info; without it the row size checked below would still be that
    // of the file's own layout.
    png_read_update_info(png, info);
    result.width = static_cast<int>(png_get_image_width(png, info));
    result.height = static_cast<int>(png_get_image_height(png, info));
    // A 5 pixel wide image must give 15 bytes a row, since the row pointers below are spaced by
    // that much.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(result.width) * 3)
        png_error(png, "unexpected pixel layout");
    result.rgb.resize(static_cast<size_t>(result.width) * result.height * 3);
    rows.resize(result.height);
    for (int y = 0; y < result.height; ++y)
        rows[y] = &result.rgb[static_cast<size_t>(y) * result.width * 3];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    image = std::move(result);
    return true;
}

bool WritePng(const std::filesystem::path& path, const RgbImage& image, std::string& error) {
    // The exact size keeps each row pointer inside the buffer: 4 by 2 pixels need 24 bytes, and
    // row 1 starts at byte 12.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3) {
        error = Escaped(path.string()) + ": bad image size";
        return false;
    }
    // Never into a FIFO or a device: a screenshot or an export would wait or spill there.
    File file(OpenOutputStream(path, error));
    if (!file) return false;
    std::string pngError;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = Escaped(path.string()) + ": out of memory";
        return false;
    }
    std::vector<png_const_bytep> rows(image.height);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = Escaped(path.string()) + ": " + pngError;
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        rows[y] = &image.rgb[static_cast<size_t>(y) * image.width * 3];
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing also reports a write the kernel deferred (a full quota, a network file system).
    if (std::fclose(file.release()) != 0) {
        error = Escaped(path.string()) + ": write failed";
        return false;
    }
    return true;
}

}  // namespace platform
