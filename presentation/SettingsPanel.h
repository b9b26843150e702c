// SettingsPanel: the gear button in the HUD's top corner and the panel it opens, with the Sound,
// Music and Vibration switches and a Resume button. While the panel is open the game is paused
// (platform/core/Pause.h): its clock, physics, updates, tweens and routines stand still, the
// window keeps drawing and the panel answers taps. Escape opens and closes it. Each switch is
// saved at once (GameSettings.h) and shown on its button ("Sound: On").
//
// The panel's root is shown by its scale (1 open, 0 closed); a backdrop under the buttons takes
// the presses meant for the game, so the joystick does not come up behind the open panel.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "presentation/GameSettings.h"

#include <string_view>

namespace game {

class SettingsPanel final : public platform::Component {
public:
    platform::Ref<platform::Button> gearButton;
    platform::Ref<platform::Transform> panel;
    platform::Ref<platform::Button> soundButton;
    platform::Ref<platform::TextLabel> soundText;
    platform::Ref<platform::Button> musicButton;
    platform::Ref<platform::TextLabel> musicText;
    platform::Ref<platform::Button> vibrationButton;
    platform::Ref<platform::TextLabel> vibrationText;
    platform::Ref<platform::Button> resumeButton;

    template <class V>
    static void Fields(V& v, SettingsPanel& c) {
        v("gearButton", c.gearButton);
        v("panel", c.panel);
        v("soundButton", c.soundButton);
        v("soundText", c.soundText);
        v("musicButton", c.musicButton);
        v("musicText", c.musicText);
        v("vibrationButton", c.vibrationButton);
        v("vibrationText", c.vibrationText);
        v("resumeButton", c.resumeButton);
    }
    void CheckData(platform::DataIssues& issues) const;

    bool IsOpen() const { return open_; }
    void Open();
    void Close();
    const GameSettings& Settings() const { return settings_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnKeyDown(std::string_view key);
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();
    void Changed();
    void Show();

    GameSettings settings_;
    bool open_ = false;
};

}  // namespace game
