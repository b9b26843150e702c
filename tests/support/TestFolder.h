// TestFolder: a fresh, empty folder for the running test under the system's temporary folder,
// named after the process and the test so that parallel runs never share one; removed with it.
#pragma once

#include <filesystem>
#include <string_view>

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }  // NOLINT: stands in for its path
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

    // Writes a file of the folder, making the folders on its way.
    void Write(const std::filesystem::path& name, std::string_view text) const;

private:
    std::filesystem::path path_;
};
