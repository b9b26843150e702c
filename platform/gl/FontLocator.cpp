#include "platform/gl/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

namespace platform {
namespace {

std::optional<std::filesystem::path> AskFontconfig(const std::string& file) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return std::nullopt;
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> configOwner(config, FcConfigDestroy);
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(FcObjectSetBuild(FC_FILE, nullptr),
                                                                        FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(FcFontList(config, pattern.get(), objects.get()),
                                                                  FcFontSetDestroy);
    if (!fonts) return std::nullopt;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch) continue;
        const std::filesystem::path candidate(reinterpret_cast<const char*>(path));
        if (candidate.filename() == file) return candidate;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> LocateFont(std::string_view fileName) {
    const std::string file = std::string(fileName) + ".ttf";
    if (auto found = AskFontconfig(file)) return found;
    const std::filesystem::path debian = std::filesystem::path(DEBIAN_DEJAVU_FOLDER) / file;
    std::error_code error;
    if (std::filesystem::is_regular_file(debian, error)) return debian;
    return std::nullopt;
}

}  // namespace platform
