/*
 * Checks a loop written as text notes and renders it into samples that repeat without a gap.
 * ParseNotes turns a track's text into steps, one per token. CheckData reports problems by field,
 * while Synthesize does not rely on it having run: it returns no samples for data it cannot lay
 * out and clamps levels that are out of range. Both use the same helpers for notes, instruments
 * and timing, so they agree on a loop's length. The tracks share one buffer and must therefore
 * have equal step counts.
 */
#include "platform/audio/MusicLoop.h"

#include "platform/core/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// In seconds. CheckData reports a longer release and Synthesize cuts it to this.
constexpr float MAX_RELEASE = 4;

// "C4" -> 60. Letters A..G, then "#" or "b", then one octave digit.
std::optional<std::int32_t> NoteNumber(std::string_view token) {
    // Semitones above C, indexed from A because the letters start there while an octave starts at
    // C.
    constexpr std::int32_t SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (token.size() < 2 || token.size() > 3 || token[0] < 'A' || token[0] > 'G') return std::nullopt;
    std::int32_t semitone = SEMITONES[token[0] - 'A'];
    if (token.size() == 3) {
        if (token[1] == '#') ++semitone;
        else if (token[1] == 'b') --semitone;
        else return std::nullopt;
    }
    const char octave = token.back();
    if (octave < '0' || octave > '8') return std::nullopt;
    // "F#3" gives (3 + 1) * 12 + 6 = 54. "Cb4" has semitone -1 and gives 59, the same as "B3", so
    // a flat may cross into the octave below.
    return (octave - '0' + 1) * 12 + semitone;
}

// The first instrument of that name wins; CheckData relies on this to find duplicates.
const MusicInstrument* FindInstrument(const std::vector<MusicInstrument>& instruments, std::string_view name) {
    for (const MusicInstrument& instrument : instruments)
        if (instrument.name == name) return &instrument;
    return nullptr;
}

// Tempo 120 with 4 steps per beat gives 0.125 s. Callers check Usable first, which keeps the
// divisor above zero.
double StepSeconds(float tempo, std::int32_t stepsPerBeat) { return 60.0 / (tempo * stepsPerBeat); }

// The same bounds as in CheckData. A NaN tempo fails the comparisons and is refused too.
bool Usable(float tempo, std::int32_t stepsPerBeat) {
    return tempo >= 20 && tempo <= 400 && stepsPerBeat >= 1 && stepsPerBeat <= 16;
}

}  // namespace

// Stops at the first token it cannot read and puts its index, counted from 0, in badToken; the
// steps before it are kept. Blank text gives no steps and no bad token. Only spaces separate
// tokens, so a tab or line break becomes part of one.
ParsedNotes ParseNotes(std::string_view notes) {
    ParsedNotes parsed;
    std::size_t index = 0;
    while (!notes.empty()) {
        const std::size_t start = notes.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        notes.remove_prefix(start);
        // For the last token find returns npos, and substr then takes all that is left.
        const std::string_view token = notes.substr(0, notes.find(' '));
        notes.remove_prefix(token.size());
        if (token == ".") {
            parsed.steps.push_back({NoteStep::Kind::Rest, 0});
        } else if (token == "-") {
            parsed.steps.push_back({NoteStep::Kind::Hold, 0});
        } else if (const auto midi = NoteNumber(token)) {
            parsed.steps.push_back({NoteStep::Kind::Note, *midi});
        } else {
            parsed.badToken = index;
            return parsed;
        }
        ++index;
    }
    return parsed;
}

void MusicLoop::CheckData(DataIssues& issues) const {
    CheckRange(issues, "tempo", tempo, 20, 400);
    if (stepsPerBeat < 1 || stepsPerBeat > 16) issues.Error("stepsPerBeat", fmt::format("{0} is outside 1..16", stepsPerBeat));
    CheckRange(issues, "volume", volume, 0, 1);
    for (std::size_t i = 0; i < instruments.size(); ++i) {
        const MusicInstrument& instrument = instruments[i];
        const std::string field = fmt::format("instruments/{0}", i);
        if (instrument.name.empty()) issues.Error(field + "/name", "an instrument needs a name");
        // Compares addresses: with the names "lead", "bass", "lead", the search for the third
        // finds the first, so the error lands on the later one.
        if (FindInstrument(instruments, instrument.name) != &instrument)
            issues.Error(field + "/name", fmt::format("\"{0}\" is named twice", instrument.name));
        CheckRange(issues, field + "/duty", instrument.duty, 0.05f, 0.95f);
        CheckRange(issues, field + "/volume", instrument.volume, 0, 1);
        CheckEnvelope(instrument.envelope, field + "/envelope", MAX_RELEASE + MAX_LENGTH_SECONDS, issues);
        if (instrument.envelope.release > MAX_RELEASE)
            issues.Error(field + "/envelope/release", fmt::format("{0} s, at most {1} s", instrument.envelope.release, MAX_RELEASE));
    }
    if (tracks.empty()) issues.Error("tracks", "a loop needs at least one track");
    if (tracks.size() > MAX_TRACKS) issues.Error("tracks", fmt::format("{0} tracks, at most {1}", tracks.size(), MAX_TRACKS));
    std::optional<std::size_t> steps;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::string field = fmt::format("tracks/{0}", i);
        if (!FindInstrument(instruments, tracks[i].instrument))
            issues.Error(field + "/instrument", fmt::format("no instrument is named \"{0}\"", tracks[i].instrument));
        const ParsedNotes parsed = ParseNotes(tracks[i].notes);
        if (parsed.badToken) {
            issues.Error(field + "/notes", fmt::format("step {0} is no note (\"C4\", \"F#3\", \"Bb2\"), rest (\".\") or hold (\"-\")",
                                                       *parsed.badToken));
            // A track that does not parse has no reliable step count, so it neither sets nor fails
            // the comparison below.
            continue;
        }
        if (parsed.steps.empty()) issues.Error(field + "/notes", "a track needs at least one step");
        // The first track that parses sets the count the others are held to.
        if (!steps) steps = parsed.steps.size();
        else if (*steps != parsed.steps.size())
            issues.Error(field + "/notes", fmt::format("{0} steps, but the first track has {1}", parsed.steps.size(), *steps));
    }
    // The length is worked out only from a usable tempo; otherwise the division would have no
    // meaning, and the tempo has its own error already.
    if (steps && Usable(tempo, stepsPerBeat) && static_cast<double>(*steps) * StepSeconds(tempo, stepsPerBeat) > MAX_LENGTH_SECONDS)
        issues.Error("tracks", fmt::format("the loop lasts {0:.1f} s, at most {1} s",
                                           static_cast<double>(*steps) * StepSeconds(tempo, stepsPerBeat), MAX_LENGTH_SECONDS));
}

// Renders each note of each track into a common buffer, then scales the whole. Data that cannot be
// laid out gives an empty vector, which the mixer treats as no music.
std::vector<float> MusicLoop::Synthesize() const {
    if (!Usable(tempo, stepsPerBeat) || tracks.empty() || tracks.size() > MAX_TRACKS) return {};
    std::vector<ParsedNotes> parsed;
    for (const MusicTrack& track : tracks) {
        parsed.push_back(ParseNotes(track.notes));
        // The first track is compared with itself, so it sets the step count for the rest.
        if (parsed.back().badToken || parsed.back().steps.size() != parsed.front().steps.size() ||
            !FindInstrument(instruments, track.instrument))
            return {};
    }
    const double stepSeconds = StepSeconds(tempo, stepsPerBeat);
    const std::size_t stepCount = parsed.front().steps.size();
    if (stepCount == 0 || static_cast<double>(stepCount) * stepSeconds > MAX_LENGTH_SECONDS) return {};
    const auto length = static_cast<std::size_t>(std::lround(static_cast<double>(stepCount) * stepSeconds * AUDIO_SAMPLE_RATE));
    std::vector<float> loop(length, 0.0f);

    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const MusicInstrument& instrument = *FindInstrument(instruments, tracks[t].instrument);
        Envelope shape = instrument.envelope;
        // The finite check comes first because std::clamp passes NaN through, and one NaN would
        // spread to the whole loop when it is scaled.
        shape.release = std::clamp(std::isfinite(shape.release) ? shape.release : 0.0f, 0.0f, MAX_RELEASE);
        shape.attack = std::clamp(std::isfinite(shape.attack) ? shape.attack : 0.0f, 0.0f, MAX_LENGTH_SECONDS);
        const float gain = std::clamp(std::isfinite(instrument.volume) ? instrument.volume : 0.0f, 0.0f, 1.0f);
        const float duty = std::clamp(std::isfinite(instrument.duty) ? instrument.duty : 0.5f, 0.05f, 0.95f);
        const std::vector<NoteStep>& steps = parsed[t].steps;
        Oscillator oscillator(static_cast<std::uint32_t>(t + 1));
        for (std::size_t step = 0; step < stepCount; ++step) {
            // Rests and holds start nothing. A hold that does not follow a note, as at the start
            // of a track or after a rest, is silent.
            if (steps[step].kind != NoteStep::Kind::Note) continue;
            std::size_t held = 1;
            while (step + held < stepCount && steps[step + held].kind == NoteStep::Kind::Hold) ++held;
            // The note holds for its steps (less its attack), then fades in its release.
            Envelope note = shape;
            // Three steps of 0.125 s with an attack of 0.05 s leave 0.325 s of sustain. An attack
            // longer than the steps leaves none.
            note.sustain = std::max(0.0f, static_cast<float>(static_cast<double>(held) * stepSeconds) - note.attack);
            note.punch = std::clamp(std::isfinite(shape.punch) ? shape.punch : 0.0f, 0.0f, 1.0f);
            // Note 69 is A at 440 Hz and 12 notes double the frequency; note 60 gives about 261.6
            // Hz.
            const double frequency = 440.0 * std::exp2((steps[step].midi - 69) / 12.0);
            // Rounded from the step's own time, not by adding up rounded steps, so the error does
            // not grow along the loop.
            const auto begin = static_cast<std::size_t>(std::lround(static_cast<double>(step) * stepSeconds * AUDIO_SAMPLE_RATE));
            // Capped at one pass of the loop, so a note never overlaps itself.
            const auto count = std::min(length, static_cast<std::size_t>(note.Length() * AUDIO_SAMPLE_RATE));
            // Up to the loop's end, then on from its start: a release carries over the seam.
            std::size_t at = begin % length;
            for (std::size_t i = 0; i < count; ++i) {
                // Adds to what is there: other tracks, and earlier notes still in their release,
                // sound at the same place.
                loop[at] += gain * note.At(static_cast<float>(i) / AUDIO_SAMPLE_RATE) *
                            oscillator.Next(instrument.wave, frequency, duty);
                // Wraps the tail of a late note onto the loop's beginning, where it is heard on
                // every repeat.
                if (++at == length) at = 0;
            }
        }
    }
    float peak = 0;
    for (const float sample : loop) peak = std::max(peak, std::abs(sample));
    const float master = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    // Volume applies as given unless the peak would pass 0.99. A peak of 2 at volume 0.5 would
    // reach 1.0, so the scale becomes 0.495; a peak of 0.4 keeps 0.5, since quiet loops are not
    // raised. A silent loop never reaches the division.
    const float scale = peak * master > 0.99f ? 0.99f / peak : master;
    for (float& sample : loop) sample *= scale;
    return loop;
}

REGISTER_ASSET(MusicLoop);

}  // namespace platform
