/*
 * Checks which contact notices a component type listens for, and that contacts are reported
 * completely and in order. The first part compares the mask found for several component types with
 * the hooks they override, directly or through a base. The second part runs physics steps: a
 * listener joins a contact under way, and a trigger sweeps over bodies that are destroyed, created
 * and switched off and on. BrokenContacts replays the log of that sweep as a small state machine
 * for each pair of receiver and other object.
 */
#include "support/PhysicsTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

using platform::Collider;
using platform::Collision;
using platform::Component;
using platform::GameObject;
using platform::Notice;
using platform::NoticeBit;
using platform::NoticeMask;
using platform::Vec3;

namespace {

using Lines = std::vector<std::string>;

// --- which hooks a type implements --------------------------------------------------------------

class Deaf final : public Component {
protected:
    // Overrides something that is not a contact notice, so its mask must still be 0.
    void Update() override {}
};

class HearsEnterAndExit : public Component {
protected:
    void OnTriggerEnter(Collider&) override {}
    void OnCollisionExit(const Collision&) override {}
};

// Through a base that implements them, as the interaction areas do.
class InheritsThem final : public HearsEnterAndExit {};

template <class T>
class AreaLike : public Component {
protected:
    void OnTriggerStay(Collider&) override {}
};

class OfAnAreaTemplate final : public AreaLike<OfAnAreaTemplate> {
public:
    void OnCollisionStay(const Collision&) override {}  // public, all the same
};

class NoticeHooksTest : public EngineTest {};

TEST_F(NoticeHooksTest, AreTheOnesTheTypeOrABaseOverrides) {
    GameObject& object = scene().CreateObject("Listener");
    struct Case {
        const char* name;
        Component& component;
        NoticeMask hooks;
    };
    // All four components sit on the same object, which is why the object's own mask below must be
    // the union of theirs.
    const Case cases[] = {
        {"none", object.AddComponent<Deaf>(), 0},
        {"its own", object.AddComponent<HearsEnterAndExit>(),
         NoticeMask(NoticeBit(Notice::TriggerEnter) | NoticeBit(Notice::CollisionExit))},
        {"a base's", object.AddComponent<InheritsThem>(),
         NoticeMask(NoticeBit(Notice::TriggerEnter) | NoticeBit(Notice::CollisionExit))},
        {"a template base's and its own public one", object.AddComponent<OfAnAreaTemplate>(),
         NoticeMask(NoticeBit(Notice::TriggerStay) | NoticeBit(Notice::CollisionStay))},
    };
    for (const Case& c : cases) EXPECT_EQ(c.component.ImplementedNotices(), c.hooks) << c.name;
    EXPECT_EQ(object.ListenedNotices(), NoticeBit(Notice::TriggerEnter) | NoticeBit(Notice::CollisionExit) |
                                            NoticeBit(Notice::TriggerStay) | NoticeBit(Notice::CollisionStay));
}

// --- who hears what ------------------------------------------------------------------------------

class StayCounter final : public Component {
public:
    int stays = 0;

protected:
    void OnTriggerStay(Collider&) override { ++stays; }
};

// The contact is two steps old and neither object has a component listening when the counter
// arrives. Three stays in three steps show that the contact was tracked all the same and that the
// newcomer misses no step.
TEST_F(PhysicsTest, AListenerAddedDuringAContactHearsItsStaysFromTheNextStep) {
    GameObject& item = Place("Item", {0, 0, 0});
    Box(item, Vec3{1});
    GameObject& volume = Place("Volume", {0.5f, 0, 0});
    Box(volume, Vec3{1}, true);
    Body(volume, true);
    RunSteps(2);
    ASSERT_EQ(physics().ContactCount(), 1u);

    StayCounter& counter = item.AddComponent<StayCounter>();
    RunSteps(3);
    EXPECT_EQ(counter.stays, 3);
}

// What a receiver heard of each other object must be Enter, any Stays, Exit, in that order,
// for each contact. Returns what is wrong, or nothing.
std::vector<std::string> BrokenContacts(const Lines& lines, const std::string& receiver) {
    std::map<std::string, bool> in;  // by the other object's name
    std::vector<std::string> broken;
    for (const std::string& line : lines) {
        if (!line.starts_with(receiver + ": ")) continue;
        const auto space = line.find(' ', receiver.size() + 2);
        const std::string kind = line.substr(receiver.size() + 2, space - receiver.size() - 2);
        // A name seen for the first time starts as false, meaning not in contact.
        bool& inside = in[line.substr(space + 1)];
        const bool enter = kind.ends_with("Enter");
        // Catches both mistakes at once: an Enter while already inside, and a Stay or Exit while
        // outside.
        if (enter == inside) broken.push_back("out of order: " + line);
        // Enter opens the contact, Exit closes it and a Stay leaves it as it was, so stray Stays
        // outside a contact are each reported.
        inside = enter || (inside && !kind.ends_with("Exit"));
    }
    // A contact still open when the log ends counts as broken, so callers must let the contacts
    // finish first.
    for (const auto& [other, inside] : in)
        if (inside) broken.push_back("never ended: " + other);
    return broken;
}

// A trigger sweeps along a row of kinematic bodies, each of which listens, while bodies are
// destroyed, made and switched off and on under it.
TEST_F(PhysicsTest, ContactsEnterAndExitOnceWhileBodiesComeAndGoUnderATrigger) {
    GameObject& volume = Place("Volume", {-2, 0, 0});
    // The trigger is 2 wide and each body 0.5, so the two overlap while their centres are less
    // than 1.25 apart.
    Box(volume, {2, 1, 1}, true);
    Body(volume, true);
    Log(volume);
    std::vector<GameObject*> row;
    auto makeBody = [&](const std::string& name, float x) -> GameObject& {
        GameObject& body = Place(name, {x, 0, 0});
        Box(body, {0.5f, 0.5f, 0.5f});
        Body(body, true);
        Log(body);
        return body;
    };
    for (int i = 0; i < 6; ++i) row.push_back(&makeBody("Body" + std::to_string(i), 1.0f * i));

    heard.clear();
    // The centre moves from -2 to -2 + 0.2 * 49 = 7.8. Body5 at x = 5 is left behind once the
    // centre passes 6.25, so all contacts have time to end before the checks.
    for (int step = 0; step < 50; ++step) {
        volume.GetTransform().SetPosition({-2 + 0.2f * step, 0, 0});
        const float at = volume.GetTransform().Position().x;
        // The centre is now at -2 + 0.2 * 15 = 1, exactly over Body1. The pointer in row[1] must
        // not be used after this.
        if (step == 15) scene().Destroy(*row[1]);                  // under the trigger
        if (step == 15) makeBody("Late", at);                      // the same frame, right under it
        // Body3 starts at x = 2.75 and was first reached at step 19, with the centre at 1.8.
        // Switching its collider off for one step therefore ends a running contact and begins a
        // second one.
        if (step == 20) row[3]->GetComponent<platform::BoxCollider>()->SetEnabled(false);
        if (step == 21) row[3]->GetComponent<platform::BoxCollider>()->SetEnabled(true);
        if (step == 25) row[2]->SetActive(false);                  // still under it
        // The centre is at 3.6, which is 1.6 from Body2 at x = 2, so waking it must not start
        // another contact.
        if (step == 28) row[2]->SetActive(true);                   // out from under it by now
        RunSteps(1);
    }
    const Lines lines = heard;
    // Objects destroyed or deactivated in a contact do not hear it end; the volume hears all.
    EXPECT_EQ(BrokenContacts(lines, "Volume"), std::vector<std::string>{});
    // Body1, Body2 and Body3 are left out because they were destroyed, deactivated or had their
    // collider switched off in mid-contact.
    for (const char* body : {"Body0", "Body4", "Body5", "Late"})
        EXPECT_EQ(BrokenContacts(lines, body), std::vector<std::string>{}) << body;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Volume: TriggerEnter Late"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Volume: TriggerEnter Body1"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Volume: TriggerExit Body1"), 1) << "destroyed under it";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Volume: TriggerEnter Body3"), 2) << "switched off and on";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Volume: TriggerEnter Body5"), 1);
    EXPECT_EQ(physics().ContactCount(), 0u);
}

}  // namespace
