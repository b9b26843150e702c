// herd-bench: the engine at the game's own workload, as a program that prints one line, so that
// bench/peer-compare.sh can set it beside the same scene in another engine.
//
//   herd-bench N [warmup=120] [frames=600] [seed=12345]
//
// N animals (kinematic bodies with a small box each) wander over a 60 x 60 ground: each walks at
// 1 unit/s to a random point within 5 units, then pauses 2.25..4.25 s. A trigger beam sweeps a
// circle of radius 20 at 4 units/s and counts what enters it; 50 props grow and shrink without
// end under scale tweens. Frames are 1/60 s, physics steps 1/50 s. After the warm-up frames the
// wall time of each frame is taken, and the line gives their mean and 99th percentile, the
// process's peak resident memory and the beam's enters over the whole run, then extras after a
// bar. As in the peer's scene, the animals meet neither each other nor the ground, only the beam.
#include "support/AllocationCounter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/TweenManager.h"

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::Vec3;

constexpr float GROUND_HALF_WIDTH = 30;
constexpr float LIMIT = 29.5f;  // how far from the centre an animal may go
constexpr float ANIMAL_SPEED = 1;
constexpr float WANDER_RADIUS = 5;
constexpr float PAUSE_MIN = 2.25f;
constexpr float PAUSE_MAX = 4.25f;
constexpr Vec3 ANIMAL_SIZE{0.6f, 0.5f, 0.9f};
constexpr float ANIMAL_Y = 0.25f;  // standing on the ground

constexpr float BEAM_CIRCLE = 20;
constexpr float BEAM_SPEED = 4;  // along its circle
constexpr float BEAM_RADIUS = 2;
constexpr float BEAM_Y = 3;
// The beam is a column of radius 2 from the ground up to 6: a capsule whose straight part spans
// that height, so that it meets the animals with its full radius.
constexpr float BEAM_HEIGHT = 6 + 2 * BEAM_RADIUS;

constexpr int PROPS = 50;
constexpr float PROP_SCALE = 1.5f;

struct Options {
    int animals = 0;
    int warmup = 120;
    int frames = 600;
    std::uint32_t seed = 12345;
};

// One random source for the whole herd, drawn from in the order the animals take their steps.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    float Unit() { return std::uniform_real_distribution<float>(0, 1)(engine_); }
    float Range(float low, float high) { return low + (high - low) * Unit(); }

private:
    std::mt19937 engine_;
};

class Wanderer final : public platform::Component {
public:
    Dice* dice = nullptr;
    Vec3 target{0};
    float pauseLeft = 0;

protected:
    void FixedUpdate() override {
        const float step = ANIMAL_SPEED * GetTime().fixedDeltaTime;
        if (pauseLeft > 0) {
            pauseLeft -= GetTime().fixedDeltaTime;
            if (pauseLeft <= 0) PickTarget();
            return;
        }
        platform::Transform& transform = GetTransform();
        const Vec3 position = transform.Position();
        const Vec3 toTarget = target - position;
        const float distance = std::sqrt(toTarget.x * toTarget.x + toTarget.z * toTarget.z);
        if (distance <= step) {
            transform.SetPosition(target);
            pauseLeft = dice->Range(PAUSE_MIN, PAUSE_MAX);
        } else {
            transform.SetPosition(position + toTarget * (step / distance));
        }
    }

private:
    void PickTarget() {
        const float angle = dice->Unit() * 2 * std::numbers::pi_v<float>;
        const float radius = WANDER_RADIUS * std::sqrt(dice->Unit());
        const Vec3 from = GetTransform().Position();
        target = {std::clamp(from.x + std::cos(angle) * radius, -LIMIT, LIMIT), from.y,
                  std::clamp(from.z + std::sin(angle) * radius, -LIMIT, LIMIT)};
    }
};

class Beam final : public platform::Component {
public:
    std::int64_t enters = 0;
    std::int64_t exits = 0;

protected:
    void FixedUpdate() override {
        angle_ += BEAM_SPEED / BEAM_CIRCLE * GetTime().fixedDeltaTime;
        GetTransform().SetPosition({std::cos(angle_) * BEAM_CIRCLE, BEAM_Y, std::sin(angle_) * BEAM_CIRCLE});
    }
    void OnTriggerEnter(platform::Collider&) override { ++enters; }
    void OnTriggerExit(platform::Collider&) override { ++exits; }

private:
    float angle_ = 0;
};

struct Herd {
    platform::Engine engine;
    Dice dice;
    Beam* beam = nullptr;

    explicit Herd(const Options& options) : dice(options.seed) {
        platform::LayerMatrix layers({"Default", "Ground", "Animals", "Beam"});
        layers.Set(layers.Find("Beam"), layers.Find("Animals"), platform::LayerMeeting::TriggerOnly);
        engine.Physics().SetLayers(layers);

        platform::Scene& scene = engine.GetScene();
        platform::GameObject& ground = scene.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        auto& floor = ground.AddComponent<platform::BoxCollider>();
        floor.size = {2 * GROUND_HALF_WIDTH, 1, 2 * GROUND_HALF_WIDTH};
        floor.layer = "Ground";

        for (int i = 0; i < options.animals; ++i) {
            platform::GameObject& animal = scene.CreateObject("Animal");
            animal.GetTransform().SetPosition({dice.Range(-LIMIT, LIMIT), ANIMAL_Y, dice.Range(-LIMIT, LIMIT)});
            animal.AddComponent<platform::RigidBody>().isKinematic = true;
            auto& box = animal.AddComponent<platform::BoxCollider>();
            box.size = ANIMAL_SIZE;
            box.layer = "Animals";
            auto& wanderer = animal.AddComponent<Wanderer>();
            wanderer.dice = &dice;
            wanderer.pauseLeft = dice.Range(0, PAUSE_MAX);  // so that the herd does not walk in step
            wanderer.target = animal.GetTransform().Position();
        }

        platform::GameObject& column = scene.CreateObject("Beam");
        column.GetTransform().SetPosition({BEAM_CIRCLE, BEAM_Y, 0});
        auto& volume = column.AddComponent<platform::CapsuleCollider>();
        volume.radius = BEAM_RADIUS;
        volume.height = BEAM_HEIGHT;
        volume.isTrigger = true;
        volume.layer = "Beam";
        beam = &column.AddComponent<Beam>();

        platform::TweenManager& tweens = engine.Tweens();
        for (int i = 0; i < PROPS; ++i) {
            platform::GameObject& prop = scene.CreateObject("Prop");
            prop.GetTransform().SetPosition({dice.Range(-29, 29), 0, dice.Range(-29, 29)});
            const float seconds = dice.Range(0.5f, 1.5f);
            tweens.Sequence()
                .Append(tweens.DoScale(prop.GetTransform(), PROP_SCALE, seconds).SetEase(platform::Ease::InOutSine))
                .Append(tweens.DoScale(prop.GetTransform(), 1.0f, seconds).SetEase(platform::Ease::InOutSine))
                .SetLoops(-1);
        }
    }
};

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

template <class T>
bool ParseNumber(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

bool ParseOptions(int argc, char** argv, Options& options) {
    if (argc < 2 || !ParseNumber(argv[1], options.animals) || options.animals < 0) return false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const auto equals = argument.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string_view key = argument.substr(0, equals);
        const std::string_view value = argument.substr(equals + 1);
        const bool read = key == "warmup"   ? ParseNumber(value, options.warmup) && options.warmup >= 0
                          : key == "frames" ? ParseNumber(value, options.frames) && options.frames > 0
                          : key == "seed"   ? ParseNumber(value, options.seed)
                                            : false;
        if (!read) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: herd-bench N [warmup=120] [frames=600] [seed=12345]\n");
        return 2;
    }
    Herd herd(options);
    for (int i = 0; i < options.warmup; ++i) herd.engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);

    using Clock = std::chrono::steady_clock;
    std::vector<double> samples(static_cast<std::size_t>(options.frames));
    const std::int64_t stepsBefore = herd.engine.GetTime().fixedStepCount;
    const std::uint64_t allocationsBefore = AllocationCounter::Count();
    Clock::time_point last = Clock::now();
    for (double& sample : samples) {
        herd.engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
        const Clock::time_point now = Clock::now();
        sample = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
    }
    const std::uint64_t allocations = AllocationCounter::Count() - allocationsBefore;
    const std::int64_t steps = herd.engine.GetTime().fixedStepCount - stepsBefore;

    double total = 0;
    for (const double sample : samples) total += sample;
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t count = sorted.size();
    const auto at = [&](std::size_t rank) { return sorted[std::min(count - 1, rank)]; };
    const std::size_t p99 = static_cast<std::size_t>(std::ceil(static_cast<double>(count) * 0.99)) - 1;
    std::printf(
        "N=%d mean_ms=%.4f p99_ms=%.4f peak_rss_mb=%.1f enter_events=%lld | p50_ms=%.4f max_ms=%.4f "
        "exit_events=%lld physics_steps=%lld frames=%d allocations=%llu contacts=%zu\n",
        options.animals, total / static_cast<double>(count), at(p99), PeakResidentMegabytes(),
        static_cast<long long>(herd.beam->enters), at(count / 2), sorted.back(),
        static_cast<long long>(herd.beam->exits), static_cast<long long>(steps), options.frames,
        static_cast<unsigned long long>(allocations), herd.engine.Physics().ContactCount());
    return 0;
}
