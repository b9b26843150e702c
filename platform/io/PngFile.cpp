/*
 * Converts between Picture and PNG files through libpng's simplified png_image calls, with RGBA at
 * four bytes a pixel in both directions, and returns failures as text that names the file.
 */
#include "platform/io/PngFile.h"

#include "platform/io/WholeFile.h"

#include <fmt/format.h>
#include <png.h>

#include <string>

namespace platform {

std::string WritePng(const std::filesystem::path& file, const Picture& picture) {
    // libpng gets a bare pointer and reads width * height * 4 bytes from it, so the vector must
    // match: 2 by 3 pixels need 24 bytes. Widening before multiplying avoids int overflow.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
        return fmt::format("{0}: no picture to write", file.string());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    // Encoded in memory first, then written whole: the target stays as it was when either fails.
    png_alloc_size_t size = 0;
    // Without a buffer this call only works out the size needed; the zero stride means rows packed
    // without gaps.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr))
        return fmt::format("{0}: cannot be encoded ({1})", file.string(), image.message);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.rgba.data(), 0, nullptr))
        return fmt::format("{0}: cannot be encoded ({1})", file.string(), image.message);
    bytes.resize(size);
    return WriteWholeFile(file, bytes).value_or("");
}

std::variant<Picture, std::string> ReadPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return fmt::format("{0}: not a readable PNG ({1})", file.string(), image.message);
    // Must follow the header read, which sets the file's own format, and precede PNG_IMAGE_SIZE,
    // which depends on it.
    image.format = PNG_FORMAT_RGBA;
    Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        const std::string reason = image.message;
        png_image_free(&image);
        return fmt::format("{0}: not a readable PNG ({1})", file.string(), reason);
    }
    return picture;
}

}  // namespace platform
