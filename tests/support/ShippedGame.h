// ShippedGame: the game as the herdlift executable starts it headless, in process: the shipped
// data read and checked, preferences in memory (a first run), the main scene (or another one, as
// --scene names it) built with a seed, and frames run back to back by the headless runner. Header
// only, for the test binaries that link the app layer.
#pragma once

#include "app/GameData.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/InputScript.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>

class ShippedGame {
public:
    // `beforeLoad` prepares the engine as a run's start would before the scene loads (its stored
    // level, settings, a store of its own).
    explicit ShippedGame(std::uint32_t seed = platform::Random::DEFAULT_SEED,
                         std::string_view scene = game::MAIN_SCENE_FILE,
                         const std::function<void(platform::Engine&)>& beforeLoad = {},
                         std::unique_ptr<platform::PreferencesStore> store = nullptr)
        : library_(LoadShippedData()), engine_(std::move(store)) {
        if (beforeLoad) beforeLoad(engine_);
        game::LoadMainScene(*library_, engine_.GetScene(), seed, scene);
    }

    // Bad script text throws, with the script's line and reason.
    static platform::InputScript Script(std::string_view text) {
        auto parsed = platform::InputScript::Parse(text, "script");
        if (const auto* error = std::get_if<platform::InputScriptError>(&parsed))
            throw std::invalid_argument(error->message);
        return std::move(std::get<platform::InputScript>(parsed));
    }

    // Runs the frames; the events of `input`, if given, are timed from the start of this call.
    void Play(int frames, const platform::InputScript* input = nullptr) {
        const std::atomic<bool> stop{false};
        platform::RunHeadless(engine_, frames, stop, {}, input);
    }

    platform::Engine& GetEngine() { return engine_; }
    const platform::AssetLibrary& Library() const { return *library_; }

private:
    static std::unique_ptr<platform::AssetLibrary> LoadShippedData() {
        platform::DataReport report;
        auto library = game::LoadGameData(HERDLIFT_SOURCE_DIR "/data", report);
        if (!report.Ok()) throw std::runtime_error(report.ToString());
        return library;
    }

    // Read before the engine exists: checking the data builds an engine of its own.
    std::unique_ptr<platform::AssetLibrary> library_;
    platform::Engine engine_;
};
