/*
 * Checks what an event does with subscribers that go away without unsubscribing, or that change
 * the event while it is being invoked. Subscribers append to one shared list when called, so
 * comparing that list shows both who was reached and in what order. A table of ways to die drives
 * the parameterized test, while the remaining cases cover changes made from inside a handler and
 * removal through a newly built callback.
 */
#include "support/EngineTest.h"

#include "platform/core/Callback.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shared by the subscribers of all types here, so one list holds the order of calls across them.
std::vector<std::string> heard;

// A subscriber of any base: a component, a bare engine object or a plain struct. It notes
// "name:value" and then runs its reaction, if any.
template <class Base>
class Hearing : public Base {
public:
    std::string name;
    std::function<void(int)> onHear;

    // The note is written before the reaction runs, so whatever the reaction triggers is listed
    // after it.
    void Hear(int value) {
        heard.push_back(fmt::format("{0}:{1}", name, value));
        if (onHear) onHear(value);
    }
};

struct Plain {};
using Subscriber = Hearing<platform::Component>;
using LooseObject = Hearing<platform::Object>;  // an engine object outside the scene
using PlainOwner = Hearing<Plain>;

using ValueEvent = platform::Event<int>;

// The helpers are public so that the cases of a table can use them.
class CallbackTest : public EngineTest {
public:
    // The list is a global that outlives a single test, so leftovers of the previous one must go.
    CallbackTest() { heard.clear(); }
    using EngineTest::RunFrames;
    using EngineTest::scene;

    Subscriber& AddSubscriber(const std::string& name, platform::Transform* parent = nullptr) {
        auto& subscriber = scene().CreateObject(name, parent).AddComponent<Subscriber>();
        subscriber.name = name;
        return subscriber;
    }
    // Builds a new handler on each call; the event has to match it by owner and method, not by
    // identity.
    static ValueEvent::Handler HandlerOf(Subscriber& s) { return {&s, &Subscriber::Hear}; }
};

// One subscriber that goes away without unsubscribing, and how it goes.
struct Doomed {
    // Kept after the owner's death, so that the test can try a late unsubscribe with it.
    ValueEvent::Handler handler;
    std::function<void()> destroy;
};

struct DestroyCase {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing. The fixture
    // comes in as an argument because the table is built before any test exists.
    Doomed (*make)(CallbackTest& test);
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const DestroyCase& c, std::ostream* out) { *out << c.name; }

class SubscriberDestroyedTest : public CallbackTest, public testing::WithParamInterface<DestroyCase> {};

const DestroyCase destroyCases[] = {
    {"ComponentsObjectDestroyed",
     [](CallbackTest& test) -> Doomed {
         Subscriber& doomed = test.AddSubscriber("doomed");
         return {CallbackTest::HandlerOf(doomed), [&test, &doomed] {
                     test.scene().Destroy(doomed.GetGameObject());
                     // Destruction takes effect at the end of a frame, so one has to run before
                     // the subscriber is really gone.
                     test.RunFrames(1);
                 }};
     }},
    {"ParentDestroyed",
     [](CallbackTest& test) -> Doomed {
         platform::GameObject& parent = test.scene().CreateObject("parent");
         Subscriber& doomed = test.AddSubscriber("doomed", &parent.GetTransform());
         return {CallbackTest::HandlerOf(doomed), [&test, &parent] {
                     test.scene().Destroy(parent);
                     test.RunFrames(1);
                 }};
     }},
    {"DestroyedAfterADelay",
     [](CallbackTest& test) -> Doomed {
         Subscriber& doomed = test.AddSubscriber("doomed");
         return {CallbackTest::HandlerOf(doomed), [&test, &doomed] {
                     test.scene().Destroy(doomed.GetGameObject(), 0.05f);
                     // At 1/60 s a frame, five frames are about 0.083 s, past the 0.05 s delay.
                     test.RunFrames(5);
                 }};
     }},
    {"SceneUnloaded",
     [](CallbackTest& test) -> Doomed {
         Subscriber& doomed = test.AddSubscriber("doomed");
         // No frame is run after the unload, so the subscriber must count as dead as soon as the
         // call returns.
         return {CallbackTest::HandlerOf(doomed), [&test] { test.scene().Unload(); }};
     }},
    {"EngineObjectDeleted",
     [](CallbackTest&) -> Doomed {
         auto doomed = std::make_shared<LooseObject>();
         doomed->name = "doomed";
         // std::function needs a copyable callable, which rules out a unique_ptr capture. The
         // captured pointer is the last owner once this lambda returns, so resetting it deletes
         // the object; a copy of `destroy` would keep it alive.
         return {{doomed.get(), &LooseObject::Hear}, [doomed]() mutable { doomed.reset(); }};
     }},
};

TEST_P(SubscriberDestroyedTest, IsSkippedAndDroppedWhileTheOthersAreStillCalled) {
    ValueEvent event;
    PlainOwner before, after;
    before.name = "before";
    after.name = "after";
    event.Add({&before, &PlainOwner::Hear});
    Doomed doomed = GetParam().make(*this);
    event.Add(doomed.handler);
    event.Add({&after, &PlainOwner::Hear});
    event.Invoke(1);
    // Shows that the doomed subscriber was registered and reachable, without which its later
    // absence would prove nothing.
    ASSERT_EQ(heard, (std::vector<std::string>{"before:1", "doomed:1", "after:1"}));

    doomed.destroy();
    heard.clear();
    event.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"before:2", "after:2"}));
    EXPECT_EQ(event.Count(), 2u) << "the dead registration was dropped";

    event.Remove(doomed.handler);  // a late unsubscribe finds nothing and changes nothing
    heard.clear();
    event.Invoke(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"before:3", "after:3"}));
}

INSTANTIATE_TEST_SUITE_P(Callback, SubscriberDestroyedTest, testing::ValuesIn(destroyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CallbackTest, SubscribersDestroyedByAnEarlierHandlerOfTheSameInvocation) {
    ValueEvent event;
    PlainOwner killer, removed, added;
    killer.name = "killer";
    removed.name = "removed";
    added.name = "added";
    auto loose = std::make_unique<LooseObject>();
    loose->name = "loose";
    Subscriber& component = AddSubscriber("component");
    killer.onHear = [&](int value) {
        // Keeps the second invocation from registering `added` again, which would put it in the
        // list twice.
        if (value != 1) return;
        loose.reset();                                // freed at once: skipped from here on
        scene().Destroy(component.GetGameObject());   // freed at the end of the frame
        event.Remove({&removed, &PlainOwner::Hear});  // still reached by this invocation
        event.Add({&added, &PlainOwner::Hear});       // first reached by the next one
    };
    event.Add({&killer, &PlainOwner::Hear});
    event.Add({loose.get(), &LooseObject::Hear});
    event.Add(HandlerOf(component));
    event.Add({&removed, &PlainOwner::Hear});

    event.Invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"killer:1", "component:1", "removed:1"}));
    // Four were registered; `loose` is dropped, `removed` is taken out and `added` comes in,
    // leaving killer, component and added. The component still counts because its object lives
    // until the frame ends.
    EXPECT_EQ(event.Count(), 3u) << "dropping the dead kept what the handlers changed";

    RunFrames(1);
    heard.clear();
    event.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"killer:2", "added:2"}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST_F(CallbackTest, LiveEngineOwnersAreRemovedByAFreshCallback) {
    ValueEvent event;
    Subscriber& a = AddSubscriber("a");
    Subscriber& b = AddSubscriber("b");
    event.Add(HandlerOf(a));
    event.Add(HandlerOf(b));
    // Spelled out instead of reusing the handler given to Add, since callers seldom keep that one.
    event.Remove({&a, &Subscriber::Hear});
    event.Invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"b:1"}));
}

}  // namespace
