#include "platform/tween/CatmullRom.h"

#include <algorithm>

namespace platform {

void CatmullRomPath::Build(Vec3 start, std::span<const Vec3> points, int resolution) {
    // Closer than this (squared, in units) counts as the same point: a caller that puts the
    // current position in front of its points should not get a standstill at the start.
    constexpr float SAME_POINT = 1e-10f;

    resolution_ = std::max(resolution, 1);
    points_.clear();
    points_.push_back(start);
    for (const Vec3& point : points) {
        const Vec3 step = point - points_.back();
        if (glm::dot(step, step) > SAME_POINT) points_.push_back(point);
    }

    samples_.clear();
    samples_.push_back({points_.front(), 0.0f});
    for (std::size_t segment = 0; segment + 1 < points_.size(); ++segment) {
        for (int sample = 1; sample <= resolution_; ++sample) {
            // The segment's end is taken as given, not evaluated, so the path meets it exactly.
            const Vec3 next = sample == resolution_ ? points_[segment + 1]
                                                    : Evaluate(segment, static_cast<float>(sample) / resolution_);
            samples_.push_back({next, samples_.back().distance + glm::distance(samples_.back().point, next)});
        }
    }
    hint_ = 0;
}

void CatmullRomPath::Reserve(std::size_t pointCount, int resolution) {
    points_.reserve(pointCount);
    if (pointCount > 0) samples_.reserve((pointCount - 1) * static_cast<std::size_t>(std::max(resolution, 1)) + 1);
}

void CatmullRomPath::Clear() {
    points_.clear();
    samples_.clear();
    hint_ = 0;
}

Vec3 CatmullRomPath::PointAtDistance(float distance) const {
    if (points_.size() < 2) return End();
    if (!(distance > 0.0f)) return points_.front();
    if (distance >= Length()) return points_.back();

    // The sample interval that holds the distance, found from where the last lookup ended.
    std::size_t sample = std::min(hint_, samples_.size() - 2);
    while (sample > 0 && samples_[sample].distance > distance) --sample;
    while (sample + 2 < samples_.size() && samples_[sample + 1].distance <= distance) ++sample;
    hint_ = sample;

    const Sample& a = samples_[sample];
    const Sample& b = samples_[sample + 1];
    const float span = b.distance - a.distance;
    const float within = span > 0.0f ? (distance - a.distance) / span : 0.0f;
    return a.point * (1.0f - within) + b.point * within;
}

float CatmullRomPath::DistanceAtPoint(std::size_t index) const {
    if (points_.empty()) return 0.0f;
    const std::size_t sample = std::min(index, points_.size() - 1) * static_cast<std::size_t>(resolution_);
    return sample < samples_.size() ? samples_[sample].distance : Length();
}

Vec3 CatmullRomPath::Evaluate(std::size_t segment, float t) const {
    const Vec3& p1 = points_[segment];
    const Vec3& p2 = points_[segment + 1];
    const Vec3 p0 = segment > 0 ? points_[segment - 1] : 2.0f * p1 - p2;
    const Vec3 p3 = segment + 2 < points_.size() ? points_[segment + 2] : 2.0f * p2 - p1;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace platform
