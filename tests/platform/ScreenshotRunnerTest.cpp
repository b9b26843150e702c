// The screenshot runner lends the engine its renderer for the run only, however the run ends.
#include "support/EngineTest.h"
#include "support/TestFolder.h"

#include "platform/app/ScreenshotRunner.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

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

}  // namespace
