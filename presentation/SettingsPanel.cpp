/*
 * Button clicks and the Escape key change two pieces of state, the settings and whether the panel
 * is open, and Show redraws both from scratch. Open and Close change the flag and the game's pause
 * together. Each switch flips its own value and then goes through Changed, which saves the
 * settings, applies them to the audio and redraws. Listeners last from OnEnable to OnDisable.
 */
#include "presentation/SettingsPanel.h"

#include "platform/audio/Audio.h"
#include "platform/core/Pause.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/io/PreferencesStore.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace game {
namespace {

// Letter case does not matter: "Escape" and "ESCAPE" both match. The sizes are compared first
// because std::equal reads as many characters from ESCAPE as the key has, so a longer key would
// run past its end.
bool IsEscape(std::string_view key) {
    constexpr std::string_view ESCAPE = "escape";
    return key.size() == ESCAPE.size() && std::equal(key.begin(), key.end(), ESCAPE.begin(), [](char a, char b) {
               // std::tolower is undefined for negative values other than EOF, hence the cast.
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

void ShowSwitch(const platform::Ref<platform::TextLabel>& label, std::string_view name, bool on) {
    if (platform::TextLabel* text = label.Get()) text->SetText(std::string(name) + (on ? ": On" : ": Off"));
}

}  // namespace

// The three switch texts are not demanded here: ShowSwitch passes over a label that is not there.
void SettingsPanel::CheckData(platform::DataIssues& issues) const {
    if (!gearButton) issues.Error("gearButton", "the button that opens the panel is missing");
    if (!panel) issues.Error("panel", "the panel the gear opens is missing");
    if (!soundButton) issues.Error("soundButton", "the Sound switch is missing");
    if (!musicButton) issues.Error("musicButton", "the Music switch is missing");
    if (!vibrationButton) issues.Error("vibrationButton", "the Vibration switch is missing");
    if (!resumeButton) issues.Error("resumeButton", "the Resume button is missing");
}

void SettingsPanel::Awake() {
    // The settings are loaded before the first Show, so the labels start with the saved values. As
    // open_ is still false, that Show also hides the panel.
    settings_ = GameSettings::Load(GetScene().Service<platform::PreferencesStore>());
    Show();
}

void SettingsPanel::OnEnable() {
    GetScene().Service<platform::Input>().OnKeyDown.Add({this, &SettingsPanel::OnKeyDown});
    if (gearButton) gearButton->OnClick.Add({this, &SettingsPanel::Open});
    if (resumeButton) resumeButton->OnClick.Add({this, &SettingsPanel::Close});
    if (soundButton) soundButton->OnClick.Add({this, &SettingsPanel::ToggleSound});
    if (musicButton) musicButton->OnClick.Add({this, &SettingsPanel::ToggleMusic});
    if (vibrationButton) vibrationButton->OnClick.Add({this, &SettingsPanel::ToggleVibration});
}

void SettingsPanel::OnDisable() {
    GetScene().Service<platform::Input>().OnKeyDown.Remove({this, &SettingsPanel::OnKeyDown});
    if (gearButton) gearButton->OnClick.Remove({this, &SettingsPanel::Open});
    if (resumeButton) resumeButton->OnClick.Remove({this, &SettingsPanel::Close});
    if (soundButton) soundButton->OnClick.Remove({this, &SettingsPanel::ToggleSound});
    if (musicButton) musicButton->OnClick.Remove({this, &SettingsPanel::ToggleMusic});
    if (vibrationButton) vibrationButton->OnClick.Remove({this, &SettingsPanel::ToggleVibration});
    Close();  // a panel that goes away takes its pause with it
}

void SettingsPanel::Open() {
    open_ = true;
    GetScene().Service<platform::Pause>().Set(true);
    Show();
}

// Also runs on a panel that is already shut, by way of OnDisable, and then still sets the pause to
// false.
void SettingsPanel::Close() {
    open_ = false;
    GetScene().Service<platform::Pause>().Set(false);
    Show();
}

void SettingsPanel::OnKeyDown(std::string_view key) {
    if (!IsEscape(key)) return;
    if (open_) Close();
    else Open();
}

void SettingsPanel::ToggleSound() {
    settings_.sound = !settings_.sound;
    Changed();
}

void SettingsPanel::ToggleMusic() {
    settings_.music = !settings_.music;
    Changed();
}

void SettingsPanel::ToggleVibration() {
    settings_.vibration = !settings_.vibration;
    Changed();
}

void SettingsPanel::Changed() {
    settings_.Save(GetScene().Service<platform::PreferencesStore>());
    settings_.ApplyTo(GetScene().Service<platform::Audio>());
    Show();
}

// Reads only open_ and settings_, so a caller changes those first.
void SettingsPanel::Show() {
    if (platform::Transform* root = panel.Get()) root->SetLocalScale(platform::Vec3{open_ ? 1.0f : 0.0f});
    ShowSwitch(soundText, "Sound", settings_.sound);
    ShowSwitch(musicText, "Music", settings_.music);
    ShowSwitch(vibrationText, "Vibration", settings_.vibration);
}

REGISTER_COMPONENT(SettingsPanel);

}  // namespace game
