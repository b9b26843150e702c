// The shipped HUD on the screens of phones: with the upgrade panel open, every text lies on the
// screen and is drawn at a readable size, from the smallest portrait screen up.
#include "support/ShippedGame.h"

#include "core/events/EventController.h"
#include "platform/render/DrawList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using D_Framework::Events::EventController;
using D_Framework::Events::ObservedEventType;
using platform::Vec2;

// Pixels of the font: smaller is hard to read on a phone.
constexpr int SMALLEST_READABLE_TEXT = 15;

TEST(HudLayoutTest, EveryTextIsOnTheScreenAndReadableFromTheSmallestPortraitScreenUp) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{540, 960}, Size{1080, 1920}, Size{720, 1280}, Size{1080, 2340}}) {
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
