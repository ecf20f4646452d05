/*
 * Turns packed RGB triples into a binary PPM or a PNG, and decodes a PNG back into such triples.
 * WritePicture opens a temporary, hands its stream to the writer for the format, and commits only
 * after that writer reports success, so each early return leaves the target path uncommitted. Both
 * writers signal failure by returning false, and WritePicture builds the message.
 */
#include "tools/picture_files.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/temporary_file.h"

namespace {

bool WritePpm(FILE* file, int width, int height, const std::vector<uint8_t>& rgb)
{
    if (std::fprintf(file, "P6\n%d %d\n255\n", width, height) < 0) return false;
    return std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
}

bool WritePng(FILE* file, int width, int height, const std::vector<uint8_t>& rgb)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, which makes setjmp return nonzero and reaches
    // the cleanup. A local with a destructor declared below would be skipped by that jump.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Flat areas and bands compress well at a low level, and speed matters more.
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Rows lie end to end without padding: with a width of 4, row 2 starts at byte 24.
        png_write_row(png, rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePicture(const std::string& path, PictureFormat format, int width, int height,
                  const std::vector<uint8_t>& rgb, std::string& error)
{
    TemporaryFile file(path);
    if (file.File() == nullptr) {
        error = file.Error();
        return false;
    }
    const bool written = format == PictureFormat::Png ? WritePng(file.File(), width, height, rgb)
                                                      : WritePpm(file.File(), width, height, rgb);
    if (!written) {
        error = "cannot write '" + path + "': " + std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    if (!file.Commit()) {
        error = file.Error();
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which counts the bytes per pixel from it.
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}
