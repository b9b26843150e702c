// Files that are whole or absent: the text goes to a temporary file beside the target, which takes
// the target's name only once every byte of it is on the disk. A full disk, a kill or a power cut
// part way leaves the target as it was (or missing), never cut short.
//
// Only a regular file (or a link to one) is ever replaced: a device, a pipe or a folder given as
// the target is refused and left alone. The temporary file is "NAME.<pid>.tmp"; one that a killed
// run left behind is removed by the next write to NAME (never one of a run still going).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Nothing when the file was written; otherwise why not, naming the file.
std::optional<std::string> WriteWholeFile(const std::filesystem::path& path, std::string_view contents);

// Nothing when `path` may take a whole file (a regular file, a link to one, or nothing yet);
// otherwise why not, naming it. A caller checks its targets before a long run with this.
std::optional<std::string> CheckWholeFileTarget(const std::filesystem::path& path);

struct FolderFile {
    std::string name;  // a plain file name, no folders
    std::string contents;
};

// A folder of files replaced together: afterwards it holds exactly `files`, or it is as it was.
// The files are written into "FOLDER.<pid>.tmp" beside it first, which then trades places with
// the folder. A folder that holds anything but files of those names is refused and left alone, so
// nothing of anyone else's is ever removed.
std::optional<std::string> WriteWholeFolder(const std::filesystem::path& folder, const std::vector<FolderFile>& files);

// "TARGET.<pid>.tmp": where this process writes what is to become TARGET.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

// Removes the "TARGET.<pid>.tmp" files and folders of processes that are gone (killed part way).
void RemoveLeftoverTemporaries(const std::filesystem::path& target);

}  // namespace platform
