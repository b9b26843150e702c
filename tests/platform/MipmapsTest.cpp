// A texture's smaller levels: their sizes down to one texel, how each texel rounds, and that the
// software driver (Mesa's, offscreen) would have made the same levels itself, so pictures drawn
// with ours are the pictures drawn with its own.
#include "platform/app/GlWindow.h"
#include "platform/render/Mipmaps.h"
#include "platform/render/ProceduralTexture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

using namespace platform;

namespace {

TextureImage Grey(int width, int height, std::vector<std::uint8_t> values) {
    TextureImage image{width, height, {}};
    for (const std::uint8_t value : values) image.rgba.insert(image.rgba.end(), {value, value, value, 255});
    return image;
}

TEST(MipmapsTest, HalveEachSideDownToOneTexel) {
    const struct {
        int width, height;
        std::vector<std::pair<int, int>> levels;
    } cases[] = {
        {64, 64, {{32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {1, 1, {}},
    };
    for (const auto& test : cases) {
        const auto levels = BuildMipmaps(Grey(
            test.width, test.height, std::vector<std::uint8_t>(static_cast<std::size_t>(test.width * test.height), 7)));
        ASSERT_EQ(levels.size(), test.levels.size()) << test.width << "x" << test.height;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(std::pair(levels[i].width, levels[i].height), test.levels[i]) << "level " << i + 1;
            EXPECT_EQ(levels[i].rgba, Grey(test.levels[i].first, test.levels[i].second,
                                           std::vector<std::uint8_t>(levels[i].rgba.size() / 4, 7))
                                          .rgba);
        }
    }
}

// Rows are stored bottom up: the first pair is the lower row.
TEST(MipmapsTest, EachRowsPairIsAveragedFirstAndEveryAverageRoundsHalfUp) {
    const struct {
        std::vector<std::uint8_t> texels;  // 2x2
        std::uint8_t expected;
    } cases[] = {
        {{10, 20, 30, 40}, 25},
        {{0, 1, 0, 0}, 1},  // 0.25 overall, but the lower pair rounds up to 1 and 0.5 rounds up again
        {{0, 1, 0, 1}, 1},  // two halves
        {{254, 255, 255, 255}, 255},
        {{0, 0, 0, 0}, 0},
    };
    for (const auto& test : cases) {
        const auto levels = BuildMipmaps(Grey(2, 2, test.texels));
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_EQ(levels[0].rgba[0], test.expected) << int(test.texels[0]) << " " << int(test.texels[1]) << " "
                                                    << int(test.texels[2]) << " " << int(test.texels[3]);
        EXPECT_EQ(levels[0].rgba[3], 255);
    }
}

TEST(MipmapsTest, EveryTextureHasTheLevelsTheSoftwareDriverWouldMake) {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's own mipmaps compile a shader with LLVM, after which LeakSanitizer's tracer crashes in
    // the test runner (not in a plain run). The release suites compare with the driver; the two
    // tests above hold our levels under the sanitizers.
    GTEST_SKIP() << "the driver's comparison runs in the release suites";
#endif
    const GlWindow window(GlWindow::Kind::Offscreen, {16, 16}, "test");
    for (std::size_t index = 1; index < TEXTURE_NAMES.size(); ++index) {
        const auto image = BuildTexture(TEXTURE_NAMES[index]);
        ASSERT_TRUE(image) << TEXTURE_NAMES[index];
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image->rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        const auto levels = BuildMipmaps(*image);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            std::vector<std::uint8_t> driver(levels[i].rgba.size());
            glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA, GL_UNSIGNED_BYTE, driver.data());
            EXPECT_EQ(levels[i].rgba, driver) << TEXTURE_NAMES[index] << " level " << i + 1;
        }
        glDeleteTextures(1, &texture);
    }
}

}  // namespace
