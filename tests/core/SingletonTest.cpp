/*
 * Exercises a singleton component whose Instance() returns the registered one, else finds one in
 * the scene, else creates it. Registry counts its loads only while it is the registered instance,
 * which lets the tests tell a real start from that of a duplicate. The tests cover lookups before
 * and after the creation step, scene unload, destruction and a new engine.
 */
#include "support/EngineTest.h"

#include "core/Singleton.h"

namespace {

class Registry final : public D_Framework::Singleton<Registry> {
public:
    int loads = 0;

protected:
    void Awake() override {
        // The base step settles which component is registered, so it has to run before the check
        // below. A duplicate then does not count as loaded.
        Singleton::Awake();
        if (IsRegisteredInstance()) ++loads;
    }
};

// Looks the singleton up in its own creation step, possibly before the singleton's.
class EarlyLookup : public platform::Component {
public:
    Registry* found = nullptr;

protected:
    void Awake() override { found = Registry::Instance(); }
};

class SingletonTest : public EngineTest {};

TEST_F(SingletonTest, InstanceCreatesANamedObjectWhenTheSceneHasNone) {
    Registry* first = Registry::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().Name(), "Registry");
    EXPECT_EQ(Registry::Instance(), first);
    // Creation and the Awake step both finish inside the first Instance() call, as no frame has
    // run.
    EXPECT_EQ(first->loads, 1);
}

TEST_F(SingletonTest, InstanceFindsTheOneInTheScene) {
    auto& placed = scene().CreateObject("Controllers").AddComponent<Registry>();
    EXPECT_EQ(Registry::Instance(), &placed);
    EXPECT_EQ(scene().Objects().size(), 1u);
}

TEST_F(SingletonTest, SecondComponentRemovesItsOwnObject) {
    auto& first = scene().CreateObject("first").AddComponent<Registry>();
    // The Ref reads as empty once its object is destroyed, where a plain reference would dangle.
    platform::Ref<platform::GameObject> second = scene().CreateObject("second");
    second->AddComponent<Registry>();
    RunFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(Registry::Instance(), &first);
}

TEST_F(SingletonTest, LookupBeforeTheCreationStepKeepsThatComponent) {
    // Both components come alive in one activation; the lookup runs first and registers the
    // singleton through the scene search before the singleton's own creation step.
    auto& holder = scene().CreateObject("holder");
    holder.SetActive(false);
    // Components wake in the order in which they were added, so the lookup has to be added first.
    auto& lookup = holder.AddComponent<EarlyLookup>();
    auto& registry = holder.AddComponent<Registry>();
    holder.SetActive(true);
    RunFrames(1);

    EXPECT_EQ(lookup.found, &registry);
    EXPECT_EQ(Registry::Instance(), &registry);
    EXPECT_EQ(registry.loads, 1);
    EXPECT_EQ(scene().FindObject("Registry"), nullptr) << "no second one was made";
}

TEST_F(SingletonTest, RegisteredInstanceSurvivesSceneUnload) {
    Registry* registry = Registry::Instance();
    scene().CreateObject("level");
    // Unloading removes "level" but keeps the registered instance's object, hence the count of 1.
    scene().Unload();
    EXPECT_EQ(Registry::Instance(), registry);
    EXPECT_EQ(scene().Objects().size(), 1u);
}

TEST_F(SingletonTest, DestroyedInstanceReadsAsNoneAndIsNotRemade) {
    Registry::Instance();
    // Unlike Unload, this removes the registered instance too. From then on Instance() gives null
    // and creates no replacement.
    scene().DestroyAll();
    EXPECT_EQ(Registry::Instance(), nullptr);
    EXPECT_TRUE(scene().Objects().empty());
}

TEST_F(SingletonTest, EveryEngineStartsAfresh) {
    Registry::Instance();
    ShutDown();
    engine.emplace();
    Registry* fresh = Registry::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->loads, 1);
}

}  // namespace
