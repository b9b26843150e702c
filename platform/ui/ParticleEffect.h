// ParticleEffect: a burst of particles on a canvas element. Play throws `count` particles out of
// the element's pivot in all directions, at speeds between half and all of `speed`, pulled down
// by `gravity`; each fades out and shrinks to half its size over `duration`. The particles are
// drawn over the element's other graphics with the canvas (CanvasDrawList.h); where each one is
// follows from the time since the play alone, so a burst costs nothing to keep and is the same
// every run. Each play draws a new, fixed scatter of directions and speeds.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/render/RenderAssets.h"

#include <cstdint>
#include <string>

namespace platform {

class ParticleEffect final : public Component {
public:
    // One particle as it is drawn now: its centre in the element's own space (canvas units,
    // origin at the pivot), its size and its colour.
    struct Particle {
        Vec2 position{0};
        float size = 0;
        ColorRGBA color;
    };

    static constexpr std::int32_t MAX_COUNT = 256;

    std::string effect;           // the name designers know it by
    std::int32_t count = 16;      // particles a play
    float duration = 0.6f;        // seconds a particle lives
    float speed = 600;            // canvas units a second, the fastest particles
    float gravity = -1200;        // canvas units a second squared along y
    float size = 28;              // canvas units, at the start
    std::string sprite = "Star";  // one of the procedural sprites (RenderAssets.h)
    ColorRGBA color{1, 0.86f, 0.25f, 1};

    template <class V>
    static void Fields(V& v, ParticleEffect& c) {
        v("effect", c.effect);
        v("count", c.count);
        v("duration", c.duration);
        v("speed", c.speed);
        v("gravity", c.gravity);
        v("size", c.size);
        v("sprite", c.sprite);
        v("color", c.color);
    }
    template <class O>
    static void Operations(O& o) {
        o("Play", &ParticleEffect::Play);
    }
    void CheckData(DataIssues& issues) const;

    // Starts the effect from its beginning (a play while playing restarts it), drawn with the
    // sprite named as it starts (a name no sprite has draws stars).
    void Play();
    std::int64_t PlayCount() const { return playCount_; }
    bool IsPlaying() const { return playing_; }
    // Particle i of the running burst (0 <= i < count), while it plays.
    Particle ParticleAt(std::int32_t i) const;
    // The sprite of the running burst.
    SpriteShape Shape() const { return shape_; }

protected:
    void Update() override;

private:
    std::int64_t playCount_ = 0;
    float elapsed_ = 0;
    bool playing_ = false;
    SpriteShape shape_ = SpriteShape::Star;
};

}  // namespace platform
