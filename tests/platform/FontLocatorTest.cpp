// The font files the texts are drawn with: one reading of fontconfig's list answers every name.
#include "platform/gl/FontLocator.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(FontLocatorTest, FindsEachFontByItsFileNameAndNothingForAnUnknownOne) {
    platform::FontLocator locator;
    for (const char* name : {"DejaVuSans", "Comfortaa-Bold", "DejaVuSans-Bold", "DejaVuSans"}) {
        const auto found = locator.Locate(name);
        ASSERT_TRUE(found) << name;
        EXPECT_EQ(found->filename(), std::string(name) + ".ttf");
        EXPECT_TRUE(std::filesystem::is_regular_file(*found)) << *found;
    }
    EXPECT_FALSE(locator.Locate("NoSuchFont"));
    EXPECT_FALSE(locator.Locate(""));
}

}  // namespace
