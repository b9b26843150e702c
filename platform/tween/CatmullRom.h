// CatmullRomPath: a smooth path through a list of points (a uniform Catmull-Rom spline, in three
// dimensions) that can be walked at constant speed: PointAtDistance gives the point a given
// length along it. The curve is sampled `resolution` times per segment, and the path follows the
// samples in straight steps; every path point is a sample, so the path passes through each one
// exactly, and equal distances are equal steps along it. More samples follow tight bends closer.
//
// At the two ends, where a segment has no outer neighbour, the missing neighbour is the mirror
// image of the inner one, so the curve leaves the first point heading for the second and arrives
// at the last one coming from the one before.
#pragma once

#include "platform/core/Math.h"

#include <cstddef>
#include <span>
#include <vector>

namespace platform {

class CatmullRomPath {
public:
    static constexpr int DEFAULT_RESOLUTION = 10;

    // Builds the curve from `start` through `points`. Points that repeat the one before them are
    // dropped, as they would only add a standstill. Storage is reused from the previous build.
    void Build(Vec3 start, std::span<const Vec3> points, int resolution = DEFAULT_RESOLUTION);
    void Clear();
    // Room for a path of `pointCount` points (the start among them) at `resolution`, so that a
    // build of one that size takes no memory.
    void Reserve(std::size_t pointCount, int resolution = DEFAULT_RESOLUTION);

    // The length of the path.
    float Length() const { return samples_.empty() ? 0.0f : samples_.back().distance; }
    // The point `distance` along the path, clamped to its ends.
    Vec3 PointAtDistance(float distance) const;
    // The distance along the path at which it passes path point `index` (of the points kept).
    float DistanceAtPoint(std::size_t index) const;

    std::span<const Vec3> Points() const { return points_; }
    Vec3 End() const { return points_.empty() ? Vec3{0} : points_.back(); }

private:
    // The curve on segment `segment` (from point segment to point segment + 1) at t in 0..1.
    Vec3 Evaluate(std::size_t segment, float t) const;

    struct Sample {
        Vec3 point;
        float distance;  // along the path, from its start
    };

    std::vector<Vec3> points_;
    std::vector<Sample> samples_;  // resolution_ per segment, then the last point
    int resolution_ = DEFAULT_RESOLUTION;
    // The sample where the last lookup ended. A walk along the path moves on a little each frame,
    // so the next lookup starts here and seldom has far to go.
    mutable std::size_t hint_ = 0;
};

}  // namespace platform
