#include "platform/app/SdlRumble.h"
#include "platform/haptics/Haptics.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CountingBackend final : public platform::HapticsBackend {
public:
    explicit CountingBackend(int& pulses) : pulses_(pulses) {}
    void ImpactMedium(bool /*vibrationFallback*/) override { ++pulses_; }

private:
    int& pulses_;
};

TEST(HapticsTest, CountsEveryPulseAndPassesItToTheInstalledBackendOnly) {
    platform::Haptics haptics;
    haptics.ImpactMedium(false);  // the quiet default

    int reached = 0;
    haptics.SetBackend(std::make_unique<CountingBackend>(reached));
    haptics.ImpactMedium(false);
    haptics.ImpactMedium(true);
    haptics.SetBackend(nullptr);
    haptics.ImpactMedium(false);

    EXPECT_EQ(haptics.PulseCount(), 4);
    EXPECT_EQ(reached, 2);
}

// Headless there is no controller (and maybe no SDL device support at all): a pulse is quiet.
TEST(HapticsTest, ControllerRumbleWithoutAControllerDoesNothing) {
    platform::Haptics haptics;
    haptics.SetBackend(platform::CreateSdlRumble());
    haptics.ImpactMedium(false);
    haptics.ImpactMedium(false);
    haptics.SetBackend(nullptr);  // shuts the controller support down again
    EXPECT_EQ(haptics.PulseCount(), 2);
}

}  // namespace
