/*
 * Checks the event bus: who is called for a raised event, in which order and with what payload,
 * and what happens when the listeners change, fail or die. A handler pairs an owner with one of
 * its methods; tests register it for an event type and then raise that type through the fixture's
 * Raise. Most listeners write their name into the file-wide list heard, which the fixture empties
 * before each test, so the order of its entries is the order of the calls. The later tests change
 * that list of listeners from within a dispatch, free listeners without removing them, and use the
 * bus after the scene is gone.
 */
#include "support/EngineTest.h"

#include "core/events/EventController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace D_Framework::Events;

namespace {

std::vector<std::string> heard;

// A listener with a name, so a test can tell who was called and in which order.
struct Listener {
    explicit Listener(std::string listenerName) : name(std::move(listenerName)) {}
    // The handler holds this object's address, so a copy would carry a handler that still calls
    // the original.
    Listener(const Listener&) = delete;
    std::string name;
    std::function<void()> onHear;
    D_EventHandler handler{this, &Listener::Hear};

    void Hear(const EventPayload& payload) {
        std::string entry = name;
        // get_if gives null for another kind of payload, and the entry is then the bare name. With
        // progress 1 of 5, listener b writes "b(1/5)".
        if (const auto* progress = std::get_if<LevelProgressChangedData>(&payload))
            entry = fmt::format("{0}({1}/{2})", name, progress->currentProgress, progress->targetProgress);
        // Recorded before onHear runs, so a listener that throws or raises another event is
        // already in the list ahead of whatever follows.
        heard.push_back(entry);
        if (onHear) onHear();
    }
    // A second method on the same owner, there to show that removal compares the method as well as
    // the owner.
    void Other(const EventPayload&) { heard.push_back(name + ".Other"); }
};

// Registers on enable and, unlike the game's components, never removes its listener.
class ForgetfulComponent : public platform::Component {
public:
    std::string name;

protected:
    void OnEnable() override { EventController::AddListener(ObservedEventType::LevelWon, handler); }

private:
    // The name is read when the event arrives, so the tests can set it after AddComponent, even
    // though OnEnable has registered the handler by itself.
    void Hear(const EventPayload&) { heard.push_back(name); }
    D_EventHandler handler{this, &ForgetfulComponent::Hear};
};

// An engine object that lives outside the scene, so it can be freed at any moment.
struct LooseListener : platform::Object {
    void Hear(const EventPayload&) { heard.push_back("loose"); }
    D_EventHandler handler{this, &LooseListener::Hear};
};

class EventControllerTest : public EngineTest {
protected:
    EventControllerTest() { heard.clear(); }
    // Static, so that a listener's lambda can raise an event without capturing the fixture. The
    // default payload is the variant's first alternative.
    static void Raise(ObservedEventType type = ObservedEventType::LevelWon, const EventPayload& payload = {}) {
        EventController::TriggerEvent(type, payload);
    }
};

TEST_F(EventControllerTest, EventWithoutListenersIsDropped) {
    platform::LogCapture log;
    // Raised before anyone has registered for this type; the bus must neither queue the event nor
    // log anything.
    Raise(ObservedEventType::SellFinished, SellFinishedData{3, 12.5f});
    Listener late{"late"};
    EventController::AddListener(ObservedEventType::SellFinished, late.handler);
    EXPECT_TRUE(heard.empty()) << "nothing is kept for listeners that come later";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventControllerTest, ListenersAreCalledInRegistrationOrderWithThePayload) {
    Listener a{"a"}, b{"b"};
    // b registers before a although it was created after it, so the expected order can come only
    // from registration. The LevelWon entry for a must stay silent here.
    EventController::AddListener(ObservedEventType::LevelProgressChanged, b.handler);
    EventController::AddListener(ObservedEventType::LevelProgressChanged, a.handler);
    EventController::AddListener(ObservedEventType::LevelWon, a.handler);
    Raise(ObservedEventType::LevelProgressChanged, LevelProgressChangedData{1, 5});
    EXPECT_EQ(heard, (std::vector<std::string>{"b(1/5)", "a(1/5)"}));
}

TEST_F(EventControllerTest, DuplicatesAreCalledTwiceAndOneRemovalTakesOneAway) {
    Listener a{"a"}, b{"b"};
    EventController::AddListener(ObservedEventType::LevelWon, a.handler);
    EventController::AddListener(ObservedEventType::LevelWon, b.handler);
    EventController::AddListener(ObservedEventType::LevelWon, a.handler);
    Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "a"}));

    heard.clear();
    // A handler built on the spot matches the registered one, because equality rests on owner and
    // method and not on the handler object's identity. Of a, b, a the last entry goes and leaves
    // a, b; taking the first would leave b, a.
    EventController::RemoveListener(ObservedEventType::LevelWon, D_EventHandler{&a, &Listener::Hear});
    Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"})) << "the last registration went";
}

TEST_F(EventControllerTest, RemovalMatchesOwnerAndHandler) {
    Listener a{"a"}, b{"b"};
    EventController::AddListener(ObservedEventType::LevelWon, a.handler);
    EventController::AddListener(ObservedEventType::LevelWon, b.handler);
    // Three removals that must change nothing: the right owner with another method, an owner that
    // was never registered, and an event type without listeners.
    EventController::RemoveListener(ObservedEventType::LevelWon, D_EventHandler{&a, &Listener::Other});
    Listener stranger{"stranger"};
    EventController::RemoveListener(ObservedEventType::LevelWon, stranger.handler);
    EventController::RemoveListener(ObservedEventType::InputStopped, a.handler);  // never had listeners
    Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));

    heard.clear();
    EventController::RemoveListener(ObservedEventType::LevelWon, a.handler);
    EventController::RemoveListener(ObservedEventType::LevelWon, b.handler);
    Raise();
    EXPECT_TRUE(heard.empty());
}

TEST_F(EventControllerTest, DispatchWalksTheListAsItWasWhenItBegan) {
    Listener first{"first"}, second{"second"}, added{"added"};
    // During the first dispatch this removes second and registers added, yet second is still
    // called and added is not. Both changes show from the next dispatch on.
    first.onHear = [&] {
        EventController::RemoveListener(ObservedEventType::LevelWon, second.handler);
        EventController::AddListener(ObservedEventType::LevelWon, added.handler);
        first.onHear = nullptr;
    };
    EventController::AddListener(ObservedEventType::LevelWon, first.handler);
    EventController::AddListener(ObservedEventType::LevelWon, second.handler);
    Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    heard.clear();
    Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
}

TEST_F(EventControllerTest, NestedDispatchRunsToItsEndInsideTheListener) {
    Listener outer{"outer"}, inner{"inner"}, last{"last"};
    // The inner event is raised while LevelWon is still being delivered. It runs at once, so inner
    // is heard between outer and last; a queue would have put it after last.
    outer.onHear = [] { Raise(ObservedEventType::InputStarted); };
    EventController::AddListener(ObservedEventType::LevelWon, outer.handler);
    EventController::AddListener(ObservedEventType::LevelWon, last.handler);
    EventController::AddListener(ObservedEventType::InputStarted, inner.handler);
    Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"outer", "inner", "last"}));
}

TEST_F(EventControllerTest, FailingListenerStopsThatDispatch) {
    Listener failing{"failing"}, behind{"behind"};
    failing.onHear = [] { throw std::runtime_error("listener failed"); };
    EventController::AddListener(ObservedEventType::LevelWon, failing.handler);
    EventController::AddListener(ObservedEventType::LevelWon, behind.handler);
    // The exception passes through the bus to whoever raised the event, and listeners further down
    // the list are not called.
    EXPECT_THROW(Raise(), std::runtime_error);
    EXPECT_EQ(heard, std::vector<std::string>{"failing"});
}

TEST_F(EventControllerTest, PayloadIsACopyTakenWhenRaised) {
    platform::Transform& area = scene().CreateObject("NextLevelArea").GetTransform();
    platform::Ref<platform::Transform> received;
    struct Catcher {
        platform::Ref<platform::Transform>* out;
        // std::get throws if the payload holds another type, so a wrong alternative fails the test
        // instead of leaving received empty unnoticed.
        void Hear(const EventPayload& payload) { *out = std::get<platform::Ref<platform::Transform>>(payload); }
    } catcher{&received};
    EventController::AddListener(ObservedEventType::LevelWon, D_EventHandler{&catcher, &Catcher::Hear});
    Raise(ObservedEventType::LevelWon, platform::Ref<platform::Transform>(area));
    EXPECT_EQ(received.Get(), &area) << "a reference to the transform, not a copy of it";
}

// The list holds first, loose, doomed and kept, in that order, and two of the four die without
// removing themselves: doomed before the first dispatch, loose in the middle of it.
TEST_F(EventControllerTest, ListenersDestroyedWithoutRemovalAreSkipped) {
    Listener first{"first"};
    auto loose = std::make_unique<LooseListener>();
    first.onHear = [&] { loose.reset(); };  // frees a later listener in the middle of the dispatch
    EventController::AddListener(ObservedEventType::LevelWon, first.handler);
    EventController::AddListener(ObservedEventType::LevelWon, loose->handler);
    auto addComponent = [&](const char* name) -> ForgetfulComponent& {
        auto& component = scene().CreateObject(name).AddComponent<ForgetfulComponent>();
        component.name = name;
        return component;
    };
    ForgetfulComponent& doomed = addComponent("doomed");
    addComponent("kept");
    scene().Destroy(doomed.GetGameObject());
    // Destroy takes effect at the end of a frame, so one must run before doomed is really gone.
    RunFrames(1);

    // The first round loses loose while the list is being walked; the second starts with it
    // already dead, and its reset of an empty pointer does nothing.
    for (int dispatch = 0; dispatch < 2; ++dispatch) {
        heard.clear();
        Raise();
        EXPECT_EQ(heard, (std::vector<std::string>{"first", "kept"})) << "dispatch " << dispatch;
    }
}

TEST_F(EventControllerTest, BusGoneAtTheEndOfTheRunIgnoresCalls) {
    Listener a{"a"};
    EventController::AddListener(ObservedEventType::LevelWon, a.handler);
    // Destroying the scene's objects takes the bus along, and Instance() is null from then on.
    // Adding and raising must then do nothing, and the registration made before is not reached
    // either.
    scene().DestroyAll();
    EXPECT_EQ(EventController::Instance(), nullptr);
    EventController::AddListener(ObservedEventType::LevelWon, a.handler);
    Raise();
    EXPECT_TRUE(heard.empty());
}

}  // namespace
