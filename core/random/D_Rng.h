// D_Rng: the framework's deterministic random numbers. Every value is a hash of the seed and a
// position; a draw hashes the current position and moves one position on, so a stored seed and
// position always replay the same series, and any position can be jumped to. The same hash of one
// to three lattice coordinates is stateless 1D, 2D and 3D noise.
//
// NOTE on the value ranges: the last mixing step (n XOR n >> 8, with an arithmetic shift) never
// yields a negative value, so every noise value lies in 0 .. 2^31 - 1. Draws in 0..1 are spread
// evenly over the whole range, and RollRandomChance(p) is true with a chance of about p.
#pragma once

#include "platform/core/Math.h"

#include <cstdint>

namespace D_Framework {

class D_Rng {
public:
    explicit D_Rng(std::int32_t seed) : m_seed(seed) {}

    std::int32_t GetSeed() const { return m_seed; }
    // The position of the next draw.
    std::int32_t GetPosition() const { return m_position; }
    void ResetSeed(std::int32_t seed, std::int32_t position) {
        m_seed = seed;
        m_position = position;
    }
    void SetPosition(std::int32_t position) { m_position = position; }

    // The noise at the current position; moves one position on.
    std::int32_t GetRandomInt() { return Noise(NextPosition(), m_seed); }
    // 0..1; 1 only for the 64 largest noise values. Moves one position on.
    float RollRandomFloatZeroToOne() { return NoiseToZeroToOne(GetRandomInt()); }
    // -1..1. Moves one position on.
    float RollRandomFloatMinusOneToOne() { return NoiseToMinusOneToOne(GetRandomInt()); }
    // min + (max - min) * u with u in 0..1; the bounds may come in either order. Moves one position on.
    float RollRandomFloatInRange(float minValueInclusive, float maxValueInclusive);
    // The float range over the converted bounds, truncated toward zero; max comes out only when
    // u is 1. Moves one position on.
    std::int32_t RollRandomIntInRange(std::int32_t minValueInclusive, std::int32_t maxValueInclusive);
    // True when probability x 2^31 exceeds the noise. Moves one position on.
    bool RollRandomChance(float probabilityOfReturningTrue);
    // x then y, each in 0..1; not normalised. Moves two positions on.
    void RollRandomDirection2D(float& x, float& y);
    // x, y, z, each in -1..1; not normalised. Moves three positions on.
    platform::Vec3 RollRandomUnitVector();

    // Lattice noise under the current seed; none of these moves the position.
    std::int32_t Get1dNoiseInt(std::int32_t positionX) const { return Noise(positionX, m_seed); }
    std::int32_t Get2dNoiseInt(std::int32_t positionX, std::int32_t positionY) const {
        return Noise(Fold(positionX, positionY), m_seed);
    }
    std::int32_t Get3dNoiseInt(std::int32_t positionX, std::int32_t positionY, std::int32_t positionZ) const {
        return Noise(Fold(positionX, positionY, positionZ), m_seed);
    }
    float Get1dNoiseZeroToOne(std::int32_t positionX) const { return NoiseToZeroToOne(Get1dNoiseInt(positionX)); }
    float Get2dNoiseZeroToOne(std::int32_t positionX, std::int32_t positionY) const {
        return NoiseToZeroToOne(Get2dNoiseInt(positionX, positionY));
    }
    float Get3dNoiseZeroToOne(std::int32_t positionX, std::int32_t positionY, std::int32_t positionZ) const {
        return NoiseToZeroToOne(Get3dNoiseInt(positionX, positionY, positionZ));
    }
    float Get1dNoiseMinusOneToOne(std::int32_t positionX) const {
        return NoiseToMinusOneToOne(Get1dNoiseInt(positionX));
    }
    float Get2dNoiseMinusOneToOne(std::int32_t positionX, std::int32_t positionY) const {
        return NoiseToMinusOneToOne(Get2dNoiseInt(positionX, positionY));
    }
    float Get3dNoiseMinusOneToOne(std::int32_t positionX, std::int32_t positionY, std::int32_t positionZ) const {
        return NoiseToMinusOneToOne(Get3dNoiseInt(positionX, positionY, positionZ));
    }

    // The hash itself. Signed 32-bit arithmetic that wraps, done on uint32_t so that overflow is
    // defined; the right shifts propagate the sign.
    static constexpr std::int32_t Noise(std::int32_t position, std::int32_t seed) {
        std::uint32_t n = static_cast<std::uint32_t>(position) * 0x0B5297A4u + static_cast<std::uint32_t>(seed);
        n ^= ShiftRightSigned(n);
        n += 0x068E31DAu;
        n ^= n << 8;
        n *= 0x01B56C4Eu;
        n ^= ShiftRightSigned(n);
        return static_cast<std::int32_t>(n);
    }
    // A noise value as 0..1: n / 2^31 in 32-bit floats, negatives clamped to 0. The conversion to
    // float rounds the 64 largest values up to 2^31, which gives exactly 1.
    static float NoiseToZeroToOne(std::int32_t noise) {
        const float f = static_cast<float>(noise) * NOISE_TO_UNIT;
        return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    }
    static float NoiseToMinusOneToOne(std::int32_t noise) { return 2.0f * NoiseToZeroToOne(noise) - 1.0f; }

private:
    static constexpr float NOISE_TO_UNIT = 1.0f / 2147483648.0f;  // 2^-31, exact
    static constexpr std::uint32_t PRIME_Y = 198491317u;
    static constexpr std::uint32_t PRIME_Z = 6542989u;

    static constexpr std::uint32_t ShiftRightSigned(std::uint32_t n) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(n) >> 8);  // arithmetic since C++20
    }
    static constexpr std::int32_t Fold(std::int32_t x, std::int32_t y) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + PRIME_Y * static_cast<std::uint32_t>(y));
    }
    static constexpr std::int32_t Fold(std::int32_t x, std::int32_t y, std::int32_t z) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Fold(x, y)) +
                                         PRIME_Z * static_cast<std::uint32_t>(z));
    }
    // The current position, then one on (wrapping from the largest int to the smallest).
    std::int32_t NextPosition() {
        const std::int32_t current = m_position;
        m_position = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_position) + 1u);
        return current;
    }

    std::int32_t m_seed;
    std::int32_t m_position = 0;
};

}  // namespace D_Framework
