// Autoplay (--autoplay): a bot that plays the game through the pointer alone, as a finger would.
// Before each frame it looks at the scene as the last frame left it (the saucer and its cargo,
// the current level's animals, cash and areas, the upgrade panel) and hands the input the press,
// drag or release of the coming frame: it drags the floating joystick and taps buttons, and never
// moves the saucer or changes the game's state itself. So a recording of its run (--record)
// replays without it, and a run is as deterministic as the game under its seed.
//
// What it does, the first that applies:
//   1. sells at the recycler when the cargo is full, when the cargo would win the level, or when
//      nothing the beam can take is left (and stays until the sale is over);
//   2. holds still while an animal in the beam charges;
//   3. collects the cash pile, block by block;
//   4. flies to the upgrade area when the gold covers the cheapest open upgrade and taps its
//      button once the panel is open; while the level holds fewer points than it needs within
//      the beam's reach, it saves for the beam instead;
//   5. takes the next-level area once the level is won;
//   6. hovers over the nearest animal the beam can take (the beam's level reaches its threshold).
// It hovers over an animal or a block only clear of every area: while the saucer touches one the
// beam stays drawn in, so an item lying in an area's reach is taken from beyond its edge.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/engine/Engine.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace game {

class CashBlock;
class GrabbableObject;
class Level;
class MoneyStack;
class Saucer;
class TutorialGrabbableObject;
class UIController;
class UpgradeButton;

class Autoplay {
public:
    // Plays from the level the engine's scene is at.
    explicit Autoplay(platform::Engine& engine);

    // Queues the coming frame's pointer events.
    void BeforeFrame();

    // Levels left through their next-level area since the bot began.
    std::int32_t FinishedLevels() const;

private:
    struct Sight;
    Sight Look();
    void Act(const Sight& sight);
    // The upgrade to buy now, or null.
    static const UpgradeButton* ChosenUpgrade(const Sight& sight);

    // Flies the saucer towards a point of the ground; `arrived` is how near counts as there,
    // where the stick is let go.
    void FlyTo(const Sight& sight, platform::Vec2 groundTarget, float arrived);
    // Flies the saucer over an item (an animal, a cash block) until the beam can take it.
    void FlyOver(const Sight& sight, platform::Vec3 item, float arrived);
    // Whether a ground point lies where the saucer would stand in a shown area.
    bool InAnArea(platform::Vec2 point) const;
    // The ground point moved out of every area it lies in, across the nearer edge.
    platform::Vec2 OutOfAreas(platform::Vec2 point) const;
    // Drags the stick towards a direction of the ground (x, z) at a share of full deflection.
    void Steer(platform::Vec2 groundDirection, float share);
    // Lets go of the stick: the saucer stops.
    void Rest();
    // Presses a screen point now and lets go in the next frame.
    void Tap(platform::Vec2 screenPoint);

    platform::Engine& engine_;
    platform::Ref<Saucer> saucer_;
    platform::Ref<UIController> ui_;
    // What the bot watches in the current level, gathered once a level.
    struct Cast {
        platform::Ref<Level> level;
        std::vector<platform::Ref<GrabbableObject>> animals;
        std::vector<platform::Ref<TutorialGrabbableObject>> crates;
        std::vector<platform::Ref<MoneyStack>> stacks;
        std::vector<platform::Ref<CashBlock>> blocks;  // every block of the pool, gathered once a run
        struct Area {
            platform::Ref<platform::Component> area;
            platform::Ref<platform::BoxCollider> box;  // its trigger, where the saucer stands in it
        };
        Area recycler;
        Area upgrades;
        Area nextLevel;  // shown once the level is won

        void Take(Level& level, const platform::Scene& scene);
    };
    Cast cast_;
    float saucerReach_ = 0;  // the saucer's body's radius around its centre
    // Where the saucer would stand in a shown area: centre and half size on the ground.
    std::vector<std::pair<platform::Vec2, platform::Vec2>> footprints_;
    std::int32_t startLevelIndex_;
    bool held_ = false;                // the stick is pressed
    bool tapHeld_ = false;             // a tap is pressed, to be let go
    std::int32_t framesSinceTap_ = 0;  // up to the interval that lets the panel answer a tap
    platform::Vec2 pointer_{0};        // where the bot's finger is, in screen pixels
    // The gold at which the open panel offered nothing to press: no upgrade trip until it changes.
    std::optional<std::int32_t> nothingToBuyAt_;
};

}  // namespace game
