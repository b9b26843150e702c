// A folder of the fuzz target's own for the files it writes, in memory where the machine has
// /dev/shm (the store syncs every write, which a disk makes slow). Removed when the target exits,
// or by the next target when the fuzzer ends past the exit handlers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzz {

const std::filesystem::path& ScratchFolder();

// Replaces the file with the bytes.
void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
