/*
 * Drives on-screen joysticks with simulated touches and checks the deflection they report, where
 * the knob and pad end up, and which input events reach the bus. The base fixture builds a canvas,
 * assembles a stick under it while inactive, and starts recording before a test makes its stick.
 * Each touch helper queues one pointer action and runs a frame, so its effects can be read as soon
 * as the helper returns. Tables of cases cover drag arithmetic and direction snapping; the
 * remaining tests cover event order, a missing canvas, fixed and floating pads, and a button lying
 * over the stick.
 */
#include "support/BusRecorder.h"
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "saucer/FixedJoystick.h"
#include "saucer/FloatingJoystick.h"
#include "saucer/Joystick.h"

#include <functional>
#include <ostream>
#include <variant>

using D_Framework::Events::ObservedEventType;
using game::AxisOptions;
using game::FixedJoystick;
using game::FloatingJoystick;
using game::Joystick;
using platform::GameObject;
using platform::RectTransform;
using platform::Vec2;

namespace {

// The canvas covers the 540x960 screen at half a pixel a canvas unit. The joystick's rectangle
// (400 units) and its pad (200 units: a radius of 50 pixels) are centred on the screen's centre.
class JoystickTest : public EngineTest {
protected:
    static constexpr Vec2 CENTRE{270, 480};
    static constexpr float RADIUS_PIXELS = 50;

    // Assembles the stick, its pad and the knob inside the pad, then activates it. The caller gets
    // a stick whose set-up has already run, so settings that the set-up must see belong in
    // configure, not after the call.
    template <class J = FixedJoystick>
    J& MakeStick(const std::function<void(J&)>& configure = {}, bool onCanvas = true) {
        GameObject& parent = onCanvas ? canvasObject : scene().CreateObject("NoCanvas");
        GameObject& stick = scene().CreateObject("Joystick", &parent.GetTransform());
        stick.SetActive(false);  // settings first; its set-up runs on activation
        stick.AddComponent<RectTransform>().SetSizeDelta({400, 400});
        RectTransform& pad = Element("Pad", stick, {200, 200});
        RectTransform& knob = Element("Knob", pad.GetGameObject(), {80, 80});
        // This anchor and the offset below are deliberately wrong starting values. Without them
        // the set-up test could pass on a knob that had been centred from the beginning.
        knob.SetAnchorMin({0, 0});  // the set-up centres it
        knob.SetAnchoredPosition({7, 7});
        J& joystick = stick.AddComponent<J>();
        joystick.background = &pad;
        joystick.handle = &knob;
        // Runs once pad and knob are assigned, so a test may also move the pad here, and before
        // activation, so the set-up works with the test's values.
        if (configure) configure(joystick);
        stick.SetActive(true);
        return joystick;
    }
    RectTransform& Element(const char* name, GameObject& parent, Vec2 size) {
        GameObject& object = scene().CreateObject(name, &parent.GetTransform());
        object.AddComponent<platform::Image>();
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.SetSizeDelta(size);
        return rect;
    }

    // Positions are screen pixels with y growing downwards, while the stick's input has y growing
    // upwards. The frame run here is what delivers the queued press.
    void Press(Vec2 at) {
        engine->GetInput().QueuePress(at);
        RunFrames(1);
    }
    void Move(Vec2 to) {
        engine->GetInput().QueueMove(to);
        RunFrames(1);
    }
    void Release() {
        engine->GetInput().QueueRelease();
        RunFrames(1);
    }
    // The physics steps the next frames run.
    std::int64_t StepsIn(int frames) {
        // Taking the difference leaves out steps run earlier. Tests compare against this number
        // because the count of physics steps need not equal the count of frames.
        const auto before = time().fixedStepCount;
        RunFrames(frames);
        return time().fixedStepCount - before;
    }

    // A reference member must be bound on construction, so the lambda is called on the spot. The
    // canvas therefore exists before any test body calls MakeStick.
    GameObject& canvasObject = [this]() -> GameObject& {
        GameObject& object = scene().CreateObject("Canvas");
        object.AddComponent<platform::Canvas>();
        return object;
    }();
    // Counts add up from the fixture's construction until Clear is called, so a test with several
    // presses compares against the running total.
    BusRecorder bus{ObservedEventType::InputStarted, ObservedEventType::InputCommencing,
                    ObservedEventType::InputStopped};
};

// One drag and its expected result. Input is the drag divided by the 50 pixel radius with y
// flipped, and the knob moves by input times 100 canvas units times handleRange: {25, -10} pixels
// gives {0.5, 0.2} and puts the knob at {50, 20}.
struct DragCase {
    // Becomes part of the test's name, so it must be unique within its table and free of spaces
    // and punctuation.
    const char* name;
    AxisOptions axisOptions;
    // A share of the radius: 0.5 swallows drags of up to and including 25 pixels.
    float deadZone;
    float handleRange;
    Vec2 dragPixels;  // from the pad's centre, screen pixels (y down)
    Vec2 input;
    Vec2 knob;  // canvas units
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

class JoystickDragTest : public JoystickTest, public testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDragTest, GivesTheInputAndPutsTheKnob) {
    const DragCase& c = GetParam();
    Joystick& stick = MakeStick<FixedJoystick>([&](Joystick& j) {
        j.axisOptions = c.axisOptions;
        j.SetDeadZone(c.deadZone);
        j.SetHandleRange(c.handleRange);
    });
    // The press lands on the pad's centre, so the deflection measured below comes from the move
    // alone.
    Press(CENTRE);
    Move(CENTRE + c.dragPixels);

    EXPECT_NEAR(stick.Input().x, c.input.x, 1e-5f);
    EXPECT_NEAR(stick.Input().y, c.input.y, 1e-5f);
    // Guards the unit circle as a whole: two components could each look plausible while together
    // exceeding full deflection.
    EXPECT_LE(glm::length(stick.Input()), 1.0f + 1e-6f);
    const Vec2 knob = stick.handle->AnchoredPosition();
    EXPECT_NEAR(knob.x, c.knob.x, 1e-3f);
    EXPECT_NEAR(knob.y, c.knob.y, 1e-3f);
}

// One over the square root of two: each component of a unit vector at 45 degrees.
constexpr float DIAGONAL = 0.70710678f;

// Past the dead zone the input is not rescaled: 26 pixels gives 0.52, not a small value starting
// from zero. The unused axis is dropped before the length is limited: {10, 200} is {0.2, -4}, and
// limiting that first would leave y near -0.9988 instead of -1. In the diagonal case {2, 2}
// shrinks to {0.707, 0.707}, and a handleRange of 0.5 puts the knob at about 35.4 units on each
// axis.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickDragTest,
    testing::Values(DragCase{"InsideThePad", AxisOptions::Both, 0, 1, {25, -10}, {0.5f, 0.2f}, {50, 20}},
                    DragCase{"ScreenDownIsInputDown", AxisOptions::Both, 0, 1, {0, 40}, {0, -0.8f}, {0, -80}},
                    DragCase{"InsideTheDeadZone", AxisOptions::Both, 0.5f, 1, {20, 0}, {0, 0}, {0, 0}},
                    DragCase{"OnTheDeadZoneEdge", AxisOptions::Both, 0.5f, 1, {25, 0}, {0, 0}, {0, 0}},
                    DragCase{"JustPastTheDeadZone", AxisOptions::Both, 0.5f, 1, {26, 0}, {0.52f, 0}, {52, 0}},
                    DragCase{"BeyondTheRim", AxisOptions::Both, 0, 1, {150, 0}, {1, 0}, {100, 0}},
                    DragCase{"BeyondTheRimDiagonally",
                             AxisOptions::Both,
                             0,
                             0.5f,
                             {100, -100},
                             {DIAGONAL, DIAGONAL},
                             {100 * DIAGONAL * 0.5f, 100 * DIAGONAL * 0.5f}},
                    DragCase{"HorizontalOnlyStraightUp", AxisOptions::Horizontal, 0, 1, {0, -30}, {0, 0}, {0, 0}},
                    DragCase{"HorizontalOnlyDiagonal", AxisOptions::Horizontal, 0, 1, {30, -30}, {0.6f, 0}, {60, 0}},
                    DragCase{"VerticalOnlyDiagonal", AxisOptions::Vertical, 0, 1, {-30, -30}, {0, 0.6f}, {0, 60}},
                    DragCase{"VerticalOnlyBeyondTheRim", AxisOptions::Vertical, 0, 1, {10, 200}, {0, -1}, {0, -100}}),
    [](const auto& info) { return std::string(info.param.name); });

// Negative settings read back without their sign. The knob must lose the off-centre anchor and
// offset MakeStick gave it, and the pad's pivot must be its middle, since deflection is measured
// from there.
TEST_F(JoystickTest, SetUpCentresTheKnobAndKeepsTheAbsoluteRanges) {
    Joystick& stick = MakeStick<FixedJoystick>([](Joystick& j) {
        j.SetDeadZone(-0.25f);
        j.SetHandleRange(-2);
    });
    EXPECT_FLOAT_EQ(stick.DeadZone(), 0.25f);
    EXPECT_FLOAT_EQ(stick.HandleRange(), 2);
    EXPECT_EQ(stick.handle->AnchorMin(), Vec2(0.5f));
    EXPECT_EQ(stick.handle->AnchorMax(), Vec2(0.5f));
    EXPECT_EQ(stick.handle->Pivot(), Vec2(0.5f));
    EXPECT_EQ(stick.handle->AnchoredPosition(), Vec2(0));
    EXPECT_EQ(stick.background->Pivot(), Vec2(0.5f));
}

TEST_F(JoystickTest, RaisesInputCommencingOnEveryPhysicsStepWhileDeflected) {
    MakeStick();
    Press(CENTRE);
    Move(CENTRE + Vec2{RADIUS_PIXELS, 0});
    // Drops the events raised during the press and move frames, so that the count covers exactly
    // the steps measured next.
    bus.Clear();
    const auto steps = StepsIn(30);
    // With no steps run, the comparison below would pass as zero equals zero.
    ASSERT_GT(steps, 0);
    EXPECT_EQ(bus.Count(ObservedEventType::InputCommencing), static_cast<std::size_t>(steps));
    EXPECT_EQ(std::get<Vec2>(bus.heard.back().payload), Vec2(1, 0));
}

TEST_F(JoystickTest, PressInsideTheDeadZoneStartsButNeverCommences) {
    Joystick& stick = MakeStick<FixedJoystick>([](Joystick& j) { j.SetDeadZone(0.3f); });
    // {10, 5} pixels is {0.2, -0.1}, a length of about 0.22 and so under the dead zone of 0.3. The
    // start event follows the touch, while InputCommencing needs a deflection.
    Press(CENTRE + Vec2{10, 5});
    EXPECT_EQ(bus.Count(ObservedEventType::InputStarted), 1u);
    EXPECT_EQ(stick.Input(), Vec2(0));
    EXPECT_EQ(stick.handle->AnchoredPosition(), Vec2(0));
    RunFrames(20);
    EXPECT_EQ(bus.Count(ObservedEventType::InputCommencing), 0u);
}

TEST_F(JoystickTest, ReleaseResetsBeforeItAnnouncesTheStop) {
    Joystick& stick = MakeStick();
    Press(CENTRE);
    Move(CENTRE + Vec2{30, -30});
    // Nine is a value neither result can take here, so a zero afterwards proves that the listener
    // ran and saw the reset stick.
    Vec2 inputWhenStopped{9};
    Vec2 knobWhenStopped{9};
    // Reads the stick while the event is being raised. Checking after Release returns could not
    // tell a reset before the announcement from one after it.
    bus.onHeard = [&](const BusRecorder::Heard& heard) {
        if (heard.type != ObservedEventType::InputStopped) return;
        inputWhenStopped = stick.Input();
        knobWhenStopped = stick.handle->AnchoredPosition();
    };
    Release();
    EXPECT_EQ(bus.Count(ObservedEventType::InputStopped), 1u);
    EXPECT_EQ(inputWhenStopped, Vec2(0));
    EXPECT_EQ(knobWhenStopped, Vec2(0));
    bus.Clear();
    RunFrames(10);
    EXPECT_EQ(bus.Count(ObservedEventType::InputCommencing), 0u);
}

// Switching input off silences only InputCommencing; listeners still hear the touch begin and end.
TEST_F(JoystickTest, InactiveStickStartsAndStopsButNeverCommences) {
    Joystick& stick = MakeStick<FixedJoystick>([](Joystick& j) { j.ToggleInput(false); });
    Press(CENTRE);
    Move(CENTRE + Vec2{RADIUS_PIXELS, 0});
    RunFrames(10);
    Release();
    EXPECT_EQ(bus.Count(ObservedEventType::InputStarted), 1u);
    EXPECT_EQ(bus.Count(ObservedEventType::InputCommencing), 0u);
    EXPECT_EQ(bus.Count(ObservedEventType::InputStopped), 1u);

    stick.ToggleInput(true);
    Press(CENTRE);
    Move(CENTRE + Vec2{RADIUS_PIXELS, 0});
    RunFrames(10);
    // The total was still zero before the switch, so anything counted here comes from the second
    // drag.
    EXPECT_GT(bus.Count(ObservedEventType::InputCommencing), 0u);
}

TEST_F(JoystickTest, WithoutACanvasItSaysSoOnceAndTakesNoInput) {
    // Keeps the expected error off the console while the capture still counts it. The setting is
    // not tied to this fixture, so the last line turns it back on for later tests.
    platform::Log::SetConsoleEnabled(false);
    platform::LogCapture log;
    // Off any canvas the screen is the layout, one unit a pixel: the pad sits at the top left.
    Joystick& stick = MakeStick<FixedJoystick>({}, false);
    EXPECT_EQ(log.Count(platform::LogLevel::Error, Joystick::NO_CANVAS_ERROR), 1);

    // The handlers are called directly, so the result does not depend on whether a touch would
    // find a stick that has no canvas.
    stick.OnPointerDown({Vec2{0, 0}, Vec2{0, 0}, Vec2{0}});
    stick.OnDrag({Vec2{40, 40}, Vec2{0, 0}, Vec2{40, 40}});
    RunFrames(10);
    EXPECT_EQ(stick.Input(), Vec2(0));
    EXPECT_EQ(bus.Count(ObservedEventType::InputStarted), 0u);
    EXPECT_EQ(bus.Count(ObservedEventType::InputCommencing), 0u);

    stick.OnPointerUp({Vec2{40, 40}, Vec2{0, 0}, Vec2{0}});
    // The stop is announced even though no start was, so listeners must cope with an unpaired
    // InputStopped.
    EXPECT_EQ(bus.Count(ObservedEventType::InputStopped), 1u);
    EXPECT_EQ(log.Count(platform::LogLevel::Error, Joystick::NO_CANVAS_ERROR), 1);
    platform::Log::SetConsoleEnabled(true);
}

struct SnapCase {
    const char* name;
    AxisOptions axisOptions;
    Vec2 dragPixels;
    // Snapped components are -1, 0 or 1, with y upwards: a diagonal drag keeps both at full size
    // instead of a unit-length vector.
    Vec2 direction;  // (Horizontal, Vertical) with both snaps on
};
void PrintTo(const SnapCase& c, std::ostream* out) { *out << c.name; }

class JoystickSnapTest : public JoystickTest, public testing::WithParamInterface<SnapCase> {};

TEST_P(JoystickSnapTest, SnapsTheQueriesButNotTheInput) {
    const SnapCase& c = GetParam();
    Joystick& stick = MakeStick<FixedJoystick>([&](Joystick& j) {
        j.axisOptions = c.axisOptions;
        j.snapX = true;
        j.snapY = true;
    });
    Press(CENTRE);
    Move(CENTRE + c.dragPixels);
    EXPECT_EQ(stick.Direction(), c.direction);

    // Turning the snaps off mid-touch brings the raw deflection back without a new move, so
    // snapping happens on the query and leaves the stored input alone.
    stick.snapX = stick.snapY = false;
    EXPECT_EQ(stick.Direction(), stick.Input());
}

// Angles are measured from the vertical: at 7 degrees x vanishes, at 76 degrees y does, and at 45
// both stay. With a single axis the angle plays no part: {-3, -40} is nearly straight up, yet its
// small x of -0.06 becomes -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickSnapTest,
    testing::Values(SnapCase{"NearlyStraightUp", AxisOptions::Both, {5, -40}, {0, 1}},  // 7 degrees off up
                    SnapCase{"Diagonal", AxisOptions::Both, {-20, 20}, {-1, -1}},
                    SnapCase{"NearlySideways", AxisOptions::Both, {40, -10}, {1, 0}},  // 76 degrees off up
                    SnapCase{"NearlyStraightDown", AxisOptions::Both, {-5, 40}, {0, -1}},
                    SnapCase{"CentredGivesZero", AxisOptions::Both, {0, 0}, {0, 0}},
                    SnapCase{"OneAxisTakesTheSign", AxisOptions::Horizontal, {-3, -40}, {-1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickTest, FixedPadStaysWhereTheLayoutPutsIt) {
    ASSERT_NE(platform::TypeRegistry::FindComponent("FixedJoystick"), nullptr) << "scene data can choose it";
    // The layout puts the pad 30 pixels right of the touch area's centre.
    const Vec2 padCentre = CENTRE + Vec2{30, 0};
    // 60 canvas units are 30 pixels.
    FixedJoystick& stick = MakeStick<FixedJoystick>([](Joystick& j) { j.background->SetAnchoredPosition({60, 0}); });
    GameObject& pad = stick.background->GetGameObject();
    const auto padAt = [&] { return stick.background->ScreenPosition(); };
    EXPECT_TRUE(pad.ActiveSelf()) << "shown before any touch";
    EXPECT_EQ(padAt(), padCentre);

    // A press beside the pad's centre is a deflection from it, not a new centre.
    Press(CENTRE);
    // The press is 30 pixels left of the pad's centre, and -30 / 50 is -0.6.
    EXPECT_NEAR(stick.Input().x, -0.6f, 1e-5f);
    EXPECT_EQ(padAt(), padCentre);
    // Twice the radius caps the input at 1, and the pad must not trail after the finger.
    Move(padCentre + Vec2{2 * RADIUS_PIXELS, 0});
    EXPECT_EQ(stick.Input(), Vec2(1, 0));
    Release();
    EXPECT_TRUE(pad.ActiveSelf()) << "still shown after the release";
    EXPECT_EQ(padAt(), padCentre);
}

class FloatingJoystickTest : public JoystickTest {
protected:
    // Anchors count upwards from the bottom, so a top anchor of 0.75 lies at screen y 240, and
    // touches from there down to 960 belong to the stick.
    FloatingJoystick& MakeFloating() {
        return MakeStick<FloatingJoystick>([](FloatingJoystick& j) {
            // The touch area: the lower three quarters of the screen.
            auto* area = j.GetGameObject().GetComponent<RectTransform>();
            area->SetAnchorMin({0, 0});
            area->SetAnchorMax({1, 0.75f});
            // With stretched anchors the size is added to the anchored area, so the 400 units from
            // MakeStick would otherwise make it larger than intended.
            area->SetSizeDelta({0, 0});
        });
    }
};

TEST_F(FloatingJoystickTest, PadIsShownCentredOnThePressAndHiddenOnRelease) {
    FloatingJoystick& stick = MakeFloating();
    GameObject& pad = stick.background->GetGameObject();
    EXPECT_FALSE(pad.ActiveSelf());

    const Vec2 press{120, 800};
    Press(press);
    ASSERT_TRUE(pad.ActiveSelf());
    const Vec2 padCentre = stick.background->ScreenPosition();
    EXPECT_NEAR(padCentre.x, press.x, 1e-3f);
    EXPECT_NEAR(padCentre.y, press.y, 1e-3f);
    EXPECT_EQ(bus.Count(ObservedEventType::InputStarted), 1u);
    // Holds only if the pad is moved under the finger before the deflection is measured.
    EXPECT_EQ(stick.Input(), Vec2(0)) << "the press lies on the pad's centre";

    Move(press + Vec2{0, -RADIUS_PIXELS / 2});
    EXPECT_NEAR(stick.Input().y, 0.5f, 1e-5f);

    Release();
    EXPECT_FALSE(pad.ActiveSelf());
    EXPECT_EQ(bus.Count(ObservedEventType::InputStopped), 1u);

    // The next press elsewhere moves the pad there.
    Press({400, 300});
    EXPECT_NEAR(stick.background->ScreenPosition().x, 400, 1e-3f);
    EXPECT_NEAR(stick.background->ScreenPosition().y, 300, 1e-3f);
}

// Screen y 100 lies above the area's edge at 240, so the pad stays hidden and no start is raised.
TEST_F(FloatingJoystickTest, PressInTheTopQuarterIsNotTaken) {
    FloatingJoystick& stick = MakeFloating();
    Press({270, 100});
    EXPECT_FALSE(stick.background->GetGameObject().ActiveSelf());
    EXPECT_EQ(bus.Count(ObservedEventType::InputStarted), 0u);
}

// The HUD lies on a canvas over the joystick's: a press on one of its buttons is the button's
// alone, and a click needs the release over it too.
TEST_F(JoystickTest, APressOnAButtonOverTheStickClicksItWithoutWakingTheStick) {
    // Keeps the 400 unit touch area, 100 pixels to each side of the centre. The button covers only
    // 25 pixels to each side, so a press 60 pixels out reaches the stick alone.
    MakeStick<FloatingJoystick>();
    GameObject& hud = scene().CreateObject("HUD");
    hud.AddComponent<platform::Canvas>();
    RectTransform& rect = Element("Button", hud, {100, 100});  // 50 pixels across the screen's centre
    auto& button = rect.GetGameObject().AddComponent<platform::Button>();
    struct Clicks {
        int count = 0;
        void Heard() { ++count; }
    } clicks;
    button.OnClick.Add({&clicks, &Clicks::Heard});

    Press(CENTRE);
    Release();
    EXPECT_EQ(clicks.count, 1);
    Press(CENTRE);
    Move(CENTRE + Vec2{60, 0});
    Release();
    EXPECT_EQ(clicks.count, 1) << "released beside it: no click";
    button.interactable = false;
    Press(CENTRE);
    Release();
    EXPECT_EQ(clicks.count, 1) << "a greyed-out button does not click";
    EXPECT_EQ(bus.Count(ObservedEventType::InputStarted), 0u) << "and still keeps the press from the stick";

    Press(CENTRE + Vec2{60, 0});
    EXPECT_EQ(bus.Count(ObservedEventType::InputStarted), 1u) << "beside the button the stick wakes";
    Release();
    // At zero scale the button covers no area, so the same press at the centre that it blocked
    // before now goes through to the stick.
    rect.SetLocalScale(platform::Vec3{0});  // a hidden panel
    Press(CENTRE);
    EXPECT_EQ(bus.Count(ObservedEventType::InputStarted), 2u) << "a button scaled away takes no press";
}

}  // namespace

