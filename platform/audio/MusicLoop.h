// MusicLoop: a piece of music as scene data (a file under data/sounds/), a looping pattern of
// notes played by a few instruments, synthesized into one loop of samples when the game loads it:
//
//   { "type": "MusicLoop", "tempo": 110, "stepsPerBeat": 2, "volume": 0.35,
//     "instruments": [{"name": "bass", "wave": "Triangle", "volume": 0.8,
//                      "envelope": {"attack": 0.01, "sustain": 0.2, "release": 0.1}}],
//     "tracks": [{"instrument": "bass", "notes": "C2 - G2 . A2 - G2 ."}] }
//
// A track's notes are one token a step: a note name and octave ("C4", "F#3", "Bb2"), "." for a
// rest, "-" to hold the note before it for another step. Every track has the same number of
// steps; the loop lasts that many steps of 60 / (tempo x stepsPerBeat) seconds. A note sounds for
// its steps through its instrument's attack and sustain, then fades in its release, also across
// the loop's end. The mix is scaled down when it would pass full scale.
#pragma once

#include "platform/audio/Synth.h"
#include "platform/core/DataAsset.h"
#include "platform/core/DataReport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct MusicInstrument {
    std::string name;
    Wave wave = Wave::Square;
    float duty = 0.5f;
    float volume = 0.5f;
    Envelope envelope;

    template <class V>
    static void Fields(V& v, MusicInstrument& c) {
        v("name", c.name);
        v("wave", c.wave);
        v("duty", c.duty);
        v("volume", c.volume);
        v("envelope", c.envelope);
    }
};

struct MusicTrack {
    std::string instrument;
    std::string notes;

    template <class V>
    static void Fields(V& v, MusicTrack& c) {
        v("instrument", c.instrument);
        v("notes", c.notes);
    }
};

class MusicLoop final : public DataAsset {
public:
    static constexpr float MAX_LENGTH_SECONDS = 60;
    static constexpr std::size_t MAX_TRACKS = 8;

    float tempo = 120;
    std::int32_t stepsPerBeat = 2;
    float volume = 0.4f;
    std::vector<MusicInstrument> instruments;
    std::vector<MusicTrack> tracks;

    template <class V>
    static void Fields(V& v, MusicLoop& c) {
        v("tempo", c.tempo);
        v("stepsPerBeat", c.stepsPerBeat);
        v("volume", c.volume);
        v("instruments", c.instruments);
        v("tracks", c.tracks);
    }
    void CheckData(DataIssues& issues) const;

    // One loop of samples at AUDIO_SAMPLE_RATE; empty when the data cannot make one (what
    // CheckData reports).
    std::vector<float> Synthesize() const;
};

// A step of a track: a note (its MIDI number), a rest or a hold.
struct NoteStep {
    enum class Kind { Note, Rest, Hold };
    Kind kind = Kind::Rest;
    std::int32_t midi = 0;
};
// The steps of a notes text; on a token that is none of the three, the index of that token.
struct ParsedNotes {
    std::vector<NoteStep> steps;
    std::optional<std::size_t> badToken;
};
ParsedNotes ParseNotes(std::string_view notes);

}  // namespace platform
