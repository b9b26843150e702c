/*
 * Computes each particle of a burst from the play number, its index and the elapsed time, storing
 * no particles. Play fixes the sprite and restarts the clock, Update runs it until duration is
 * reached, and ParticleAt reads it. The other settings are read afresh at each call, so changing
 * them mid-burst alters particles already in flight.
 */
#include "platform/ui/ParticleEffect.h"

#include "platform/core/Format.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderAssets.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

// A well-mixed number in 0..1 for particle i of play p: the scatter of a play is fixed.
float Scatter(std::int64_t play, std::int32_t i, std::uint64_t salt) {
    std::uint64_t x = static_cast<std::uint64_t>(play) * 0x9E3779B97F4A7C15ull +
                      static_cast<std::uint64_t>(i) * 0xBF58476D1CE4E5B9ull + salt;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace

void ParticleEffect::CheckData(DataIssues& issues) const {
    if (count < 0 || count > MAX_COUNT) issues.Error("count", fmt::format("expected 0 to {0} particles", MAX_COUNT));
    // Negated so that NaN is reported too.
    if (!(duration > 0)) issues.Error("duration", "expected a lifetime of more than 0 seconds");
    if (!(speed >= 0)) issues.Error("speed", "expected 0 or more");
    if (!(size >= 0)) issues.Error("size", "expected 0 or more");
    if (!FindSprite(sprite)) issues.Error("sprite", UnknownNameMessage("sprite", sprite, SPRITE_NAMES));
}

void ParticleEffect::Play() {
    shape_ = FindSprite(sprite).value_or(SpriteShape::Star);
    ++playCount_;
    elapsed_ = 0;
    playing_ = true;
}

void ParticleEffect::Update() {
    if (!playing_) return;
    elapsed_ += GetScene().GetTime().deltaTime;
    if (elapsed_ >= duration) playing_ = false;
}

ParticleEffect::Particle ParticleEffect::ParticleAt(std::int32_t i) const {
    // Evenly round the circle, each turned a little off its place.
    const float turn = (static_cast<float>(i) + Scatter(playCount_, i, 1)) / static_cast<float>(count > 0 ? count : 1);
    // With 16 particles, number 4 and a scatter of 0.5 give 4.5 / 16 of a turn, about 101 degrees.
    const float angle = turn * 2 * std::numbers::pi_v<float>;
    const float pace = speed * (0.5f + 0.5f * Scatter(playCount_, i, 2));
    const float t = elapsed_;
    // Capped at 1 so that the fade factor cannot go negative. At 0.3 of 0.6 seconds life is 0.5:
    // size 28 becomes 21 and alpha halves.
    const float life = duration > 0 ? std::fmin(t / duration, 1.0f) : 1.0f;
    Particle particle;
    particle.position = Vec2{std::cos(angle), std::sin(angle)} * pace * t + Vec2{0, 0.5f * gravity * t * t};
    particle.size = size * (1 - 0.5f * life);
    particle.color = color;
    particle.color.a *= 1 - life;
    return particle;
}

REGISTER_COMPONENT(ParticleEffect);

}  // namespace platform
