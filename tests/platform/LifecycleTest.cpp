/*
 * Pins down when the engine calls a component's hooks and when objects are freed. Recorder
 * components append name:Hook to one shared list and Frame puts a bar into it before each engine
 * frame, so the expected list of a table case reads as a timeline: what stands before the first
 * bar ran outside a frame. The tests after the table check handles, delayed destruction,
 * unloading, lookup and physics step counts, and at the end which frame hooks the scene walks for
 * a component.
 */
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

#include <functional>
#include <string>
#include <vector>

using platform::GameObject;
using platform::Ref;

namespace {

// Shared by the recording classes below and not emptied when a test ends, so a test that compares
// it has to clear it first.
std::vector<std::string> calls;

// Records every hook as "name:Hook".
class Recorder : public platform::Component {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    std::function<void(Recorder&)> onUpdate;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        // Noted before the callback runs, so hooks that the callback sets off, such as B:Awake,
        // come after A:Update in the list.
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { calls.push_back(name_ + ":" + hook); }
    std::string name_;
};

struct LifecycleCase {
    const char* name;
    std::function<void(platform::Engine&)> script;
    std::vector<std::string> expected;
};

void Frame(platform::Engine& engine) {
    calls.push_back("|");
    engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
}

class LifecycleTest : public EngineTest, public testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleTest, HooksRunInOrder) {
    calls.clear();
    GetParam().script(*engine);
    EXPECT_EQ(calls, GetParam().expected);
}

// With 1/60 s frames the first frame has no physics step and the second has one.
const LifecycleCase cases[] = {
    {"CreatedAtLoad",
     [](platform::Engine& e) {
         // Awake and OnEnable run inside AddComponent, before the first bar. Start waits for the
         // next frame and comes once, ahead of that frame's updates.
         e.GetScene().CreateObject("a").AddComponent<Recorder>("A");
         Frame(e);
         Frame(e);
     },
     {"A:Awake", "A:OnEnable", "|", "A:Start", "A:Update", "A:LateUpdate", "|", "A:FixedUpdate", "A:Update",
      "A:LateUpdate"}},
    {"AddedDuringUpdateStartsNextFrame",
     [](platform::Engine& e) {
         auto& a = e.GetScene().CreateObject("a").AddComponent<Recorder>("A");
         // Clears itself so that only one B is made. B wakes at once, in the middle of A's Update,
         // but gets neither Start nor LateUpdate in that frame; in the next, its Start comes
         // before the physics step.
         a.onUpdate = [](Recorder& self) {
             self.GetScene().CreateObject("b").AddComponent<Recorder>("B");
             self.onUpdate = nullptr;
         };
         Frame(e);
         Frame(e);
     },
     {"A:Awake", "A:OnEnable", "|", "A:Start", "A:Update", "B:Awake", "B:OnEnable", "A:LateUpdate", "|",
      "B:Start", "A:FixedUpdate", "B:FixedUpdate", "A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"}},
    {"DeactivatedAndReactivated",
     [](platform::Engine& e) {
         auto& object = e.GetScene().CreateObject("a");
         object.AddComponent<Recorder>("A");
         Frame(e);
         // OnDisable and OnEnable run inside SetActive, and the frame between them calls nothing.
         // Awake does not come a second time.
         object.SetActive(false);
         Frame(e);
         object.SetActive(true);
     },
     {"A:Awake", "A:OnEnable", "|", "A:Start", "A:Update", "A:LateUpdate", "A:OnDisable", "|", "A:OnEnable"}},
    {"AddedToInactiveObjectWaitsForActivation",
     [](platform::Engine& e) {
         auto& object = e.GetScene().CreateObject("a");
         // An inactive object holds back even Awake: the frame passes with no hook, and activation
         // then runs Awake and OnEnable together.
         object.SetActive(false);
         object.AddComponent<Recorder>("A");
         Frame(e);
         object.SetActive(true);
     },
     {"|", "A:Awake", "A:OnEnable"}},
    {"DisabledComponentSkipsUpdates",
     [](platform::Engine& e) {
         auto& a = e.GetScene().CreateObject("a").AddComponent<Recorder>("A");
         Frame(e);
         // Switching off the component alone gives the same hooks as switching off its object.
         a.SetEnabled(false);
         Frame(e);
         a.SetEnabled(true);
     },
     {"A:Awake", "A:OnEnable", "|", "A:Start", "A:Update", "A:LateUpdate", "A:OnDisable", "|", "A:OnEnable"}},
    {"DestroyedAtEndOfFrame",
     [](platform::Engine& e) {
         auto& a = e.GetScene().CreateObject("a").AddComponent<Recorder>("A");
         // Destroy does not act at once: LateUpdate still runs, OnDisable and OnDestroy follow at
         // the end of the same frame, and the second frame is empty.
         a.onUpdate = [](Recorder& self) { self.GetScene().Destroy(self.GetGameObject()); };
         Frame(e);
         Frame(e);
     },
     {"A:Awake", "A:OnEnable", "|", "A:Start", "A:Update", "A:LateUpdate", "A:OnDisable", "A:OnDestroy", "|"}},
    {"DestroyedNeverAwokenRunsNoHooks",
     [](platform::Engine& e) {
         auto& object = e.GetScene().CreateObject("a");
         // Inactive from the start, the component never gets Awake, and so its destruction calls
         // neither OnDisable nor OnDestroy.
         object.SetActive(false);
         object.AddComponent<Recorder>("A");
         e.GetScene().Destroy(object);
         Frame(e);
     },
     {"|"}},
    {"ParentDeactivationReachesChildren",
     [](platform::Engine& e) {
         auto& parent = e.GetScene().CreateObject("p");
         parent.AddComponent<Recorder>("P");
         e.GetScene().CreateObject("c", &parent.GetTransform()).AddComponent<Recorder>("C");
         // The parent's hooks come before the child's, when switching off and destroying as well.
         // Destroy is called before the frame, yet that frame still runs in full, Start included,
         // before the two go.
         parent.SetActive(false);
         parent.SetActive(true);
         e.GetScene().Destroy(parent);
         Frame(e);
     },
     {"P:Awake", "P:OnEnable", "C:Awake", "C:OnEnable", "P:OnDisable", "C:OnDisable", "P:OnEnable", "C:OnEnable",
      "|", "P:Start", "C:Start", "P:Update", "C:Update", "P:LateUpdate", "C:LateUpdate", "P:OnDisable",
      "C:OnDisable", "P:OnDestroy", "C:OnDestroy"}},
    {"ReparentingUnderInactiveParentDisables",
     [](platform::Engine& e) {
         auto& parent = e.GetScene().CreateObject("p");
         parent.SetActive(false);
         auto& child = e.GetScene().CreateObject("c");
         child.AddComponent<Recorder>("C");
         // Moving under an inactive parent disables the child at once, without a frame. Its own
         // flag stays on; only the state worked out through its parents changes.
         child.GetTransform().SetParent(&parent.GetTransform());
         EXPECT_FALSE(child.ActiveInHierarchy());
         EXPECT_TRUE(child.ActiveSelf());
     },
     {"C:Awake", "C:OnEnable", "C:OnDisable"}},
    {"ShutdownTearsDownEverything",
     [](platform::Engine& e) {
         e.GetScene().CreateObject("a").AddComponent<Recorder>("A");
         // Ten seconds are far from over after one frame, so the object is still waiting to go
         // when DestroyAll runs; it is torn down without the wait, and OnDestroy comes once only.
         e.GetScene().Destroy(*e.GetScene().FindObject("a"), 10.0f);
         Frame(e);
         e.GetScene().DestroyAll();
     },
     {"A:Awake", "A:OnEnable", "|", "A:Start", "A:Update", "A:LateUpdate", "A:OnDisable", "A:OnDestroy"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LifecycleTest, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

class SceneTest : public EngineTest {};

TEST_F(SceneTest, RefsReadEmptyOnceTheObjectIsFreed) {
    auto& object = scene().CreateObject("a");
    Ref<GameObject> ref = object;
    Ref<Recorder> component = object.AddComponent<Recorder>("A");
    scene().Destroy(object);
    EXPECT_TRUE(ref) << "destruction is deferred to the end of the frame";
    RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(component);
    // A new object may reuse the slot; the old handle must not see it.
    auto& next = scene().CreateObject("b");
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<GameObject>(next).Get(), &next);
}

TEST_F(SceneTest, DelayedDestructionWaitsForItsTime) {
    Ref<GameObject> ref = scene().CreateObject("level");
    scene().Destroy(*ref, 2.5f);
    RunFrames(149);  // 2.483 s
    EXPECT_TRUE(ref);
    RunFrames(1);  // 2.5 s after the call
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, DestroyingAnotherObjectDuringUpdateStillLetsItFinishTheFrame) {
    calls.clear();
    // Created first, so V has had its Update by the time K destroys it; what is left to see is
    // that LateUpdate still reaches it.
    auto& victim = scene().CreateObject("victim").AddComponent<Recorder>("V");
    auto& killer = scene().CreateObject("killer").AddComponent<Recorder>("K");
    killer.onUpdate = [&victim](Recorder& self) {
        self.GetScene().Destroy(victim.GetGameObject());
        self.onUpdate = nullptr;
    };
    Ref<Recorder> victimRef = victim;
    RunFrames(1);
    EXPECT_FALSE(victimRef);
    const std::vector<std::string> tail(calls.end() - 4, calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"V:LateUpdate", "K:LateUpdate", "V:OnDisable", "V:OnDestroy"}));
}

TEST_F(SceneTest, UnloadKeepsWhatIsKeptAlive) {
    auto& kept = scene().CreateObject("kept");
    auto& child = scene().CreateObject("child", &kept.GetTransform());
    // KeepAlive is called on the middle object, so the grandchild survives only if the mark holds
    // for the whole tree under the root. Unload frees the rest at once; no frame is run here.
    Ref<GameObject> keptChild = scene().CreateObject("grandchild", &child.GetTransform());
    child.KeepAlive();  // marks the root
    Ref<GameObject> gone = scene().CreateObject("gone");
    scene().Unload();
    EXPECT_TRUE(keptChild);
    EXPECT_FALSE(gone);
}

TEST_F(SceneTest, FindsComponentsOnObjectsChildrenAndScene) {
    auto& root = scene().CreateObject("root");
    auto& child = scene().CreateObject("child", &root.GetTransform());
    auto& leaf = child.AddComponent<Recorder>("L");
    // GetComponent looks at the object itself only. The component searches through children and
    // scene pass over inactive objects unless given true, whereas FindObject still finds the
    // inactive child by name.
    EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &leaf);
    EXPECT_EQ(scene().FindComponent<Recorder>(), &leaf);
    child.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &leaf);
    EXPECT_EQ(scene().FindComponent<Recorder>(), nullptr);
    EXPECT_EQ(scene().FindComponent<Recorder>(true), &leaf);
    EXPECT_EQ(scene().FindObject("child"), &child);
}

TEST_F(SceneTest, PhysicsStepsFollowAccumulatedTime) {
    RunFrames(60);
    EXPECT_EQ(time().frameCount, 60);
    EXPECT_NEAR(time().time, 1.0, 1e-6);
    // One second holds 50 steps of 1/50 s, fewer than the 60 frames, so some frames run no step.
    EXPECT_EQ(time().fixedStepCount, 50);
    EXPECT_FLOAT_EQ(time().deltaTime, 1.0f / 60.0f);
}

}  // namespace

// --- which frame hooks are walked -------------------------------------------------------------

// Start and the frame hooks it overrides, through a template base as the areas do, or in public.
template <class T>
class TicksLate : public platform::Component {
protected:
    void Start() override { calls.push_back("Start"); }
    void LateUpdate() override { calls.push_back("LateUpdate"); }
};

class TicksLateAndFixed final : public TicksLate<TicksLateAndFixed> {
public:
    void FixedUpdate() override { calls.push_back("FixedUpdate"); }
};

// Overrides none of the frame hooks. Start does not count as one, so the mask is 0 although Start
// still has to run.
class KeepsEveryFrameHook final : public platform::Component {
protected:
    void Start() override { calls.push_back("Start"); }
};

TEST_F(EngineTest, TheSceneWalksAComponentInTheFrameHooksItsTypeOverridesOnly) {
    calls.clear();
    GameObject& object = scene().CreateObject("Ticker");
    using platform::FrameHook;
    using platform::FrameHookBit;
    EXPECT_EQ(object.AddComponent<KeepsEveryFrameHook>().ImplementedFrameHooks(), 0);
    EXPECT_EQ(object.AddComponent<TicksLateAndFixed>().ImplementedFrameHooks(),
              FrameHookBit(FrameHook::LateUpdate) | FrameHookBit(FrameHook::FixedUpdate));

    // 1/60 s frames and 1/50 s steps: the first frame runs no step, the second one.
    RunFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"Start", "Start", "LateUpdate", "FixedUpdate", "LateUpdate"}));
}
