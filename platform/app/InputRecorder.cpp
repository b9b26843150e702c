#include "platform/app/InputRecorder.h"

#include "platform/app/InputScript.h"
#include "platform/core/Log.h"
#include "platform/io/WholeFile.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

InputRecorder::InputRecorder(Engine& engine) : engine_(engine), startTime_(engine.GetTime().unscaledTime) {
    text_ = "# Recorded by herdlift: replay with --input on the same start (data, preferences, seed).\n";
    engine_.GetInput().SetDeliveryObserver(
        [this](const InputEvent& event, double frameTime) { Record(event, frameTime); });
}

InputRecorder::~InputRecorder() { engine_.GetInput().SetDeliveryObserver({}); }

std::optional<std::string> InputRecorder::Write(const std::filesystem::path& path) const {
    return WriteWholeFile(path, text_);
}

void InputRecorder::Record(const InputEvent& event, double frameTime) {
    InputEvent line = event;
    line.time = std::max(frameTime - startTime_, 0.0);
    if (event.kind == InputEvent::Kind::Press || event.kind == InputEvent::Kind::Move) {
        // A mouse dragged beyond the window's edge reports positions off the screen; the script
        // holds the pointer at the edge, where the game's canvas ends anyway.
        // Undone by the stretch a replay multiplies by, so a replay at the recording's size lands
        // where it began.
        const Vec2 stretch = InputScript::Stretch(engine_.GetScreen().Size());
        line.position = glm::clamp(event.position / stretch, Vec2{0},
                                   Vec2{InputScript::SCREEN_WIDTH, InputScript::SCREEN_HEIGHT});
    }
    // A script's line is words; a key the window names with a space ("Left Shift") has no line.
    if (event.kind == InputEvent::Kind::Key &&
        (event.key.find(' ') != std::string::npos || SDL_GetKeyFromName(event.key.c_str()) == SDLK_UNKNOWN)) {
        if (!warnedOfUnwritableKey_)
            Log::Error("The recording leaves out the key '{0}' (and any other the script cannot name)", event.key);
        warnedOfUnwritableKey_ = true;
        return;
    }
    text_ += InputScript::Line(line);
    text_ += '\n';
}

}  // namespace platform
