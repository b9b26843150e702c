// GameSounds: what the game sounds like, one scene-data sound for every moment a player expects to
// hear (data/sounds/), and the music: the farms' loop and a lighter one on the tutorials. It loads
// them into the audio once (each is synthesized then, named after its file: "sounds/coin.json"
// is "coin"), applies the saved settings, listens to the event bus for the level's news and is
// called by the gameplay code for the rest. Pitches rise through a run of the same moment: the
// charge of a grab, the animals of one sale, the coins of a streak.
#pragma once

#include "core/Singleton.h"
#include "core/events/EventController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/MusicLoop.h"
#include "platform/audio/SoundEffect.h"
#include "platform/core/Fields.h"

#include <array>
#include <cstdint>

namespace game {

class SaucerRay;

class GameSounds final : public D_Framework::Singleton<GameSounds> {
public:
    platform::AssetRef<platform::SoundEffect> grabCharge;  // each step of a grab's charge
    platform::AssetRef<platform::SoundEffect> lift;        // the animal leaves the ground
    platform::AssetRef<platform::SoundEffect> stow;        // ... and arrives in the saucer
    platform::AssetRef<platform::SoundEffect> cargoFull;
    platform::AssetRef<platform::SoundEffect> recycle;     // each animal of a sale lands
    platform::AssetRef<platform::SoundEffect> coin;        // each cash block collected
    platform::AssetRef<platform::SoundEffect> purchase;
    platform::AssetRef<platform::SoundEffect> refuse;      // a tap on an upgrade that cannot be bought
    platform::AssetRef<platform::SoundEffect> areaFill;    // the saucer enters an area that fills
    platform::AssetRef<platform::SoundEffect> levelWon;
    platform::AssetRef<platform::SoundEffect> levelJump;   // on to the next level
    platform::AssetRef<platform::SoundEffect> tap;         // a button
    platform::AssetRef<platform::MusicLoop> farmMusic;
    platform::AssetRef<platform::MusicLoop> tutorialMusic;
    float coinStreakSeconds = 0.6f;  // coins closer together than this make one rising streak

    template <class V>
    static void Fields(V& v, GameSounds& c) {
        v("grabCharge", c.grabCharge);
        v("lift", c.lift);
        v("stow", c.stow);
        v("cargoFull", c.cargoFull);
        v("recycle", c.recycle);
        v("coin", c.coin);
        v("purchase", c.purchase);
        v("refuse", c.refuse);
        v("areaFill", c.areaFill);
        v("levelWon", c.levelWon);
        v("levelJump", c.levelJump);
        v("tap", c.tap);
        v("farmMusic", c.farmMusic);
        v("tutorialMusic", c.tutorialMusic);
        v("coinStreakSeconds", c.coinStreakSeconds);
    }
    void CheckData(platform::DataIssues& issues) const;

    // A grab's charge reached `step` (1 and up) of its steps: a click, higher at every step.
    void GrabCharged(std::int32_t step);
    void AnimalRecycled();
    void CoinCollected();
    void Purchased();
    void Refused();
    void Tapped();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum Cue { GrabCharge, Lift, Stow, CargoFull, Recycle, Coin, Purchase, Refuse, AreaFill, LevelWon, LevelJump, Tap, CUE_COUNT };

    void Play(Cue cue, float pitch = 1);
    void OnLevelInitialized(const D_Framework::Events::EventPayload& payload);
    void OnLevelWon(const D_Framework::Events::EventPayload& payload);
    void OnGrabbedItemCountChanged(const D_Framework::Events::EventPayload& payload);
    void OnFillAreaEntered(const D_Framework::Events::EventPayload& payload);
    void OnSellFinished(const D_Framework::Events::EventPayload& payload);
    void OnItemGrabbed();

    platform::Audio* audio_ = nullptr;
    std::array<platform::Audio::SoundId, CUE_COUNT> cues_{};
    platform::Audio::SoundId farmMusic_ = platform::Audio::NO_SOUND;
    platform::Audio::SoundId tutorialMusic_ = platform::Audio::NO_SOUND;
    platform::Ref<SaucerRay> ray_;
    std::int32_t levelsStarted_ = 0;
    std::int32_t cargo_ = 0;
    std::int32_t recycledInSale_ = 0;
    std::int32_t coinStreak_ = 0;
    double lastCoinTime_ = -1e9;

    D_Framework::Events::D_EventHandler levelInitializedAction{this, &GameSounds::OnLevelInitialized};
    D_Framework::Events::D_EventHandler levelWonAction{this, &GameSounds::OnLevelWon};
    D_Framework::Events::D_EventHandler grabbedItemCountChangedAction{this, &GameSounds::OnGrabbedItemCountChanged};
    D_Framework::Events::D_EventHandler fillAreaEnteredAction{this, &GameSounds::OnFillAreaEntered};
    D_Framework::Events::D_EventHandler sellFinishedAction{this, &GameSounds::OnSellFinished};
};

}  // namespace game
