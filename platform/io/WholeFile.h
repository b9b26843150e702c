// Files that are whole or absent: the text goes to a temporary file beside the target, which takes
// the target's name only once every byte of it is on the disk. A full disk, a kill or a power cut
// part way leaves the target as it was (or missing), never cut short.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Nothing when the file was written; otherwise why not, naming the file.
std::optional<std::string> WriteWholeFile(const std::filesystem::path& path, std::string_view contents);

}  // namespace platform
