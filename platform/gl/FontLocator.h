// FontLocator: finds the file of a font by its file name: among the fonts the game ships
// (data/fonts), then through fontconfig (in a browser, among the fonts the page's data brings) and
// then at Debian's path for fonts-dejavu-core. Fontconfig's list of fonts is read once, at the first
// lookup (reading it takes milliseconds), and serves every later one.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr const char* DEBIAN_DEJAVU_FOLDER = "/usr/share/fonts/truetype/dejavu";
inline constexpr const char* BROWSER_FONT_FOLDER = "/fonts";

class FontLocator {
public:
    // `fileName` without ".ttf", such as "DejaVuSans-Bold"; none when neither knows it.
    std::optional<std::filesystem::path> Locate(std::string_view fileName);

private:
    std::optional<std::vector<std::filesystem::path>> fontconfigFiles_;  // read at the first lookup
};

}  // namespace platform
