/*
 * Provides one scratch folder per process and writes raw bytes to files. The first call of
 * ScratchFolder chooses the base, clears folders left by ended processes and creates its own;
 * later calls return the same path.
 */
#include "FuzzScratch.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace fuzz {
namespace {

constexpr const char* PREFIX = "herdlift-fuzz-";

// libFuzzer ends a run with _Exit, past the exit handlers: folders of targets that are no longer
// running are removed by the next one.
void RemoveLeftovers(const std::filesystem::path& base) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(PREFIX)) continue;
        const std::string digits = name.substr(std::string(PREFIX).size());
        // Only names that end in a plain number go on to std::stol, which throws on text without
        // digits.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 sends nothing and only tests whether the process exists. Other errors, such as
        // a process owned by another user, leave the folder alone.
        if (::kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove_all(entry.path(), error);
    }
}

}  // namespace

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
        RemoveLeftovers(base);
        // The process id keeps targets that run side by side in separate folders, and it is what
        // RemoveLeftovers reads back.
        auto made = base / (PREFIX + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return made;
    }();
    return folder;
}

void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
