#include "platform/io/WholeFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <variant>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Writes every byte into a new file at `path` (never through a link left there) and waits until the
// disk has them; 0 or the errno of the failure.
int WriteAll(const fs::path& path, std::string_view contents) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    int error = 0;
    for (std::size_t done = 0; done < contents.size() && error == 0;) {
        const ssize_t written = write(fd, contents.data() + done, contents.size() - done);
        if (written > 0)
            done += static_cast<std::size_t>(written);
        else if (written < 0 && errno != EINTR)
            error = errno;
    }
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    return error;
}

std::string_view KindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory: return "a folder";
        case fs::file_type::character:
        case fs::file_type::block: return "a device";
        case fs::file_type::fifo: return "a pipe";
        case fs::file_type::socket: return "a socket";
        default: return "something else";
    }
}

// The file a target stands for: a link's own target, so that the link stays a link. Or why it
// takes no file: it is something other than a regular file, or a link that leads nowhere.
std::variant<fs::path, std::string> FileBehind(const fs::path& path) {
    std::error_code error;
    fs::path target = path;
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        target = fs::canonical(path, error);
        if (error) return error.message();
    }
    const fs::file_status status = fs::status(target, error);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return fmt::format("it is {0}, not a regular file; it was left as it is", KindOf(status.type()));
    return target;
}

// True while the process of a temporary file's name may still be writing it. A file named by this
// very process is a leftover of an earlier one that had the same id.
bool StillRunning(pid_t pid) { return pid != getpid() && (kill(pid, 0) == 0 || errno == EPERM); }

// Puts the new folder where the old one is, in one step where the system can (the two trade
// places). Elsewhere the old files go first and the new folder takes the empty folder's place:
// only a kill in between loses the old files then, and never to a mix of two.
std::optional<std::string> Replace(const fs::path& staging, const fs::path& folder) {
    std::error_code error;
    if (!fs::exists(folder, error)) {
        fs::rename(staging, folder, error);
        return error ? std::optional(error.message()) : std::nullopt;
    }
#ifdef RENAME_EXCHANGE
    if (renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) == 0) {
        fs::remove_all(staging, error);  // now the old files
        return std::nullopt;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return std::strerror(errno);
#endif
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error))
        fs::remove(it->path(), error);
    fs::rename(staging, folder, error);
    return error ? std::optional(error.message()) : std::nullopt;
}

// Why the existing folder is not one this writer may replace, or nothing.
std::optional<std::string> ForeignEntry(const fs::path& folder, const std::vector<FolderFile>& files) {
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const bool known = std::any_of(files.begin(), files.end(), [&](const FolderFile& f) { return f.name == name; });
        if (!known || !it->is_regular_file(error) || it->is_symlink(error))
            return fmt::format("it holds {0}, which is not one of its files; nothing was changed", it->path().string());
    }
    if (error) return error.message();
    return std::nullopt;
}

}  // namespace

// Beside the target, so the rename stays within one file system; by process, so two runs
// writing the same file do not share one.
fs::path TemporaryPathFor(const fs::path& target) {
    fs::path temporary = target;
    temporary += fmt::format(".{0}.tmp", getpid());
    return temporary;
}

void RemoveLeftoverTemporaries(const fs::path& target) {
    const std::string prefix = target.filename().string() + ".";
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code error;
    std::vector<fs::path> leftovers;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() + 4 || !name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
        const std::string_view digits =
            std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - std::string_view(".tmp").size());
        pid_t pid = 0;
        const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        if (failure == std::errc() && end == digits.data() + digits.size() && pid > 0 && !StillRunning(pid))
            leftovers.push_back(it->path());
    }
    for (const fs::path& leftover : leftovers) fs::remove_all(leftover, error);
}

std::optional<std::string> CheckWholeFileTarget(const fs::path& path) {
    const auto behind = FileBehind(path);
    if (const auto* why = std::get_if<std::string>(&behind)) return fmt::format("cannot write {0}: {1}", path.string(), *why);
    return std::nullopt;
}

std::optional<std::string> WriteWholeFile(const fs::path& path, std::string_view contents) {
    const auto reason = [&path](std::string_view why) {
        return fmt::format("cannot write {0}: {1}", path.string(), why);
    };
    const auto behind = FileBehind(path);
    if (const auto* why = std::get_if<std::string>(&behind)) return reason(*why);
    const fs::path& target = std::get<fs::path>(behind);
    RemoveLeftoverTemporaries(target);

    std::error_code error;
    const fs::path temporary = TemporaryPathFor(target);
    if (const int failure = WriteAll(temporary, contents); failure != 0) {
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

std::optional<std::string> WriteWholeFolder(const fs::path& path, const std::vector<FolderFile>& files) {
    const auto reason = [&path](std::string_view why) {
        return fmt::format("cannot write the folder {0}: {1}", path.string(), why);
    };
    std::error_code error;
    fs::path folder = path;
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        folder = fs::canonical(path, error);
        if (error) return reason(error.message());
    }
    const fs::file_status status = fs::status(folder, error);
    if (fs::exists(status) && !fs::is_directory(status))
        return reason(fmt::format("it is {0}, not a folder; it was left as it is", KindOf(status.type())));
    if (fs::exists(status)) {
        if (auto foreign = ForeignEntry(folder, files)) return reason(*foreign);
    } else if (folder.has_parent_path()) {
        fs::create_directories(folder.parent_path(), error);
        if (error) return reason(error.message());
    }
    RemoveLeftoverTemporaries(folder);

    const fs::path staging = TemporaryPathFor(folder);
    fs::remove_all(staging, error);
    fs::create_directory(staging, error);
    if (error) return reason(error.message());
    for (const FolderFile& file : files) {
        if (const int failure = WriteAll(staging / file.name, file.contents); failure != 0) {
            fs::remove_all(staging, error);
            return fmt::format("cannot write {0}: {1}; the folder was left as it was", (folder / file.name).string(),
                               std::strerror(failure));
        }
    }
    if (auto failure = Replace(staging, folder)) {
        fs::remove_all(staging, error);
        return reason(*failure);
    }
    return std::nullopt;
}

}  // namespace platform
