// The screenshot runner lends the engine its renderer for the run only, however the run ends; its
// offscreen drawing starts on a thread of its own, and what goes wrong there is the run's error.
#include "support/EngineTest.h"
#include "support/TestFolder.h"

#include "platform/app/ScreenshotRunner.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <filesystem>
#include <stdexcept>

namespace {

// Stands for a game fault that ends the run in the middle of a frame.
class FailsInItsFirstUpdate final : public platform::Component {
public:
    void Update() override {
        if (failed) return;
        failed = true;
        throw std::runtime_error("a fault in the game");
    }
    bool failed = false;
};

class ScreenshotRunnerTest : public EngineTest {
protected:
    TestFolder folder;
};

// The renderer and its offscreen context go with the run: a frame after a run the game ended
// must not reach them (the address sanitizer sees it if it does).
TEST_F(ScreenshotRunnerTest, AFaultMidRunLeavesTheEngineWithoutTheRenderer) {
    scene().CreateObject("faulty").AddComponent<FailsInItsFirstUpdate>();
    const platform::ScreenshotSettings settings{folder.Path() / "shot.png", {64, 64}, 3};
    EXPECT_THROW(platform::RunScreenshot(*engine, settings), std::runtime_error);
    const auto framesBefore = time().frameCount;
    RunFrames(3);
    EXPECT_EQ(time().frameCount, framesBefore + 3);
}

// A picture of no pixels: the offscreen start fails on its thread.
TEST_F(ScreenshotRunnerTest, AStartThatFailsOnItsThreadIsTheRunsErrorBeforeStartUpIsOver) {
    bool startUpOver = false;
    const platform::ScreenshotSettings settings{folder.Path() / "shot.png", {0, 16}, 3};
    platform::RunHooks hooks;
    hooks.afterFirstFrame = [&startUpOver] { startUpOver = true; };
    const auto result = platform::RunScreenshot(*engine, settings, hooks);
    EXPECT_NE(result.error.find("the renderer does not start: no offscreen picture of 0x16 pixels"), std::string::npos)
        << result.error;
    EXPECT_FALSE(startUpOver);
    EXPECT_FALSE(std::filesystem::exists(settings.file));
}

// A start nobody takes (the data had an error) is let go where it was made, and the next one
// works as the first would have.
TEST_F(ScreenshotRunnerTest, AnOffscreenStartNeverTakenLeavesTheNextRunItsContext) {
    { const platform::OffscreenStart unused({32, 32}); }
    const platform::ScreenshotSettings settings{folder.Path() / "shot.png", {32, 32}, 1};
    platform::OffscreenStart started(settings.size);
    const auto result = platform::RunScreenshot(*engine, settings, started);
    EXPECT_EQ(result.error, "");
    EXPECT_TRUE(std::filesystem::exists(settings.file));
}

}  // namespace
