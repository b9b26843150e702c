/*
 * Checks how a pool controller hands out, frees and reports its reusable objects, in a running
 * engine with templates loaded from test data. MakeController builds four pools; TakeCashBlock
 * then asks for one element and turns the answer into its position under the pool's parent, so
 * tests can compare plain index sequences. An active element is in use: tests free one by
 * deactivating it, and the controller activates what it hands out. The controller is reached
 * through one instance per engine, so a test that needs another working controller has to restart
 * the engine first.
 */
#include "support/EngineTest.h"

#include "core/pools/PoolController.h"
#include "platform/core/DataReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"

#include <string>
#include <vector>

using D_Framework::PoolController;
using D_Framework::PooledObjectType;
using platform::GameObject;

namespace {

// Cannot clash with a real position, since child indices start at 0.
constexpr int NONE = -1;

class PoolTest : public EngineTest {
protected:
    PoolTest() {
        platform::DataReport report;
        library = platform::AssetLibrary::Load(HERDLIFT_SOURCE_DIR "/tests/core/pool_data", report);
        // ASSERT returns from its function and so cannot be used in a constructor; a failed load
        // is recorded here and the test body still runs.
        EXPECT_TRUE(report.Ok()) << report.ToString();
    }

    platform::AssetRef<platform::SceneTemplate> Template(const std::string& name) const {
        return library->Get<platform::SceneTemplate>(name);
    }

    // A controller as a scene sets it up, one element for each pool but `cashBlocks` cash blocks,
    // each pool under its own parent.
    PoolController& MakeController(int cashBlocks) {
        GameObject& root = scene().CreateObject("Pools");
        root.SetActive(false);  // settings first, then the creation step builds the pools
        auto& controller = root.AddComponent<PoolController>();
        const char* templates[] = {"elements/dust.json", "elements/progress_bar.json", "elements/cash_block.json",
                                   "elements/money_popup.json"};
        // An entry's position in itemsToPool is its pool's type, so the templates must stand in
        // the order of the PooledObjectType values. CashBlock() below relies on the cash blocks
        // being entry 2.
        for (int type = 0; type < 4; ++type) {
            GameObject& parent = scene().CreateObject(templates[type], &root.GetTransform());
            const int amount = type == static_cast<int>(PooledObjectType::CashBlock) ? cashBlocks : 1;
            controller.itemsToPool.push_back({{Template(templates[type]), amount}, &parent.GetTransform()});
        }
        root.SetActive(true);
        return controller;
    }

    // The cash block at `index` of its pool: the pool's copies are the only children of its parent.
    static GameObject& CashBlock(PoolController& controller, int index) {
        return controller.itemsToPool[2].parent->GetChild(index)->GetGameObject();
    }
    // Where the handed-out element stands in its pool, or NONE for nothing.
    static int IndexOf(const GameObject* element) {
        if (!element) return NONE;
        // The position among the siblings equals the pool index only while the pool has this
        // parent to itself and no sibling is gone: once element 0 is destroyed, element 1 is
        // reported as 0.
        const platform::Transform& parent = *element->GetTransform().Parent();
        for (std::size_t i = 0; i < parent.ChildCount(); ++i)
            if (parent.GetChild(i) == &element->GetTransform()) return static_cast<int>(i);
        return NONE;
    }
    // Each call changes the pool: the element becomes active and the next scan starts after it, so
    // the order of calls within a test matters.
    static int TakeCashBlock(PoolController& controller) {
        return IndexOf(controller.GetPooledElement(PooledObjectType::CashBlock));
    }

    // Held by the fixture and not by the engine, so the templates stay available to MakeController
    // after ShutDown() and engine.emplace().
    std::unique_ptr<platform::AssetLibrary> library;
};

// A new pool behaves as if element 0 had been handed out last: the scan begins at 1 and wraps,
// giving 1, 2, 0 for three elements and 1, 0 for two. With a single element the wrap leads
// straight back to 0. The second NONE for three elements shows that a failed request frees
// nothing.
TEST_F(PoolTest, HandOutStartsAfterTheElementHandedOutLastAndEndsWhenAllAreInUse) {
    struct Case {
        int amount;
        std::vector<int> handedOut;
    };
    for (const Case& c : {Case{1, {0, NONE}}, Case{2, {1, 0, NONE}}, Case{3, {1, 2, 0, NONE, NONE}}}) {
        SCOPED_TRACE(c.amount);
        // A second controller in the same engine would remove itself, so every amount gets a new
        // engine.
        ShutDown();
        engine.emplace();
        PoolController& controller = MakeController(c.amount);
        std::vector<int> handedOut;
        for (std::size_t i = 0; i < c.handedOut.size(); ++i) handedOut.push_back(TakeCashBlock(controller));
        EXPECT_EQ(handedOut, c.handedOut);
    }
}

TEST_F(PoolTest, FreedElementIsFoundFromTheElementHandedOutLastOn) {
    PoolController& controller = MakeController(3);
    for (int i = 0; i < 3; ++i) TakeCashBlock(controller);  // 1, 2, 0
    // Element 0 was handed out last, so the scan passes 1, which is busy, and stops at 2. After
    // that the order is 0, 1, 2, and the same element is reached only at the very end.
    CashBlock(controller, 2).SetActive(false);
    EXPECT_EQ(TakeCashBlock(controller), 2);
    CashBlock(controller, 2).SetActive(false);
    EXPECT_EQ(TakeCashBlock(controller), 2) << "the element handed out last is the scan's final candidate";

    // The last hand-out was 2, so the scan finds 0 at once; the next one starts at 1, finds it
    // busy and goes on to 2.
    CashBlock(controller, 0).SetActive(false);
    CashBlock(controller, 2).SetActive(false);
    EXPECT_EQ(TakeCashBlock(controller), 0);
    EXPECT_EQ(TakeCashBlock(controller), 2);
    EXPECT_EQ(TakeCashBlock(controller), NONE);
}

TEST_F(PoolTest, DisableAllFreesThePoolButTheNextScanStartsAfterTheLastHandOut) {
    PoolController& controller = MakeController(3);
    GameObject* bar = controller.GetPooledElement(PooledObjectType::GrabProgressBar);
    TakeCashBlock(controller);
    TakeCashBlock(controller);  // element 2 was handed out last
    controller.DisableAllPooledElements(PooledObjectType::CashBlock);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(CashBlock(controller, i).ActiveSelf()) << i;
    EXPECT_TRUE(bar->ActiveSelf()) << "other pools keep their elements";

    // Freeing the pool leaves the scan's starting point alone, so 0 follows 2. Had it been reset
    // too, the first answer would be 1, as in a new pool.
    EXPECT_EQ(TakeCashBlock(controller), 0);
    EXPECT_EQ(TakeCashBlock(controller), 1);
}

TEST_F(PoolTest, ElementUnderAnInactiveParentCountsAsFree) {
    PoolController& controller = MakeController(2);
    TakeCashBlock(controller);
    TakeCashBlock(controller);
    ASSERT_EQ(TakeCashBlock(controller), NONE);

    // Whether an element is free depends on its activity in the hierarchy and not on its own flag:
    // with the parent off, both blocks count as free although neither was deactivated.
    controller.itemsToPool[2].parent->GetGameObject().SetActive(false);
    GameObject* again = controller.GetPooledElement(PooledObjectType::CashBlock);
    // The hand-outs were 1 and 0, and the failed third request did not move the starting point, so
    // the scan begins at 1 again.
    EXPECT_EQ(again, &CashBlock(controller, 1));
    EXPECT_TRUE(again->ActiveSelf()) << "it was never deactivated itself";
}

TEST_F(PoolTest, DestroyedElementIsNeverHandedOut) {
    PoolController& controller = MakeController(2);
    EXPECT_EQ(TakeCashBlock(controller), 1);
    // Taken before the destruction because child indices shift: once element 0 is gone,
    // CashBlock(controller, 1) no longer leads to this element. For the same reason the last check
    // compares pointers and not indices.
    platform::Ref<GameObject> element1 = CashBlock(controller, 1);
    // Element 0 was never handed out and is still inactive, so only its pending destruction keeps
    // the next scan from choosing it.
    scene().Destroy(CashBlock(controller, 0));
    EXPECT_EQ(TakeCashBlock(controller), NONE) << "its destruction is pending";
    RunFrames(1);
    EXPECT_EQ(TakeCashBlock(controller), NONE);
    element1->SetActive(false);
    EXPECT_EQ(controller.GetPooledElement(PooledObjectType::CashBlock), element1.Get());
}

TEST_F(PoolTest, GetPooledElementOutsideThePoolsGivesNothingAndCallsNothing) {
    PoolController& controller = MakeController(1);
    std::vector<GameObject*> seen;
    const auto action = [&](GameObject* element) {
        seen.push_back(element);
        // Null has to pass here, because an exhausted pool calls the action with it.
        EXPECT_TRUE(!element || element->ActiveSelf()) << "the action sees the element already handed out";
    };
    // Four pools make 0 to 3 the valid types, so -1 and 4 are the nearest misses on either side.
    for (const int type : {-1, 4, 100})
        EXPECT_EQ(controller.GetPooledElement(static_cast<PooledObjectType>(type), action), nullptr) << type;
    EXPECT_TRUE(seen.empty());

    GameObject* block = controller.GetPooledElement(PooledObjectType::CashBlock, action);
    EXPECT_EQ(controller.GetPooledElement(PooledObjectType::CashBlock, action), nullptr);
    EXPECT_EQ(seen, (std::vector<GameObject*>{block, nullptr})) << "an exhausted pool still calls the action";
}

TEST_F(PoolTest, AnExhaustedPoolLogsOneErrorAndHandsOutNothing) {
    PoolController& controller = MakeController(1);
    platform::LogCapture log;
    ASSERT_EQ(TakeCashBlock(controller), 0);
    EXPECT_EQ(log.Count(platform::LogLevel::Error, ""), 0) << "a hand-out that empties the pool is fine";

    EXPECT_EQ(TakeCashBlock(controller), NONE);
    EXPECT_EQ(TakeCashBlock(controller), NONE);
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "Pool 2 (CashBlock) has no free element left of its 1"), 1)
        << "once, however often it is asked";

    CashBlock(controller, 0).SetActive(false);
    EXPECT_EQ(TakeCashBlock(controller), 0) << "it hands out again once an element is back";
    EXPECT_EQ(TakeCashBlock(controller), NONE);
    EXPECT_NE(controller.GetPooledElement(PooledObjectType::MoneyPopup), nullptr);
    EXPECT_EQ(controller.GetPooledElement(PooledObjectType::MoneyPopup), nullptr);
    // One error comes from the cash blocks and one from the money popups; running out of cash
    // blocks a second time, after one was freed, added none.
    EXPECT_EQ(log.Count(platform::LogLevel::Error, ""), 2) << "each pool says so once:\n" << log.Lines().back().text;
}

TEST_F(PoolTest, PoolsComeFromSceneData) {
    // Opened before Instantiate so that errors logged while the pools are being built are counted.
    platform::LogCapture log;
    GameObject& pools = Template("pools.json")->Instantiate(scene(), {0, 0, 0});
    EXPECT_EQ(log.Count(platform::LogLevel::Error, ""), 0);
    PoolController* controller = PoolController::Instance();
    // Instance() makes an empty controller when there is none, so a non-null result would prove
    // little; it has to be the component from the scene data.
    ASSERT_EQ(controller, pools.GetComponent<PoolController>());

    // Copies sit at their parent's origin, inactive, with the template's own hierarchy.
    const auto names = [](const platform::Transform& parent) {
        std::vector<std::string> children;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            const GameObject& child = parent.GetChild(i)->GetGameObject();
            EXPECT_FALSE(child.ActiveSelf()) << child.Name();
            EXPECT_EQ(child.GetTransform().Position(), parent.Position()) << child.Name();
            children.push_back(child.Name());
        }
        return children;
    };
    const platform::Transform& root = pools.GetTransform();
    EXPECT_EQ(names(*root.GetChild(0)), std::vector<std::string>{"Dust"});
    // Two pools share this parent, so child index and pool index differ here: the popups are
    // children 2 and 3.
    EXPECT_EQ(names(*root.GetChild(1)),
              (std::vector<std::string>{"GrabProgressBar", "GrabProgressBar", "MoneyPopup", "MoneyPopup"}));
    EXPECT_EQ(names(*root.GetChild(2)), (std::vector<std::string>{"CashBlock", "CashBlock", "CashBlock"}));
    EXPECT_EQ(root.GetChild(2)->GetChild(0)->ChildCount(), 1u) << "the block's Mesh child is copied too";

    // A new pool of two hands out its element 1 first, which for the popups is child 2 + 1 = 3.
    EXPECT_EQ(controller->GetPooledElement(PooledObjectType::MoneyPopup),
              &root.GetChild(1)->GetChild(3)->GetGameObject());
}

TEST_F(PoolTest, DataCheckWantsATemplateAndAnAmountForEveryType) {
    struct Case {
        const char* name;
        void (*spoil)(PoolController&);
        std::vector<std::string> errors;  // the paths the check complains about
    };
    const Case cases[] = {
        {"complete", [](PoolController&) {}, {}},
        {"a type without a pool", [](PoolController& c) { c.itemsToPool.pop_back(); }, {"/itemsToPool"}},
        {"no template",
         [](PoolController& c) { c.itemsToPool[2].pooledObject = nullptr; },
         {"/itemsToPool/2/pooledObject"}},
        {"negative amount",
         [](PoolController& c) { c.itemsToPool[1].pooledAmount = -1; },
         {"/itemsToPool/1/pooledAmount"}},
        {"absurd amount",
         [](PoolController& c) { c.itemsToPool[3].pooledAmount = PoolController::MAX_POOLED_AMOUNT + 1; },
         {"/itemsToPool/3/pooledAmount"}},
    };
    PoolController& controller = MakeController(1);
    const auto complete = controller.itemsToPool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the damage would pile up: after pop_back the list has three entries,
        // and the last case would write to itemsToPool[3] out of range.
        controller.itemsToPool = complete;
        c.spoil(controller);
        platform::DataReport report;
        platform::DataIssues issues{report, "pools.json", ""};
        controller.CheckData(issues);
        std::vector<std::string> paths;
        for (const platform::DataError& error : report.Errors()) paths.push_back(error.path);
        // Comparing whole lists also catches surplus complaints: each spoiled case must yield
        // exactly one path.
        EXPECT_EQ(paths, c.errors) << report.ToString();
    }
}

TEST_F(PoolTest, InstanceMakesAnEmptyControllerWhenTheSceneHasNone) {
    PoolController* controller = PoolController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetGameObject().Name(), "PoolController");
    // The second call must find the controller the first one made. It has no pools, so even a
    // valid type yields null below.
    EXPECT_EQ(PoolController::Instance(), controller);
    EXPECT_EQ(controller->GetPooledElement(PooledObjectType::Dust), nullptr);
}

TEST_F(PoolTest, SecondControllerRemovesItsObjectAndTheFirstStaysReachable) {
    PoolController& first = MakeController(2);
    platform::Ref<GameObject> second = scene().CreateObject("second");
    second->AddComponent<PoolController>();
    // The surplus object is gone after a frame, which turns the Ref false. The first controller's
    // pool is untouched and still starts with element 1.
    RunFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(PoolController::Instance(), &first);
    EXPECT_EQ(TakeCashBlock(first), 1);
}

TEST_F(PoolTest, DisabledControllerIsGoneForGood) {
    PoolController& controller = MakeController(2);
    ASSERT_EQ(PoolController::Instance(), &controller);
    controller.SetEnabled(false);
    // Unlike in a scene that never had a controller, no substitute is made here, and enabling the
    // old one again does not bring it back.
    EXPECT_EQ(PoolController::Instance(), nullptr);
    controller.SetEnabled(true);
    EXPECT_EQ(PoolController::Instance(), nullptr);

    // `controller` belongs to the engine that ends here and must not be used below.
    ShutDown();
    engine.emplace();
    EXPECT_NE(PoolController::Instance(), nullptr) << "a new engine starts over";
}

}  // namespace
