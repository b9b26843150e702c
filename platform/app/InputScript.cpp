/*
 * Turns script text into a checked list of input events, and single events back into script lines.
 * Load bounds and reads a file and passes its text to Parse, which cuts it into lines and words.
 * ReadEvent then checks each event against what the earlier ones left behind: the previous time
 * and whether the pointer is down. The first bad line ends the parse with an error instead of a
 * partial script. QueueInto shifts and scales copies of the events for one particular run.
 */
#include "platform/app/InputScript.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A script of a press, a move and a release every frame for an hour is about 20 MiB; anything far
// beyond that is not a script but some other file (or a device that never ends).
constexpr std::uintmax_t MAX_FILE_BYTES = 64u << 20;
// An event line is a few dozen characters; a longer one is a pasted blob or a binary file.
constexpr std::size_t MAX_LINE_LENGTH = 1024;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The words are views into the caller's text and are valid only as long as it is. A carriage
// return counts as blank, so lines ending in CR LF split like any others.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos) break;
        // The last word has no blank after it: the search gives npos, which min turns into the
        // line's end.
        const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// A plain decimal number: an optional minus, digits with an optional point, an optional exponent
// ("-2", "0.25", ".5", "1e3"); no plus sign, hexadecimal, infinity or NaN.
bool IsDecimal(std::string_view word) {
    // For "-.5e3" the cursor passes the minus, finds no digits, passes the point, counts one digit
    // and then takes the exponent. "1x" stops at the x and fails the final test that the whole
    // word was used.
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < word.size() && std::isdigit(static_cast<unsigned char>(word[at]))) ++at;
        return at - start;
    };
    if (at < word.size() && word[at] == '-') ++at;
    std::size_t mantissa = digits();
    if (at < word.size() && word[at] == '.') {
        ++at;
        // Digits on both sides of the point count together, so "5." and ".5" pass while a lone "."
        // does not.
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
        ++at;
        if (at < word.size() && (word[at] == '+' || word[at] == '-')) ++at;
        if (digits() == 0) return false;
    }
    return at == word.size();
}

// Read with strtod in the "C" locale the game runs in (libc++ 13, the browser's, has no
// floating-point from_chars); out of double's range is no number.
std::optional<double> Number(std::string_view word) {
    // strtod alone would also take "inf" or "0x10" and stop quietly at trailing letters. After
    // this check it uses the whole word, so no end pointer is needed.
    if (!IsDecimal(word)) return std::nullopt;
    // strtod needs a terminating zero, which a view into the middle of a line does not have.
    const std::string text(word);
    // strtod leaves errno alone on success, so an older ERANGE would otherwise reject a good
    // number.
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE || !std::isfinite(value)) return std::nullopt;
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
    // Needs at least one word; Parse skips blank lines before calling.
    const std::optional<double> time = Number(words[0]);
    if (!time || *time < 0) return fmt::format("expected a time of 0 seconds or more, found '{0}'", words[0]);
    // Equal times pass, so several events can share one moment.
    if (*time < previousTime) return fmt::format("time {0} is before the previous event's {1}", *time, previousTime);
    event.time = *time;
    if (words.size() < 2) return std::string{"expected an event after the time: press, move, release or key"};

    const std::string_view kind = words[1];
    // Counts the words the event has consumed; each kind sets its own number, and the check at the
    // end rejects whatever is left over.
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
            // Both edges are allowed: 540 is a valid X and 960 a valid Y.
            if (*value < 0 || *value > limits[axis])
                return fmt::format("{0} {1} is off the {2}x{3} screen (0 to {4})", names[axis], *value,
                                   InputScript::SCREEN_WIDTH, InputScript::SCREEN_HEIGHT, limits[axis]);
            event.position[axis] = static_cast<float>(*value);
        }
        used = 4;
        if (event.kind == InputEvent::Kind::Press) {
            // Only press and release change `pressed`; a move is accepted whether the pointer is
            // down or up.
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
        // The names the window reports for the keys it sees, so a script presses what a player can.
        const std::string name(words[2]);
        if (SDL_GetKeyFromName(name.c_str()) == SDLK_UNKNOWN)
            return fmt::format("unknown key '{0}'; expected a key name such as a, 7, space, return, up or f2", name);
        // SDL's lookup ignores case, so "Space" and "SPACE" are both stored as "space".
        event.key = Lowercase(name);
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
    if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());  // left by some editors
    while (!text.empty()) {
        // A last line without a line break gives npos, cut back to the text's size. For the 11
        // characters of "0.5 release", end is 11 and the removal below is min(12, 11), which
        // empties the text and ends the loop.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Blank and comment lines count too, so the number in an error matches the one an editor
        // shows.
        ++lineNumber;
        if (line.size() > MAX_LINE_LENGTH)
            return InputScriptError{
                fmt::format("{0}:{1}: line is longer than {2} characters", fileName, lineNumber, MAX_LINE_LENGTH)};

        const std::vector<std::string_view> words = Words(line);
        // Words never yields an empty word, so front() is valid. Only a line whose first word
        // begins with '#' is a comment; after an event, '#' is an unexpected word and an error.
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
    const std::string name = path.generic_string();
    const auto fail = [&name](std::string_view reason) {
        return InputScriptError{fmt::format("{0}: {1}", name, reason)};
    };
    std::error_code error;
    // Follows symbolic links, so a link to a regular file is accepted.
    const fs::file_status status = fs::status(path, error);
    if (error) return fail(fmt::format("cannot be read ({0})", error.message()));
    if (fs::is_directory(status)) return fail("is a folder, not an input script");
    if (!fs::is_regular_file(status)) return fail("is not a regular file");
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return fail(fmt::format("cannot be read ({0})", error.message()));
    if (size > MAX_FILE_BYTES)
        return fail(fmt::format("is {0} bytes; an input script may have {1} at most", size, MAX_FILE_BYTES));

    std::ifstream file(path, std::ios::binary);
    if (!file) return fail("cannot be read");
    // Read with the same bound: a file may grow after its size was taken, or report none (/proc).
    std::string text;
    // The size was checked above, so this reserves 64 MiB at most.
    text.reserve(static_cast<std::size_t>(size));
    std::array<char, 1 << 16> chunk;
    // The last, short read fails yet still delivers bytes, which gcount catches. A file of 100000
    // bytes gives 65536, then a failed read with 34464, then a read of nothing that ends the loop.
    while (file.read(chunk.data(), chunk.size()) || file.gcount() > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
        if (text.size() > MAX_FILE_BYTES) return fail(fmt::format("grew past {0} bytes while read", MAX_FILE_BYTES));
    }
    // Reaching the end sets the fail bit as well, so only the bad bit tells a read error from a
    // normal finish.
    if (file.bad()) return fail("cannot be read");
    return Parse(text, name);
}

std::string InputScript::Line(const InputEvent& event) {
    // To the microsecond, trimmed of trailing zeros: 0.2, not 0.200000.
    std::string time = fmt::format("{0:.6f}", event.time);
    // The six decimals guarantee a point, which stops the trimming: "10.000000" becomes "10." and
    // then "10", keeping the zero of the ten.
    time.erase(time.find_last_not_of('0') + 1);
    if (time.back() == '.') time.pop_back();
    switch (event.kind) {
        case InputEvent::Kind::Press:
        case InputEvent::Kind::Move:
            return fmt::format("{0} {1} {2} {3}", time, event.kind == InputEvent::Kind::Press ? "press" : "move",
                               event.position.x, event.position.y);
        case InputEvent::Kind::Release:
            return fmt::format("{0} release", time);
        case InputEvent::Kind::Key:
            // The key must be a single word: Words would split a name with a space, and ReadEvent
            // would refuse the second half.
            return fmt::format("{0} key {1}", time, Lowercase(event.key));
    }
    return time;
}

void InputScript::QueueInto(Input& input, double startTime, Vec2 screenSize) const {
    const Vec2 stretch = Stretch(screenSize);
    // Works on copies, so the script stays as parsed and can be queued again with another start
    // time or size.
    for (InputEvent event : events_) {
        event.time += startTime;
        // On a 1080x1920 screen the stretch is 2 on both axes, so 270 700 lands at 540 1400. Each
        // axis scales separately, so a screen of other proportions distorts the gesture to fit.
        event.position *= stretch;
        input.Queue(std::move(event));
    }
}

}  // namespace platform
