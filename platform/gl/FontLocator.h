// FontLocator: finds the file of a DejaVu font by its file name, through fontconfig and then at
// Debian's path for fonts-dejavu-core.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

inline constexpr const char* DEBIAN_DEJAVU_FOLDER = "/usr/share/fonts/truetype/dejavu";

// `fileName` without ".ttf", such as "DejaVuSans-Bold"; none when neither knows it.
std::optional<std::filesystem::path> LocateFont(std::string_view fileName);

}  // namespace platform
