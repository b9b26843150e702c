// The shipped HUD on the screens of phones: with the upgrade panel open, every text lies on the
// screen and is drawn at a readable size, from the smallest portrait screen up; with it closed,
// the HUD leaves the farm in view.
#include "support/ShippedGame.h"

#include "core/events/EventController.h"
#include "platform/render/DrawList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using D_Framework::Events::EventController;
using D_Framework::Events::ObservedEventType;
using platform::Vec2;

// Pixels of the font: smaller is hard to read on a phone.
constexpr int SMALLEST_READABLE_TEXT = 15;

struct Size {
    int width, height;
};
constexpr Size SIZES[] = {{540, 960}, {1080, 1920}, {720, 1280}, {1080, 2340}};

// The share of the screen the canvas items cover (their rectangles, each pixel counted once).
float CoveredShare(const platform::DrawList& list, Size size) {
    std::vector<bool> covered(static_cast<std::size_t>(size.width * size.height));
    for (const platform::CanvasItem& item : list.canvas) {
        const Vec2 a = item.ToPixels(item.rectMin);
        const Vec2 b = item.ToPixels(item.rectMin + item.rectSize);
        const int x0 = std::clamp(static_cast<int>(std::min(a.x, b.x)), 0, size.width);
        const int x1 = std::clamp(static_cast<int>(std::max(a.x, b.x)), 0, size.width);
        const int y0 = std::clamp(static_cast<int>(std::min(a.y, b.y)), 0, size.height);
        const int y1 = std::clamp(static_cast<int>(std::max(a.y, b.y)), 0, size.height);
        for (int y = y0; y < y1; ++y)
            std::fill_n(covered.begin() + y * size.width + x0, x1 - x0, true);
    }
    return static_cast<float>(std::count(covered.begin(), covered.end(), true)) /
           static_cast<float>(covered.size());
}

TEST(HudLayoutTest, CoversAtMostFifteenPercentOfTheScreenOutsideTheUpgradePanel) {
    for (const Size size : SIZES) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ShippedGame game;
        game.GetEngine().SetScreenSize(size.width, size.height);
        game.Play(2);  // the first tutorial level: its text and hand show as well
        platform::DrawList list;
        game.GetEngine().BuildDrawList(list);
        const float share = CoveredShare(list, size);
        EXPECT_LE(share, 0.15f);
        EXPECT_GT(share, 0.01f) << "the HUD is drawn";
    }
}

TEST(HudLayoutTest, EveryTextIsOnTheScreenAndReadableFromTheSmallestPortraitScreenUp) {
    for (const Size size : SIZES) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ShippedGame game;
        game.GetEngine().SetScreenSize(size.width, size.height);
        game.Play(2);
        EventController::TriggerEvent(ObservedEventType::UpgradeAreaToggled, true);
        platform::DrawList list;
        game.GetEngine().BuildDrawList(list);

        int texts = 0;
        for (const platform::CanvasItem& item : list.canvas) {
            if (item.kind != platform::CanvasItem::Kind::Text) continue;
            ++texts;
            const std::string text(item.text.text);
            EXPECT_GE(item.text.pixelSize, SMALLEST_READABLE_TEXT * size.width / 540) << text;
            const Vec2 low = item.ToPixels(item.rectMin);
            const Vec2 high = item.ToPixels(item.rectMin + item.rectSize);
            EXPECT_GE(low.x, 0) << text;
            EXPECT_GE(low.y, 0) << text;
            EXPECT_LE(high.x, static_cast<float>(size.width)) << text;
            EXPECT_LE(high.y, static_cast<float>(size.height)) << text;
        }
        // The level bar and its badges, the progress, the gold, three stats, the panel's title
        // and four buttons of three texts each.
        EXPECT_GE(texts, 21);
    }
}

}  // namespace
