// PngFile: pictures to and from PNG files (screenshots, and the tests that look at them).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// Eight-bit RGBA pixels, rows from the top down.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// An empty string on success, else what went wrong, naming the file. Written whole or not at all
// (WriteWholeFile): a failed write leaves the target as it was.
std::string WritePng(const std::filesystem::path& file, const Picture& picture);
// The picture, converted to RGBA whatever the file's own format; or what went wrong.
std::variant<Picture, std::string> ReadPng(const std::filesystem::path& file);

}  // namespace platform
