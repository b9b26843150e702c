// detail::Tween: the record of one tween inside the TweenManager. Game code never sees it; it
// reaches a tween through a TweenHandle. Records live in slots that are reused, and keep their
// storage (path samples, child lists) from one use to the next.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/CatmullRom.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <variant>
#include <vector>

namespace platform::detail {

enum class TweenKind : std::uint8_t {
    Position,  // world position of a transform
    LocalPosition,
    LocalScale,
    Rotation,  // world rotation, the shortest way
    LocalRotation,
    Jump,       // world position, with hops over the straight line
    LocalPath,  // local position along a Catmull-Rom path
    Float,      // through a getter and a setter
    Vector2,
    Vector3,
    Alpha,  // the alpha of a colour, through a getter and a setter
    Sequence,
};

template <class T>
struct Accessor {
    std::function<T()> get;
    std::function<void(T)> set;
};

inline constexpr std::uint32_t NO_TWEEN = std::numeric_limits<std::uint32_t>::max();

// The fields every advance reads come first, so that they fill the first two cache lines.
struct Tween {
    bool releasing = false;  // being released: handles read it as ended while its kill callbacks run
    TweenKind kind = TweenKind::Float;
    Ease ease = DEFAULT_EASE;
    bool started = false;    // start values taken
    bool completed = false;  // played to its end (inside a sequence: in the sequence's current loop)
    bool busy = false;       // being advanced or completed; a kill now must wait until that is done
    bool killRequested = false;
    bool completeOnKill = false;
    bool snap = false;

    // Timing. For a tween of the manager's own list, startTime is the game time at which its
    // delay began; a tween in a sequence is placed by its offset on the sequence's time line.
    float duration = 0;
    float delay = 0;
    int loops = 1;  // -1: without end (counts once inside a sequence)
    std::uint32_t parent = NO_TWEEN;
    double startTime = 0;
    std::int64_t startFrame = 0;  // a tween does not advance in the frame it was started in
    std::int64_t loop = 0;        // the loop being played

    // What is animated. `target` is the transform of transform tweens; `link` is any object the
    // tween should die with. Either one destroyed ends the tween quietly.
    ObjectHandle target;
    ObjectHandle link;
    Vec4 from{0};
    Vec4 to{0};
    std::function<void()> onUpdate;

    float offset = 0;
    std::uint32_t plays = 0;  // grows when the tween is re-aimed, so a completion can tell
    float jumpHeight = 0;
    int jumpCount = 1;
    int pathResolution = CatmullRomPath::DEFAULT_RESOLUTION;
    std::vector<Vec3> pathPoints;  // as given; the path itself is built from the start position
    CatmullRomPath path;
    std::variant<std::monostate, Accessor<float>, Accessor<Vec2>, Accessor<Vec3>, Accessor<ColorRGBA>> access;

    std::function<void()> onComplete;
    std::function<void()> onKill;

    // Sequences: the tweens placed on the time line, in the order they were added.
    std::vector<std::uint32_t> children;
    float lastPlacedAt = 0;  // where the last appended item begins; Join places beside it

    // Back to a fresh record for the next use, keeping the storage.
    void Reset() {
        std::vector<Vec3> keepPoints = std::move(pathPoints);
        std::vector<std::uint32_t> keepChildren = std::move(children);
        CatmullRomPath keepPath = std::move(path);
        *this = Tween{};
        pathPoints = std::move(keepPoints);
        pathPoints.clear();
        children = std::move(keepChildren);
        children.clear();
        path = std::move(keepPath);
        path.Clear();
    }
};

}  // namespace platform::detail
