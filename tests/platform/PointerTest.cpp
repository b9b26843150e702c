/*
 * Checks which UI element a pointer press reaches, what that element hears until the release, when
 * a button clicks, and how long pointer and key state lasts. The fixture makes a canvas and puts
 * elements on it; Press, Move and Release queue one input and run one frame, which hands it to the
 * UI. Recorder components log what reaches them, and the input's router is asked directly which
 * element is pressed or lies at a point. Tests that build elements for each case destroy them
 * again, so that none is left under the pointer in the next case.
 */
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

#include <string>
#include <vector>

using platform::Button;
using platform::Canvas;
using platform::CanvasGroup;
using platform::GameObject;
using platform::Image;
using platform::PointerEventData;
using platform::RectTransform;
using platform::Vec2;

namespace {

// One event as a Recorder got it. The data is held by value, so it can be compared after the
// handler has returned.
struct Received {
    std::string what;  // "down", "drag", "up"
    PointerEventData data;
};

// Having the pointer handlers is what makes the object a candidate for presses; the "no pointer
// handler" case below shows that an object without them is passed over.
class Recorder final : public platform::Component,
                       public platform::IPointerDownHandler,
                       public platform::IDragHandler,
                       public platform::IPointerUpHandler {
public:
    // Kept in order of arrival, so a test can compare the sequence and not just the number of
    // events.
    std::vector<Received> received;
    void OnPointerDown(const PointerEventData& data) override { received.push_back({"down", data}); }
    void OnDrag(const PointerEventData& data) override { received.push_back({"drag", data}); }
    void OnPointerUp(const PointerEventData& data) override { received.push_back({"up", data}); }
};

// Reads the input in Update, as game code does.
class KeyWatcher final : public platform::Component {
public:
    // Overwritten by each Update, so it tells about the latest frame and goes back to false
    // without a reset.
    bool sawSpace = false;

protected:
    void Update() override { sawSpace = GetScene().Service<platform::Input>().GetKeyDown("space"); }
};

// The canvas covers the 540x960 screen at half a pixel a canvas unit; its centre is (270, 480).
class PointerTest : public EngineTest {
protected:
    // The canvas is made while the fixture is constructed, so the scene has to exist once the
    // EngineTest base is.
    PointerTest() : canvasObject(MakeCanvas("Canvas")) {}

    GameObject& MakeCanvas(const char* name) {
        GameObject& object = scene().CreateObject(name);
        object.AddComponent<Canvas>();
        return object;
    }
    // An element centred on its parent's centre plus `offset` (canvas units).
    GameObject& Element(const char* name, GameObject& parent, Vec2 size = {200, 200}, Vec2 offset = {0, 0}) {
        // Creation order matters to callers: of two siblings at the same place, the one created
        // later lies on top.
        GameObject& object = scene().CreateObject(name, &parent.GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        // At half a pixel a unit, the default 200x200 covers 100x100 pixels: x 220..320 and y
        // 430..530 when centred on the canvas.
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(offset);
        return object;
    }
    Recorder& Receiver(const char* name, GameObject& parent, Vec2 size = {200, 200}, Vec2 offset = {0, 0}) {
        return Element(name, parent, size, offset).AddComponent<Recorder>();
    }

    platform::Input& input() { return engine->GetInput(); }
    // Queued input takes effect in a frame. Running that frame here lets the caller check the
    // result at once.
    void Press(Vec2 at) {
        input().QueuePress(at);
        RunFrames(1);
    }
    void Move(Vec2 to) {
        input().QueueMove(to);
        RunFrames(1);
    }
    // Takes no position: the release happens where the pointer last was.
    void Release() {
        input().QueueRelease();
        RunFrames(1);
    }

    static constexpr Vec2 CENTRE{270, 480};
    GameObject& canvasObject;
};

TEST_F(PointerTest, PressGoesToTheTopmostElementThatTakesPointerEvents) {
    struct Case {
        const char* name;
        bool coverFirst;    // made before the element beneath it, so lies under it
        bool coverIsChild;  // a child of the element beneath
        bool coverRecords;  // has a pointer handler
        // Runs after the cover has its Recorder, if it gets one, so it may look that component up.
        void (*setUp)(GameObject& cover);
        bool coverTakesPress;  // else the element beneath takes it
    };
    // The cases fall into three groups: the order of the two elements, what makes the cover let
    // the press through, and what does not. The last case has no Recorder, because the button
    // itself has to take the press.
    const Case cases[] = {
        {"a later sibling", false, false, true, [](GameObject&) {}, true},
        {"an earlier sibling", true, false, true, [](GameObject&) {}, false},
        {"a child", false, true, true, [](GameObject&) {}, true},
        {"no pointer handler", false, false, false, [](GameObject& c) { c.AddComponent<Image>(); }, false},
        {"inactive", false, false, true, [](GameObject& c) { c.SetActive(false); }, false},
        {"its handler disabled", false, false, true,
         [](GameObject& c) { c.GetComponent<Recorder>()->SetEnabled(false); }, false},
        {"faded out by a group", false, false, true, [](GameObject& c) { c.AddComponent<CanvasGroup>().SetAlpha(0); },
         false},
        {"under a group that lets raycasts through", false, false, true,
         [](GameObject& c) { c.AddComponent<CanvasGroup>().blocksRaycasts = false; }, false},
        {"an image that is no raycast target", false, false, true,
         [](GameObject& c) { c.AddComponent<Image>().raycastTarget = false; }, false},
        {"an image that is a raycast target", false, false, true, [](GameObject& c) { c.AddComponent<Image>(); }, true},
        {"scaled to zero", false, false, true,
         [](GameObject& c) {
             c.GetTransform().SetLocalScale({0, 0, 0});
         },
         false},
        {"a button that is not interactable", false, false, false,
         [](GameObject& c) { c.AddComponent<Button>().interactable = false; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& row = Element("row", canvasObject, {400, 400});
        GameObject* cover = c.coverFirst ? &Element("cover", row) : nullptr;
        Recorder& beneath = Receiver("beneath", row);
        // A cover that wasn't made first is made now, after the element beneath, either as its
        // child or as a later sibling in the row.
        if (!cover) cover = &Element("cover", c.coverIsChild ? beneath.GetGameObject() : row);
        Recorder* coverRecorder = c.coverRecords ? &cover->AddComponent<Recorder>() : nullptr;
        c.setUp(*cover);

        Press(CENTRE);
        EXPECT_EQ(input().Router().PressedElement(), c.coverTakesPress ? cover : &beneath.GetGameObject());
        // Exactly one of the two gets the press. In the "a child" case this also shows that the
        // parent doesn't hear of a press its child took.
        EXPECT_EQ(beneath.received.size(), c.coverTakesPress ? 0u : 1u);
        if (coverRecorder) {
            EXPECT_EQ(coverRecorder->received.size(), c.coverTakesPress ? 1u : 0u);
        }
        // The pointer has to be up again before the next case, or its press would not be a new
        // one.
        Release();
        scene().Destroy(row);
        RunFrames(1);
    }
}

TEST_F(PointerTest, LaterRootCanvasIsOnTopUnlessSortingOrderSaysOtherwise) {
    struct Case {
        int firstOrder, secondOrder;
        bool firstTakes;
    };
    // With equal orders the canvas made later wins. Otherwise the higher number does, whichever
    // canvas has it: 0 beats -1 for the first canvas in the third case and for the second canvas
    // in the fourth.
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {0, -1, true}, {-1, 0, false}};
    Recorder& onFirst = Receiver("on first", canvasObject);
    GameObject& second = MakeCanvas("Second canvas");
    Recorder& onSecond = Receiver("on second", second);
    for (const Case& c : cases) {
        canvasObject.GetComponent<Canvas>()->sortingOrder = c.firstOrder;
        second.GetComponent<Canvas>()->sortingOrder = c.secondOrder;
        EXPECT_EQ(input().Router().ElementAt(CENTRE),
                  c.firstTakes ? &onFirst.GetGameObject() : &onSecond.GetGameObject())
            << "sorting orders " << c.firstOrder << " and " << c.secondOrder;
    }
    // The last case left the orders at -1 and 0, so the second canvas would still win here if it
    // were enabled.
    second.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(input().Router().ElementAt(CENTRE), &onFirst.GetGameObject()) << "a disabled canvas takes nothing";
}

TEST_F(PointerTest, PressedElementGetsTheDragsAndTheReleaseWhereverThePointerGoes) {
    Recorder& left = Receiver("left", canvasObject, {200, 200}, {-300, 0});   // screen x 70..170
    Recorder& right = Receiver("right", canvasObject, {200, 200}, {300, 0});  // screen x 370..470
    // The third point is 380 pixels from the elements' centres in y, far outside their half height
    // of 50.
    const Vec2 onLeft{120, 480}, onRight{420, 480}, offBoth{270, 100};

    Press(onLeft);
    Move(onRight);
    Move(onRight);  // no movement, no drag
    Move(offBoth);
    Release();
    Move(onLeft);  // the pointer is up: no drags

    // Four events from six calls: the repeated move and the move after the release add none. The
    // loop below indexes four entries, so a wrong count has to stop the test here.
    ASSERT_EQ(left.received.size(), 4u);
    // Each delta is measured from the previous position, not from the press: the first drag is
    // (300, 0), the second (-150, -380). The release repeats the last position with a zero delta.
    const struct {
        const char* what;
        Vec2 position, delta;
    } expected[] = {{"down", onLeft, {0, 0}},
                    {"drag", onRight, onRight - onLeft},
                    {"drag", offBoth, offBoth - onRight},
                    {"up", offBoth, {0, 0}}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(left.received[i].what, expected[i].what) << i;
        EXPECT_EQ(left.received[i].data.position, expected[i].position) << i;
        EXPECT_EQ(left.received[i].data.pressPosition, onLeft) << i;
        EXPECT_EQ(left.received[i].data.delta, expected[i].delta) << i;
    }
    // The pointer was over this element during the drag, but the press had begun on the other one.
    EXPECT_TRUE(right.received.empty());
}

TEST_F(PointerTest, ElementThatGoesAwayDuringAPressGetsNothingMore) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        Recorder& pressed = Receiver("pressed", canvasObject);
        Press(CENTRE);
        if (destroy) {
            scene().Destroy(pressed.GetGameObject());
            RunFrames(1);
        } else {
            pressed.GetGameObject().SetActive(false);
        }
        // Ten pixels to the side is still inside the element's area, so the missing drag comes
        // from its going away and not from the pointer leaving it.
        Move(CENTRE + Vec2{10, 0});
        Release();
        // The Recorder can be read only if it was deactivated; after Destroy the reference is
        // dead. Its single event is the press from before it went away.
        if (!destroy) {
            EXPECT_EQ(pressed.received.size(), 1u);
            scene().Destroy(pressed.GetGameObject());
            RunFrames(1);
        }
        EXPECT_EQ(input().Router().PressedElement(), nullptr);
    }
}

TEST_F(PointerTest, ButtonClicksOnReleaseOverItselfWhileInteractable) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // pointer moves between press and release
        bool interactable;
        bool groupInteractable;
        int clicks;
    };
    const Vec2 away{270, 100};
    // What counts is where the release happens, not the path: the third case ends at (290, 500),
    // inside the button's x 220..320 and y 430..530.
    const Case cases[] = {
        {"released over it", {}, true, true, 1},
        {"released elsewhere", {away}, true, true, 0},
        {"dragged off and back", {away, CENTRE + Vec2{20, 20}}, true, true, 1},
        {"not interactable", {}, false, true, 0},
        {"under a group that is not interactable", {}, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& panel = Element("panel", canvasObject, {400, 400});
        Recorder& beneath = Receiver("beneath", panel);
        Button& button = Element("button", panel).AddComponent<Button>();
        button.interactable = c.interactable;
        // The group sits on the panel, the button's parent, so its setting has to reach the button
        // from above.
        panel.AddComponent<CanvasGroup>().interactable = c.groupInteractable;
        int clicks = 0;
        struct Counter {
            int* count;
            void Count() { ++*count; }
        } counter{&clicks};
        // The listener points at a counter on this iteration's stack. The panel and its button are
        // destroyed before the iteration ends, so the counter outlives them.
        button.OnClick.Add({&counter, &Counter::Count});

        Press(CENTRE);
        for (const Vec2& to : c.path) Move(to);
        Release();
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_TRUE(beneath.received.empty()) << "the button takes the press whether it clicks or not";
        scene().Destroy(panel);
        RunFrames(1);
    }
}

TEST_F(PointerTest, PointerAndKeyStateLastOneFrameAndUpdateSeesThem) {
    KeyWatcher& watcher = scene().CreateObject("watcher").AddComponent<KeyWatcher>();
    // Both inputs are queued before the one frame that takes them in.
    input().QueuePress({100, 200});
    input().QueueKey("Space");
    RunFrames(1);
    EXPECT_TRUE(watcher.sawSpace) << "the frame's Update sees the frame's keys";
    // Key names are compared without regard to case: "Space" was queued, and is asked for as
    // "space" and "SPACE".
    EXPECT_TRUE(input().GetKeyDown("SPACE"));
    EXPECT_FALSE(input().GetKeyDown("a"));
    EXPECT_TRUE(input().PointerHeld());
    EXPECT_TRUE(input().PointerPressedThisFrame());
    EXPECT_EQ(input().PointerPosition(), (Vec2{100, 200}));

    // With nothing new queued, the key and the press of the last frame are over, while the pointer
    // is still held because no release came.
    RunFrames(1);
    EXPECT_FALSE(watcher.sawSpace);
    EXPECT_FALSE(input().GetKeyDown("space"));
    EXPECT_FALSE(input().PointerPressedThisFrame());
    EXPECT_TRUE(input().PointerHeld());

    input().QueueRelease();
    RunFrames(1);
    EXPECT_FALSE(input().PointerHeld());
    EXPECT_TRUE(input().PointerReleasedThisFrame());
}

}  // namespace
