#include "platform/app/InputScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace platform {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

std::optional<double> Number(std::string_view word) {
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Lowercase(std::string_view word) {
    std::string lower(word);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Reads one event line; returns the reason when it is malformed.
std::optional<std::string> ReadEvent(const std::vector<std::string_view>& words, double previousTime, bool& pressed,
                                     InputEvent& event) {
    const std::optional<double> time = Number(words[0]);
    if (!time || *time < 0) return fmt::format("expected a time of 0 seconds or more, found '{0}'", words[0]);
    if (*time < previousTime) return fmt::format("time {0} is before the previous event's {1}", *time, previousTime);
    event.time = *time;
    if (words.size() < 2) return std::string{"expected an event after the time: press, move, release or key"};

    const std::string_view kind = words[1];
    std::size_t used = 2;
    if (kind == "press" || kind == "move") {
        event.kind = kind == "press" ? InputEvent::Kind::Press : InputEvent::Kind::Move;
        if (words.size() < 4) return fmt::format("'{0}' needs X and Y in pixels", kind);
        const char* names[] = {"X", "Y"};
        const float limits[] = {InputScript::SCREEN_WIDTH, InputScript::SCREEN_HEIGHT};
        for (int axis = 0; axis < 2; ++axis) {
            const std::string_view word = words[2 + static_cast<std::size_t>(axis)];
            const std::optional<double> value = Number(word);
            if (!value) return fmt::format("expected {0} in pixels, found '{1}'", names[axis], word);
            if (*value < 0 || *value > limits[axis])
                return fmt::format("{0} {1} is off the {2}x{3} screen (0 to {4})", names[axis], *value,
                                   InputScript::SCREEN_WIDTH, InputScript::SCREEN_HEIGHT, limits[axis]);
            event.position[axis] = static_cast<float>(*value);
        }
        used = 4;
        if (event.kind == InputEvent::Kind::Press) {
            if (pressed) return std::string{"press while the pointer is already pressed; release it first"};
            pressed = true;
        }
    } else if (kind == "release") {
        event.kind = InputEvent::Kind::Release;
        if (!pressed) return std::string{"release while the pointer is not pressed"};
        pressed = false;
    } else if (kind == "key") {
        event.kind = InputEvent::Kind::Key;
        if (words.size() < 3) return std::string{"'key' needs a key name"};
        event.key = Lowercase(words[2]);
        used = 3;
    } else {
        return fmt::format("unknown event '{0}'; expected press, move, release or key", kind);
    }
    if (words.size() > used) return fmt::format("unexpected '{0}' after the '{1}' event", words[used], kind);
    return std::nullopt;
}

}  // namespace

std::variant<InputScript, InputScriptError> InputScript::Parse(std::string_view text, std::string_view fileName) {
    InputScript script;
    bool pressed = false;
    double previousTime = 0;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;

        const std::vector<std::string_view> words = Words(line);
        if (words.empty() || words[0].front() == '#') continue;
        InputEvent event;
        if (const auto reason = ReadEvent(words, previousTime, pressed, event))
            return InputScriptError{fmt::format("{0}:{1}: {2}", fileName, lineNumber, *reason)};
        previousTime = event.time;
        script.events_.push_back(std::move(event));
    }
    return script;
}

std::variant<InputScript, InputScriptError> InputScript::Load(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return InputScriptError{fmt::format("{0}: cannot be read", path.generic_string())};
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path.generic_string());
}

void InputScript::QueueInto(Input& input, double startTime, Vec2 screenSize) const {
    const Vec2 stretch = screenSize / Vec2{SCREEN_WIDTH, SCREEN_HEIGHT};
    for (InputEvent event : events_) {
        event.time += startTime;
        event.position *= stretch;
        input.Queue(std::move(event));
    }
}

}  // namespace platform
