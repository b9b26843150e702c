// Device nodes of a test's own, in its folder, for the cases a device is given as a file: made
// with the system's numbers for the null and the full device, so they act as those do, while a
// writer that wrongly replaced or renamed what it found would harm nothing outside the test.
// Making one needs root (as the tests run here); false when it cannot be made.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>

enum class Device { Null, Full };

inline bool MakeDevice(const std::filesystem::path& path, Device device) {
    return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, device == Device::Null ? 3 : 7)) == 0;
}
