/*
 * Puts the process id and the running test's name into a path, then empties and creates that
 * folder on construction and deletes it on destruction.
 */
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <fstream>
#include <string>

TestFolder::TestFolder() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "herdlift-" + std::to_string(getpid()) + "-" +
                       (test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("no-test"));
    std::replace(name.begin(), name.end(), '/', '-');  // parameterised tests name their cases with '/'
    path_ = std::filesystem::temp_directory_path() / name;
    // Process ids get reused, so a killed run may have left a folder of this very name with old
    // files in it.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TestFolder::~TestFolder() {
    std::error_code ignored;  // a test that made a folder read-only must not make this throw
    std::filesystem::remove_all(path_, ignored);
}

void TestFolder::Write(const std::filesystem::path& name, std::string_view text) const {
    // An ofstream creates no missing folders.
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name) << text;
}
