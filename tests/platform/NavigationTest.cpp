// Navigation meshes and their agents, on a pen made in code (support/Pen.h): paths go around
// fences, agents stay on the mesh whatever they are sent to, and a destination off the mesh is
// taken to the nearest point on it.
#include "support/EngineTest.h"
#include "support/Pen.h"

#include "platform/core/DataReport.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavigationWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using platform::Vec3;

using NavigationTest = EngineTest;

// With the middle fence's gap at the east end (x from 6 to the east fence), the way from south to
// north leads through it.
TEST_F(NavigationTest, APathAcrossTheFenceGoesThroughItsGap) {
    const Pen pen{scene(), {.gapStart = 6}};
    const platform::NavMesh* mesh = pen.Surface().Mesh();
    ASSERT_NE(mesh, nullptr);
    std::vector<Vec3> corners;
    ASSERT_TRUE(mesh->FindPath({-6, 0, -5}, {-6, 0, 5}, corners));
    bool throughGap = false;
    for (std::size_t i = 1; i < corners.size(); ++i)
        if ((corners[i - 1].z < 0) != (corners[i].z < 0)) {
            const float t = corners[i - 1].z / (corners[i - 1].z - corners[i].z);
            throughGap = corners[i - 1].x + t * (corners[i].x - corners[i - 1].x) > 6;
        }
    EXPECT_TRUE(throughGap) << "the path crosses the middle fence away from its gap";

    // The agent walks it: it reaches the far side and crosses z = 0 only in the gap.
    platform::NavMeshAgent& agent = pen.AddAgent({-6, 0, -5});
    ASSERT_TRUE(agent.SetDestination({-6, 0, 5}));
    float previousZ = agent.GetTransform().Position().z;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        RunFrames(1);
        const Vec3 position = agent.GetTransform().Position();
        if ((previousZ < 0) != (position.z < 0)) {
            EXPECT_GT(position.x, 6) << "crossed the fence at frame " << frame;
        }
        previousZ = position.z;
    }
    EXPECT_NEAR(agent.GetTransform().Position().x, -6, 0.1f);
    EXPECT_NEAR(agent.GetTransform().Position().z, 5, 0.1f);
}

// A point beyond the outer fence, or far beyond the level, is taken to the nearest mesh point:
// just inside the fence, the agent's radius clear of it.
TEST_F(NavigationTest, ADestinationOffTheMeshIsTheNearestPointOnIt) {
    const Pen pen{scene(), {.gapStart = std::nullopt, .agentRadius = 0.3f}};
    platform::NavMeshAgent& agent = pen.AddAgent({0, 0, 0});
    const float inside = Pen::HALF_SIZE - Pen::FENCE_THICKNESS / 2 - 0.3f;
    for (const Vec3 target : {Vec3{3, 0, 13}, Vec3{3, 4, 40}}) {
        SCOPED_TRACE(target.z);
        ASSERT_TRUE(agent.SetDestination(target));
        const Vec3 destination = agent.Destination();
        EXPECT_NEAR(destination.x, 3, 0.2f);
        EXPECT_NEAR(destination.z, inside, 0.15f);
        EXPECT_NEAR(destination.y, 0, 0.1f);
    }
    RunFrames(60 * 8);
    EXPECT_NEAR(agent.GetTransform().Position().z, agent.Destination().z, 0.1f);
    EXPECT_EQ(pen.Surface().DistanceOutsideWalkableArea(agent.GetTransform().Position()), 0);
}

// Sixty agents sent to random points in and far outside the pen, again and again for a minute,
// bumping into each other and the middle fence: every frame each stands on the walkable ground and
// on the mesh, and none crosses the middle fence but through its gap.
TEST_F(NavigationTest, AgentsNeverLeaveTheMeshOverALongRun) {
    const Pen pen{scene(), {.gapStart = 4}};
    platform::Random::Seed(7);
    std::vector<platform::NavMeshAgent*> agents;
    std::vector<float> previousZ;
    for (int i = 0; i < 60; ++i) {
        const Vec3 start{platform::Random::Range(-9.0f, 9.0f), 0, platform::Random::Range(-9.0f, 9.0f)};
        agents.push_back(&pen.AddAgent(start, platform::Random::Range(1.0f, 4.0f)));
        previousZ.push_back(agents.back()->GetTransform().Position().z);
    }
    const platform::NavMesh& mesh = *pen.Surface().Mesh();
    for (int frame = 0; frame < 60 * 60; ++frame) {
        if (frame % 90 == 0)
            for (platform::NavMeshAgent* agent : agents)
                agent->SetDestination(
                    {platform::Random::Range(-16.0f, 16.0f), 0, platform::Random::Range(-16.0f, 16.0f)});
        RunFrames(1);
        for (std::size_t i = 0; i < agents.size(); ++i) {
            const Vec3 position = agents[i]->GetTransform().Position();
            ASSERT_EQ(pen.Surface().DistanceOutsideWalkableArea(position), 0) << "agent " << i << ", frame " << frame;
            const Vec3 onMesh = *mesh.NearestPoint(position);
            ASSERT_LT(std::hypot(onMesh.x - position.x, onMesh.z - position.z), 1e-3f) << "agent " << i;
            if ((previousZ[i] < 0) != (position.z < 0)) {
                ASSERT_GT(position.x, 4) << "agent " << i << " crossed the fence at frame " << frame;
            }
            previousZ[i] = position.z;
        }
    }
    EXPECT_EQ(engine->Navigation().AgentCount(), agents.size());
}

// A second pen like the first, one level step along z, takes the first one's mesh, and its agents
// walk in their own pen.
TEST_F(NavigationTest, ALevelLikeAnEarlierOneSharesItsMesh) {
    const Pen first{scene(), {.gapStart = 4}};
    const Pen second{scene(), {.gapStart = 4, .origin = {0, 0, 20}}};
    EXPECT_FALSE(first.Surface().MeshWasShared());
    EXPECT_TRUE(second.Surface().MeshWasShared());
    EXPECT_EQ(first.Surface().Mesh(), second.Surface().Mesh());
    EXPECT_EQ(engine->Navigation().KeptMeshCount(), 1u);
    const Pen other{scene(), {.gapStart = 2, .origin = {0, 0, 40}}};
    EXPECT_FALSE(other.Surface().MeshWasShared()) << "another fence, another mesh";

    platform::NavMeshAgent& agent = second.AddAgent({-6, 0, 15});
    ASSERT_TRUE(agent.SetDestination({-6, 0, 25}));
    EXPECT_NEAR(agent.Destination().z, 25, 1e-3f);
    float previousZ = agent.GetTransform().Position().z;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        RunFrames(1);
        const Vec3 position = agent.GetTransform().Position();
        if ((previousZ < 20) != (position.z < 20)) {
            EXPECT_GT(position.x, 4) << "crossed the fence at frame " << frame;
        }
        previousZ = position.z;
        ASSERT_EQ(second.Surface().DistanceOutsideWalkableArea(position), 0);
    }
    EXPECT_NEAR(agent.GetTransform().Position().z, 25, 0.1f);
}

// An agent taken out from under its surface is let go where it stands; one added before any
// surface exists is placed once a surface above it is built.
TEST_F(NavigationTest, AgentsFollowTheirSurface) {
    const Pen pen{scene()};
    platform::NavMeshAgent& agent = pen.AddAgent({0, 0, 0});
    agent.SetDestination({5, 0, 0});
    RunFrames(10);
    agent.GetTransform().SetParent(nullptr, true);
    agent.GetTransform().SetPosition({0, 3, 0});
    RunFrames(30);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.GetTransform().Position(), (Vec3{0, 3, 0}));
    EXPECT_EQ(agent.Destination(), agent.GetTransform().Position()) << "off the mesh it heads nowhere";

    agent.GetTransform().SetParent(&pen.Root().GetTransform(), true);
    RunFrames(1);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_NEAR(agent.GetTransform().Position().y, 0, 0.1f) << "placed on the mesh below";
}

// An agent carried out of its level (into a saucer that outlives levels) and the level unloaded
// before the next frame: the agent is still counted on the mesh, but what it is asked in between
// finds no surface and changes nothing; the next frame lets it go.
TEST_F(NavigationTest, AnAgentWhoseLevelIsUnloadedBeforeTheNextFrameIsLetGo) {
    platform::GameObject& carrier = scene().CreateObject("Carrier");
    carrier.KeepAlive();
    platform::NavMeshAgent& agent = [this]() -> platform::NavMeshAgent& {
        const Pen pen{scene()};
        return pen.AddAgent({0, 0, 0});
    }();
    ASSERT_TRUE(agent.IsOnNavMesh());
    agent.GetTransform().SetParent(&carrier.GetTransform(), true);
    scene().Unload();

    agent.SetSpeed(5);
    EXPECT_EQ(agent.Speed(), 5);
    EXPECT_FALSE(agent.SetDestination({3, 0, 0}));
    EXPECT_EQ(agent.Velocity(), Vec3{0});
    std::vector<Vec3> corners{Vec3{1}};
    agent.NextCorners(corners);
    EXPECT_TRUE(corners.empty());

    RunFrames(1);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(engine->Navigation().AgentCount(), 1u);
}

// A surface with nothing walkable below it says so and builds nothing; its agents stand still.
TEST_F(NavigationTest, ASurfaceWithoutGroundLogsAndItsAgentsStandStill) {
    const platform::LogCapture log;
    platform::GameObject& root = scene().CreateObject("Bare");
    auto& surface = root.AddComponent<platform::NavMeshSurface>();
    EXPECT_EQ(surface.Mesh(), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "Bare: no navigation mesh: there is no NavMeshWalkable ground below it"));

    platform::GameObject& object = scene().CreateObject("Agent", &root.GetTransform());
    auto& agent = object.AddComponent<platform::NavMeshAgent>();
    EXPECT_FALSE(agent.SetDestination({3, 0, 0}));
    RunFrames(30);
    EXPECT_EQ(object.GetTransform().Position(), (Vec3{0}));
}

// Bad settings are data errors at their place.
TEST_F(NavigationTest, BadSettingsAreDataErrors) {
    struct Case {
        const char* name;
        std::function<void(platform::GameObject&)> make;  // adds the faulty component
        const char* path;
    };
    const std::vector<Case> cases{
        {"an obstacle taking the box of a collider it has not",
         [](platform::GameObject& o) { o.AddComponent<platform::NavMeshObstacle>(); }, "/useCollider"},
        {"ground with a box of no height",
         [](platform::GameObject& o) {
             auto& ground = o.AddComponent<platform::NavMeshWalkable>();
             ground.useCollider = false;
             ground.size = {4, 0, 4};
         },
         "/size"},
        {"voxels of no size",
         [](platform::GameObject& o) { o.AddComponent<platform::NavMeshSurface>().settings.cellSize = 0; },
         "/cellSize"},
        {"a slope that is a wall",
         [](platform::GameObject& o) { o.AddComponent<platform::NavMeshSurface>().settings.agentMaxSlope = 90; },
         "/agentMaxSlope"},
        {"an agent walking backwards",
         [](platform::GameObject& o) { o.AddComponent<platform::NavMeshAgent>().params.speed = -1; }, "/speed"},
    };
    const platform::LogCapture quiet;  // a surface without ground logs that it has none
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::GameObject& object = scene().CreateObject("Object");
        object.SetActive(false);
        c.make(object);
        platform::DataReport report;
        platform::DataIssues issues{report, "levels/bad.json", ""};
        const platform::ComponentType* type = platform::TypeRegistry::FindComponent(*object.Components().back());
        ASSERT_NE(type, nullptr);
        type->check(*object.Components().back(), issues);
        ASSERT_EQ(report.Errors().size(), 1u) << report.ToString();
        EXPECT_EQ(report.Errors()[0].path, c.path);
    }
}

}  // namespace
