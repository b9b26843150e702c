// AssetLibrary: every file of the data folder, read once at start: data assets (a "type" and its
// settings), templates (a "root" object) and scenes (a list of "objects"). Files refer to each
// other by their name relative to the folder ("levels/farm_1.json").
#pragma once

#include "platform/core/DataAsset.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Scene;
class SceneTemplate;

// The most one data file may hold: the shipped files stay under 1/40 of it. A bigger one is an
// error rather than a read that could take all the memory there is.
inline constexpr std::size_t MAX_DATA_FILE_BYTES = 4 * 1024 * 1024;

class AssetLibrary {
public:
    // Reads every .json file below the folder. What is wrong goes into the report; the files that
    // could be read are still there.
    static std::unique_ptr<AssetLibrary> Load(const std::filesystem::path& folder, DataReport& report);

    std::shared_ptr<DataAsset> Find(std::string_view fileName) const;
    template <class T>
    AssetRef<T> Get(std::string_view fileName) const {
        return std::dynamic_pointer_cast<T>(Find(fileName));
    }

    // Builds every template and scene in the given (scratch) scene without running any hook, so
    // that their settings and references are checked exactly as a real copy reads them.
    void CheckTemplates(Scene& scene, DataReport& report) const;

    // How files of this library are named in error messages ("data/levels/farm_1.json").
    std::string DisplayName(std::string_view fileName) const;

private:
    struct PendingAsset;  // a data asset whose settings are read once every file is known
    explicit AssetLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}
    void ReadFile(const std::string& fileName, DataReport& report, std::vector<PendingAsset>& pending);

    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> assets_;
};

}  // namespace platform
