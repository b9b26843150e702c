#include "platform/io/WholeFile.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Writes every byte and, for a file, waits until the disk has them; 0 or the errno of the failure.
int WriteAll(const fs::path& path, std::string_view contents, bool sync) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return errno;
    int error = 0;
    if (std::fwrite(contents.data(), 1, contents.size(), file) != contents.size() || std::fflush(file) != 0 ||
        (sync && fsync(fileno(file)) != 0))
        error = errno;
    if (std::fclose(file) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

std::optional<std::string> WriteWholeFile(const fs::path& path, std::string_view contents) {
    const auto reason = [&path](std::string_view why) {
        return fmt::format("cannot write {0}: {1}", path.string(), why);
    };
    std::error_code error;  // a path that does not exist yet is no error here
    const fs::file_status status = fs::status(path, error);
    // A device, a pipe or a folder has no bytes to keep whole: what it takes goes straight in.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        const int failure = WriteAll(path, contents, false);
        return failure == 0 ? std::nullopt : std::optional(reason(std::strerror(failure)));
    }
    // A link stays a link: the file it names is the one replaced.
    fs::path target = path;
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        target = fs::canonical(path, error);
        if (error) return reason(error.message());
    }

    // Beside the target, so the rename stays within one file system; by process, so two runs
    // writing the same file do not share one.
    fs::path temporary = target;
    temporary += fmt::format(".{0}.tmp", getpid());
    if (const int failure = WriteAll(temporary, contents, true); failure != 0) {
        fs::remove(temporary, error);
        return reason(std::strerror(failure));
    }
    fs::rename(temporary, target, error);
    if (error) {
        const std::string why = error.message();
        fs::remove(temporary, error);
        return reason(why);
    }
    return std::nullopt;
}

}  // namespace platform
