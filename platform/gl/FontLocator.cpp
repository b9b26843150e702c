/*
 * Turns a bare font name into the path of a .ttf file, stopping at the first place that has it.
 * Locate checks the shipped folder on disk, then searches a list that ListFontFiles gathers and
 * the locator keeps, then tries a fixed folder. A font installed after the list was gathered is
 * not found through it.
 */
#include "platform/gl/FontLocator.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <memory>
#include <string>

namespace platform {
namespace {

// Every font file fontconfig knows; none when it does not start. A browser build has no
// fontconfig: its page's data holds the fonts the game draws with, in BROWSER_FONT_FOLDER.
std::vector<std::filesystem::path> ListFontFiles() {
    std::vector<std::filesystem::path> files;
#ifdef __EMSCRIPTEN__
    std::error_code error;
    // With the error code passed, a folder that cannot be opened gives an empty range instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(BROWSER_FONT_FOLDER, error))
        files.push_back(entry.path());
#else
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return files;
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> configOwner(config, FcConfigDestroy);
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    // An empty pattern matches every font, and the object set asks for the file path alone.
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(FcObjectSetBuild(FC_FILE, nullptr),
                                                                        FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(FcFontList(config, pattern.get(), objects.get()),
                                                                  FcFontSetDestroy);
    if (!fonts) return files;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch) continue;
        // The string belongs to the font set, so the path copies it before the set is freed on
        // return.
        files.emplace_back(reinterpret_cast<const char*>(path));
    }
#endif
    return files;
}

}  // namespace

std::optional<std::filesystem::path> FontLocator::Locate(std::string_view fileName) {
    const std::string file = std::string(fileName) + ".ttf";
    std::error_code error;
    if (fileName.empty()) return std::nullopt;
    if (const auto shipped = std::filesystem::path(HERDLIFT_SHIPPED_FONT_DIR) / file;
        std::filesystem::is_regular_file(shipped, error))
        return shipped;
    // An empty list also counts as read, so a failed fontconfig start is not retried.
    if (!fontconfigFiles_) fontconfigFiles_ = ListFontFiles();
    // The whole file name must match, case included: "DejaVuSans-Bold" finds "DejaVuSans-Bold.ttf"
    // in whatever folder, but not an .otf.
    const auto known =
        std::find_if(fontconfigFiles_->begin(), fontconfigFiles_->end(),
                     [&file](const std::filesystem::path& candidate) { return candidate.filename() == file; });
    if (known != fontconfigFiles_->end()) return *known;
    const std::filesystem::path debian = std::filesystem::path(DEBIAN_DEJAVU_FOLDER) / file;
    if (std::filesystem::is_regular_file(debian, error)) return debian;
    return std::nullopt;
}

}  // namespace platform
