// DataAsset: base of the designer-authored data objects stored with the game (value tables,
// calculators, storages, scene templates). One file under data/ holds one asset; the run loads
// each file once and shares it through AssetRef.
#pragma once

#include <string>

namespace platform {

class DataAsset {
public:
    virtual ~DataAsset() = default;

    // The file it came from, relative to the data folder ("tables/speed_0.json").
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

private:
    std::string fileName_;
};

}  // namespace platform
