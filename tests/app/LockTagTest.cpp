// An animal the beam is too weak for says so: over it, while the beam covers it, a lock and the
// beam's level it needs, as the drawn frame shows it; and nothing of a grab begins.
#include "support/ShippedGame.h"

#include "game/GrabbableObjectType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawList.h"
#include "saucer/Saucer.h"
#include "saucer/SaucerRay.h"
#include "world/GrabbableObject.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// The drawn texts that read `text`, at a size that can be seen.
int DrawnTexts(platform::Engine& engine, std::string_view text) {
    platform::DrawList list;
    engine.BuildDrawList(list);
    int count = 0;
    for (const platform::CanvasItem& item : list.canvas)
        if (item.kind == platform::CanvasItem::Kind::Text && item.text.text == text && item.PixelScale().x > 0 &&
            item.color.a > 0)
            ++count;
    return count;
}

TEST(LockTagTest, ADogUnderABeamTooWeakShowsALockWithTheLevelItNeeds) {
    // The third farm on a first run: its dogs need the beam's first upgrade, the card's "LVL 2".
    ShippedGame game(platform::Random::DEFAULT_SEED, game::MAIN_SCENE_FILE,
                     [](platform::Engine& engine) { game::StoreLevelIndex(engine, 4); });
    const platform::InputScript touch = ShippedGame::Script("0.02 press 270 780\n");
    game.Play(2, &touch);
    platform::Scene& scene = game.GetEngine().GetScene();
    game::GrabbableObject* dog = nullptr;
    for (const auto& object : scene.Objects())
        if (auto* animal = object->GetComponent<game::GrabbableObject>();
            animal && animal->grabbableObjectType == game::GrabbableObjectType::Dog)
            dog = animal;
    ASSERT_NE(dog, nullptr);
    auto* saucer = scene.FindComponent<game::Saucer>();
    auto* ray = scene.FindComponent<game::SaucerRay>();
    ASSERT_NE(saucer, nullptr);
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(DrawnTexts(game.GetEngine(), "LVL 2"), 0) << "no tag before the beam comes";

    platform::Transform& flying = saucer->GetTransform();
    for (int frame = 0; frame < 90; ++frame) {
        const platform::Vec3 over = dog->GetTransform().Position();
        flying.SetPosition({over.x, flying.Position().y, over.z});
        game.Play(1);
    }
    EXPECT_EQ(DrawnTexts(game.GetEngine(), "LVL 2"), 1) << "one lock, over the dog";
    EXPECT_EQ(dog->Phase(), game::GrabPhase::Free) << "no grab begins";
    EXPECT_EQ(ray->GrabbedObjectCount(), 0);

    // Away from the herd, into the far corner by the start: the tag goes with the beam.
    const platform::Vec3 corner = dog->GetTransform().Parent()->Position() + platform::Vec3{-8.5f, 0, -8.5f};
    for (int frame = 0; frame < 30; ++frame) {
        flying.SetPosition({corner.x, flying.Position().y, corner.z});
        game.Play(1);
    }
    EXPECT_EQ(DrawnTexts(game.GetEngine(), "LVL 2"), 0);
}

}  // namespace
