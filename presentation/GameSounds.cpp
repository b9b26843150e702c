/*
 * Maps game moments to sounds and picks the music for each level. Awake loads the assets and fills
 * cues_, which Play later indexes by Cue. Moments arrive either as bus events and the ray's
 * OnItemGrabbed, subscribed in OnEnable, or as direct calls such as CoinCollected. Small counters
 * kept between calls raise the pitch of repeated sounds and tell a growing cargo from a shrinking
 * one. Awake has to run before OnEnable, because a null audio_ keeps the component unsubscribed
 * and silent.
 */
#include "presentation/GameSounds.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/io/PreferencesStore.h"
#include "presentation/GameSettings.h"
#include "presentation/TutorialLevelController.h"
#include "saucer/SaucerRay.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <variant>

namespace game {

using D_Framework::Events::EventController;
using D_Framework::Events::EventPayload;
using D_Framework::Events::GrabbedItemCountChangedData;
using D_Framework::Events::LevelInitializedData;
using D_Framework::Events::ObservedEventType;

namespace {

// Rising runs climb by this many semitones a step, and no higher than an octave and a half.
constexpr float GRAB_STEP_SEMITONES = 2;
constexpr float SALE_STEP_SEMITONES = 2;
constexpr float COIN_STEP_SEMITONES = 1;
constexpr float MAX_RISE_SEMITONES = 18;

// Converts steps to a pitch factor, where 12 semitones double the pitch. Three steps of 2
// semitones give 2^(6/12), about 1.41; from nine such steps on, the cap of 18 holds the factor at
// about 2.83. Only the top is capped, so negative steps lower the pitch.
float Rise(std::int32_t steps, float semitonesPerStep) {
    return std::exp2(std::min(static_cast<float>(steps) * semitonesPerStep, MAX_RISE_SEMITONES) / 12.0f);
}

// "sounds/coin.json" -> "coin".
std::string_view SoundName(std::string_view file) {
    // Cuts after the last slash, so nested folders go too; a name without a slash or without the
    // extension keeps that part as it is.
    if (const auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    if (file.ends_with(".json")) file.remove_suffix(5);
    return file;
}

}  // namespace

void GameSounds::CheckData(platform::DataIssues& issues) const {
    struct Named {
        const char* field;
        bool set;
    };
    const Named all[] = {{"grabCharge", grabCharge != nullptr}, {"lift", lift != nullptr},
                         {"stow", stow != nullptr},             {"cargoFull", cargoFull != nullptr},
                         {"recycle", recycle != nullptr},       {"coin", coin != nullptr},
                         {"purchase", purchase != nullptr},     {"refuse", refuse != nullptr},
                         {"areaFill", areaFill != nullptr},     {"levelWon", levelWon != nullptr},
                         {"levelJump", levelJump != nullptr},   {"tap", tap != nullptr},
                         {"farmMusic", farmMusic != nullptr},   {"tutorialMusic", tutorialMusic != nullptr}};
    // Goes through the whole table instead of stopping at the first gap, so one check reports
    // every unset sound.
    for (const Named& named : all)
        if (!named.set) issues.Error(named.field, "no sound is set for this moment");
    if (!(coinStreakSeconds >= 0)) issues.Error("coinStreakSeconds", "a time cannot be negative");
}

void GameSounds::Awake() {
    Singleton::Awake();
    // An instance that is not the registered one leaves here with audio_ still null, which turns
    // its OnEnable, OnDisable and Play into no-ops and prevents doubled sounds.
    if (!IsRegisteredInstance()) return;
    audio_ = &GetScene().Service<platform::Audio>();
    // The order must match the Cue values: cues_ is filled by position here and read by cue in
    // Play. A new cue needs its entry at the same place.
    const platform::AssetRef<platform::SoundEffect>* effects[CUE_COUNT] = {
        &grabCharge, &lift, &stow, &cargoFull, &recycle, &coin, &purchase, &refuse, &areaFill, &levelWon, &levelJump, &tap};
    // An unset effect still takes its slot, as NO_SOUND, so the later cues keep their indices.
    for (std::size_t cue = 0; cue < CUE_COUNT; ++cue)
        cues_[cue] = *effects[cue] ? audio_->Load(SoundName((*effects[cue])->FileName()), *effects[cue])
                                   : platform::Audio::NO_SOUND;
    if (farmMusic) farmMusic_ = audio_->Load(SoundName(farmMusic->FileName()), farmMusic);
    if (tutorialMusic) tutorialMusic_ = audio_->Load(SoundName(tutorialMusic->FileName()), tutorialMusic);
    GameSettings::Load(GetScene().Service<platform::PreferencesStore>()).ApplyTo(*audio_);
}

void GameSounds::OnEnable() {
    // The event handlers rely on this check: OnLevelInitialized uses audio_ without testing it,
    // which holds because nothing is subscribed while it is null.
    if (!audio_) return;
    EventController::AddListener(ObservedEventType::LevelInitialized, levelInitializedAction);
    EventController::AddListener(ObservedEventType::LevelWon, levelWonAction);
    EventController::AddListener(ObservedEventType::GrabbedItemCountChanged, grabbedItemCountChangedAction);
    EventController::AddListener(ObservedEventType::FillAreaEntered, fillAreaEnteredAction);
    EventController::AddListener(ObservedEventType::SellFinished, sellFinishedAction);
    // The ray is remembered so that OnDisable detaches from the same one; it is tested there again
    // because the reference may be empty by then.
    ray_ = GetScene().FindComponent<SaucerRay>(true);
    if (SaucerRay* ray = ray_.Get()) ray->OnItemGrabbed.Add({this, &GameSounds::OnItemGrabbed});
}

void GameSounds::OnDisable() {
    if (!audio_) return;
    EventController::RemoveListener(ObservedEventType::LevelInitialized, levelInitializedAction);
    EventController::RemoveListener(ObservedEventType::LevelWon, levelWonAction);
    EventController::RemoveListener(ObservedEventType::GrabbedItemCountChanged, grabbedItemCountChangedAction);
    EventController::RemoveListener(ObservedEventType::FillAreaEntered, fillAreaEnteredAction);
    EventController::RemoveListener(ObservedEventType::SellFinished, sellFinishedAction);
    if (SaucerRay* ray = ray_.Get()) ray->OnItemGrabbed.Remove({this, &GameSounds::OnItemGrabbed});
}

void GameSounds::OnDestroy() {
    // Only the registered instance stops the music, so the end of a duplicate does not cut off
    // what is playing.
    if (audio_ && IsRegisteredInstance()) audio_->PlayMusic(platform::Audio::NO_SOUND);
    Singleton::OnDestroy();
}

void GameSounds::Play(Cue cue, float pitch) {
    if (audio_) audio_->Play(cues_[cue], 1, pitch, GetScene().GetTime().time);
}

// Steps count from 1, so the first charge plays at its natural pitch and the fourth is 6 semitones
// higher.
void GameSounds::GrabCharged(std::int32_t step) { Play(GrabCharge, Rise(step - 1, GRAB_STEP_SEMITONES)); }

// The count is raised after use: the first animal of a sale sounds unraised, the second 2
// semitones up, until OnSellFinished sets it back to 0.
void GameSounds::AnimalRecycled() { Play(Recycle, Rise(recycledInSale_++, SALE_STEP_SEMITONES)); }

void GameSounds::CoinCollected() {
    const double now = GetScene().GetTime().time;
    // The window runs from the previous coin, not from the start of the streak. With a window of
    // 0.5, coins at 1.0, 1.4 and 1.8 can form one streak of rising pitch, while a next one at 2.5
    // starts again at 0.
    coinStreak_ = now - lastCoinTime_ <= static_cast<double>(coinStreakSeconds) ? coinStreak_ + 1 : 0;
    lastCoinTime_ = now;
    Play(Coin, Rise(coinStreak_, COIN_STEP_SEMITONES));
}

void GameSounds::Purchased() { Play(Purchase); }
void GameSounds::Refused() { Play(Refuse); }
void GameSounds::Tapped() { Play(Tap); }

void GameSounds::OnLevelInitialized(const EventPayload& payload) {
    // std::get throws if the payload holds another type, so this handler must stay bound to
    // LevelInitialized alone.
    const auto& level = std::get<LevelInitializedData>(payload);
    const platform::Transform* root = level.levelTransform.Get();
    // The tutorial is recognised by a component on the level's root object; a level event without
    // a root gets the farm music.
    const bool tutorial = root && root->GetGameObject().GetComponent<TutorialLevelController>();
    audio_->PlayMusic(tutorial ? tutorialMusic_ : farmMusic_);
    // The count is tested before it rises, so the first level starts without the jump sound and
    // each later one plays it.
    if (levelsStarted_++ > 0) Play(LevelJump);
}

void GameSounds::OnLevelWon(const EventPayload& /*payload*/) { Play(LevelWon); }

void GameSounds::OnGrabbedItemCountChanged(const EventPayload& payload) {
    const auto& cargo = std::get<GrabbedItemCountChangedData>(payload);
    // Only a rise is heard; a drop or an unchanged count just updates cargo_. Going from 4 to 5
    // with a maximum of 5 plays both Lift and CargoFull.
    if (cargo.grabbedObjectCount > cargo_) {
        Play(Lift);
        if (cargo.grabbedObjectCount >= cargo.grabbedObjectMaxCount) Play(CargoFull);
    }
    cargo_ = cargo.grabbedObjectCount;
}

void GameSounds::OnFillAreaEntered(const EventPayload& /*payload*/) { Play(AreaFill); }

// Ends the rising run of AnimalRecycled, so the next sale starts from the natural pitch again.
void GameSounds::OnSellFinished(const EventPayload& /*payload*/) { recycledInSale_ = 0; }

void GameSounds::OnItemGrabbed() { Play(Stow); }

REGISTER_COMPONENT(GameSounds);

}  // namespace game
