/*
 * Runs the linked GoogleTest tests with console logging switched off beforehand.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    platform::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
