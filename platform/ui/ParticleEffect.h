// ParticleEffect: a burst of particles on a canvas element or in the world. Nothing draws it
// yet; it counts its plays, so game code and tests can see that an effect was played.
#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <string>

namespace platform {

class ParticleEffect final : public Component {
public:
    std::string effect;  // the effect's asset name, for the renderer

    template <class V>
    static void Fields(V& v, ParticleEffect& c) {
        v("effect", c.effect);
    }
    template <class O>
    static void Operations(O& o) {
        o("Play", &ParticleEffect::Play);
    }

    // Starts the effect from its beginning (a play while playing restarts it).
    void Play() { ++playCount_; }
    std::int64_t PlayCount() const { return playCount_; }

private:
    std::int64_t playCount_ = 0;
};

}  // namespace platform
