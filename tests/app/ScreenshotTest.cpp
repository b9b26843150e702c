// `--screenshot` on the game's own data: the picture must show the scene, with the saucer where
// the camera sees it; and the window's errors.
#include "support/RunGame.h"
#include "support/TestFolder.h"

#include "app/GameData.h"
#include "game/MainScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/io/PngFile.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;
using platform::Picture;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr const char* SAUCER = "Saucer";
// The game's run and LocateSaucer must play the same number of frames, or the saucer would be
// looked for where it was at another moment.
constexpr int FRAMES = 3;

// Where the saucer is on a 540x960 screen after `frames` frames, and the colour it is drawn in.
struct SaucerView {
    Vec2 screen{0};
    platform::ColorRGBA color;
};

// Plays the same scene in an engine of its own, so the expected place and colour follow the data
// instead of being written down here. The result holds values, not pointers, because the scene
// goes with the engine on return.
SaucerView LocateSaucer(const fs::path& data, int frames) {
    platform::DataReport report;
    const auto library = game::LoadGameData(data, report);
    // The ASSERT macros return without a value and cannot be used in this function, so failures
    // are recorded with EXPECT_TRUE and ADD_FAILURE.
    EXPECT_TRUE(report.Ok()) << report.ToString();
    platform::Engine engine;
    game::LoadMainScene(*library, engine.GetScene());
    for (int i = 0; i < frames; ++i) engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    const platform::GameObject* saucer = engine.GetScene().FindObject(SAUCER);
    const platform::Camera* camera = platform::Camera::Main();
    if (!saucer || !camera) {
        ADD_FAILURE() << "no " << SAUCER << " or no camera in " << data;
        return {};
    }
    const auto* mesh = saucer->GetComponentInChildren<platform::MeshRenderer>();
    // The test uses x and y unchanged as the picture's column and row, so the camera's screen
    // point and the picture must count from the same corner.
    const Vec3 screen = camera->WorldToScreenPoint(saucer->GetTransform().Position());
    return {{screen.x, screen.y}, mesh ? mesh->materials.at(0).color : platform::ColorRGBA{}};
}

// Light and shade scale a colour; its hue (the shares of red, green and blue) stays.
bool SameHue(const std::uint8_t* pixel, platform::ColorRGBA color) {
    const float sum = static_cast<float>(pixel[0] + pixel[1] + pixel[2]);
    const float expected = color.r + color.g + color.b;
    // Near black, rounding distorts the shares: at a sum of 29 one step of a channel moves its
    // share by 0.034, over half the tolerance. The test also keeps the divisions below from
    // dividing by zero.
    if (sum < 30 || expected <= 0) return false;
    // For a colour of (0.4, 0.8, 0.4) the shares are 0.25, 0.5 and 0.25. A pixel (60, 120, 60) has
    // the same shares and matches; a grey (80, 80, 80) has 0.33 each, 0.08 off in red, and does
    // not.
    return std::abs(pixel[0] / sum - color.r / expected) < 0.06f &&
           std::abs(pixel[1] / sum - color.g / expected) < 0.06f &&
           std::abs(pixel[2] / sum - color.b / expected) < 0.06f;
}

class ScreenshotTest : public testing::Test {
protected:
    // Without DISPLAY, as on a build machine.
    GameRun Shoot(const fs::path& data, std::vector<std::string> extra = {}) const {
        std::vector<std::string> arguments{"--screenshot", Shot().string(), "--frames", std::to_string(FRAMES),
                                           "--data",       data.string(),   "--prefs",  (folder / "prefs").string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        // This changes the environment of the whole test process, so it has to come before
        // RunGame, and it stays in force afterwards.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        return RunGame(arguments);
    }
    fs::path Shot() const { return folder / "shot.png"; }

    TestFolder folder;
};

const fs::path SCENE_DATA = fs::path(HERDLIFT_SOURCE_DIR) / "data";

TEST_F(ScreenshotTest, ShowsTheSceneWithTheSaucerWhereTheCameraSeesIt) {
    const GameRun run = Shoot(SCENE_DATA);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto read = platform::ReadPng(Shot());
    // ReadPng gives either a picture or an error text. The message after << is evaluated on
    // failure alone, when the text is what the variant holds.
    ASSERT_TRUE(std::holds_alternative<Picture>(read)) << std::get<std::string>(read);
    const Picture& picture = std::get<Picture>(read);
    // LocateSaucer's point is meant for a 540x960 screen, so the size is settled before any pixel
    // is looked up.
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);

    std::set<std::uint32_t> colours;
    for (int y = 0; y < picture.height; y += 4)
        for (int x = 0; x < picture.width; x += 4) {
            const std::uint8_t* p = picture.At(x, y);
            // The top five bits of each channel form the key, so slight shading does not count as
            // many colours: (200, 100, 50) becomes 25, 12 and 6, packed as 25990.
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    EXPECT_GT(colours.size(), 30u) << "a blank or flat picture";

    // Around the saucer's projected position a good share of pixels has its hull's colour (the
    // glowing dome covers its middle); a corner far from it has none of it.
    const SaucerView saucer = LocateSaucer(SCENE_DATA, FRAMES);
    constexpr int RADIUS = 36;
    // The share of a square of 73 by 73 pixels, 5329 in all, that has the saucer's hue. Pixels
    // beyond the picture's edge are not read but still count in the total, so a square cut by the
    // edge gets a lower share.
    const auto share = [&](Vec2 centre) {
        int matching = 0;
        for (int dy = -RADIUS; dy <= RADIUS; ++dy)
            for (int dx = -RADIUS; dx <= RADIUS; ++dx) {
                const int x = static_cast<int>(centre.x) + dx;
                const int y = static_cast<int>(centre.y) + dy;
                if (x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
                    SameHue(picture.At(x, y), saucer.color))
                    ++matching;
            }
        return static_cast<float>(matching) / static_cast<float>((2 * RADIUS + 1) * (2 * RADIUS + 1));
    };
    // More than 0.15 of 5329 means at least 800 matching pixels.
    EXPECT_GT(share(saucer.screen), 0.15f)
        << "the saucer's colour is not around " << saucer.screen.x << "," << saucer.screen.y;
    // The counter-check: at most 53 pixels may match here, so a hue found all over the picture
    // cannot pass for the saucer.
    EXPECT_LT(share({RADIUS, picture.height - RADIUS}), 0.01f);
}

TEST_F(ScreenshotTest, TakesTheWindowSizeAndAnInputScript) {
    const fs::path script = folder / "input.txt";
    // The temporary stream closes at the end of this statement, before the game opens the script.
    // The positions are in the script's 540x960 pixels, not the window's: y = 800 would lie
    // outside a window 400 high. All three events are due within the three frames played.
    std::ofstream(script) << "0 press 270 800\n0.02 move 300 760\n0.04 release\n";
    const GameRun run = Shoot(SCENE_DATA, {"--window", "300x400", "--input", script.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto read = platform::ReadPng(Shot());
    ASSERT_TRUE(std::holds_alternative<Picture>(read));
    EXPECT_EQ(std::get<Picture>(read).width, 300);
    EXPECT_EQ(std::get<Picture>(read).height, 400);
}

TEST_F(ScreenshotTest, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const GameRun run = RunGame({"--screenshot", (folder / "missing" / "shot.png").string(), "--data",
                                 SCENE_DATA.string(), "--prefs", (folder / "prefs").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("no screenshot: cannot write " + (folder / "missing" / "shot.png").string()), std::string::npos)
        << run.output;
}

// On a full disk the picture cannot be written: an earlier one stays as it was.
TEST_F(ScreenshotTest, AScreenshotThatCannotBeWrittenLeavesTheEarlierOne) {
    const fs::path shot = folder / "shot.png";
    // Plain text instead of a PNG, so what is read back at the end can only be this earlier
    // content.
    std::ofstream(shot) << "an earlier picture";
    const GameRun run = RunGame({"--screenshot", shot.string(), "--data", SCENE_DATA.string(), "--prefs",
                                 (folder / "prefs").string()},
                                Disk::Full);
    EXPECT_EQ(run.exitCode, 1);
    // "File too large" is the system's text for EFBIG, a write past the file size limit; a disk
    // that is really full would report "No space left on device".
    EXPECT_NE(run.output.find("no screenshot: cannot write " + shot.string() + ": File too large"), std::string::npos)
        << run.output;
    std::ifstream in(shot);
    // Truncating the old file before the failed write would already lose this text, so the new
    // picture must not be written straight over it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "an earlier picture");
}

TEST_F(ScreenshotTest, WindowWithoutADisplaySaysSoAndSuggestsHeadless) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // With neither --headless nor --screenshot the run needs a real window. Both variables are
    // cleared, since either could lead to a display.
    const GameRun run = RunGame({"--frames", "1", "--prefs", (folder / "prefs").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("No display could be opened"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos);
}

TEST_F(ScreenshotTest, BadWindowSizesAreBadArguments) {
    // In turn: no separator, a zero width, no height, no numbers, a third number, and a width
    // beyond the accepted range. Exit code 2 sets bad arguments apart from the 1 of a run that
    // failed.
    for (const char* size : {"540", "0x960", "540x", "axb", "540x960x2", "9000x100"}) {
        const GameRun run = RunGame({"--window", size});
        EXPECT_EQ(run.exitCode, 2) << size << "\n" << run.output;
    }
}

}  // namespace
