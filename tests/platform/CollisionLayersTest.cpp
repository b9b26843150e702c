/*
 * Checks which collider pairs meet under a layer matrix, how a change of layers affects contacts
 * that already exist, and how such a matrix is read from JSON. The physics tests place boxes, step
 * the simulation and compare the notices logged by the objects, line by line and in order.
 * Collider layers are given by name and matched against the current matrix, so replacing the
 * matrix can change what an unchanged collider meets. The data tests write one file, load its
 * folder and inspect either the resulting matrix or the collected report.
 */
#include "support/PhysicsTest.h"
#include "support/TestFolder.h"

#include "platform/core/Log.h"
#include "platform/io/AssetLibrary.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/LayerMatrix.h"

#include <fstream>
#include <ostream>
#include <string>

using platform::GameObject;
using platform::LayerMatrix;
using platform::LayerMeeting;
using platform::Vec3;

namespace {

using Lines = std::vector<std::string>;

// Solids touch each other, meet ghosts only through triggers, and loners meet nobody at all.
LayerMatrix TestLayers() {
    // A layer's index is its place in this list, so Solids is 1 and Ghosts is 2 in the calls
    // below. Pairs that are not set stay at Never, and that includes Default with itself.
    LayerMatrix layers({"Default", "Solids", "Ghosts", "Loners"});
    layers.Set(1, 1, LayerMeeting::Touch);
    layers.Set(1, 2, LayerMeeting::TriggerOnly);
    return layers;
}

struct Side {
    const char* layer;
    bool trigger;
};

// The name becomes part of the test's name, so it must be unique and made only of letters, digits
// and underscores.
struct MeetingCase {
    const char* name;
    Side a, b;
    Lines heard;  // in the step they come to overlap
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// MeetingCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const MeetingCase& c, std::ostream* out) { *out << c.name; }

class LayerMeetingTest : public PhysicsTest, public testing::WithParamInterface<MeetingCase> {};

// Two kinematic bodies, as two animals are: B is put where it overlaps A.
TEST_P(LayerMeetingTest, PairsMeetAsTheMatrixSays) {
    const MeetingCase& c = GetParam();
    // The Default case keeps the matrix that physics starts with, because in TestLayers layer 0
    // meets nothing and the boxes would not touch. Looking at side A alone is enough while the
    // Default row has both sides on that layer.
    if (c.a.layer != std::string("Default")) physics().SetLayers(TestLayers());
    GameObject& a = Place("A", {0, 0, 0});
    Body(a, true);
    Box(a, Vec3{1}, c.a.trigger).layer = c.a.layer;
    Log(a);
    // B starts clear of A, so the empty first step shows that whatever is heard later comes from
    // the move alone.
    GameObject& b = Place("B", {5, 0, 0});
    Body(b, true);
    Box(b, Vec3{1}, c.b.trigger).layer = c.b.layer;
    Log(b);
    EXPECT_EQ(NextStep(), Lines{});

    b.GetTransform().SetPosition({0.5f, 0, 0});
    EXPECT_EQ(NextStep(), c.heard);
    // Two solids on trigger-only layers must give no candidate either, so the early filter has to
    // look at the trigger flags as well as the matrix.
    EXPECT_EQ(physics().CandidatePairCount(), c.heard.empty() ? 0u : 1u)
        << "pairs that cannot meet are never paired up";
}

// Whole vectors are compared, so A's line must come before B's and no extra line may appear. Both
// constants must stay above `meetings`, which copies them during static initialisation, in order
// of definition.
const Lines COLLISION{"A: CollisionEnter B", "B: CollisionEnter A"};
const Lines TRIGGER{"A: TriggerEnter B", "B: TriggerEnter A"};

// The trigger-only pair appears as Ghosts with Solids and as Solids with Ghosts, though TestLayers
// sets it one way round, so the order of the two must not matter.
const MeetingCase meetings[] = {
    {"DefaultLayerTouchesItself", {"Default", false}, {"Default", false}, COLLISION},
    {"TouchingLayers", {"Solids", false}, {"Solids", false}, COLLISION},
    {"TouchingLayersWithATrigger", {"Solids", true}, {"Solids", false}, TRIGGER},
    {"TriggerOnlyLayersWithATrigger", {"Ghosts", false}, {"Solids", true}, TRIGGER},
    {"TriggerOnlyLayersBothSolid", {"Solids", false}, {"Ghosts", false}, {}},
    {"LayerThatMeetsNobody", {"Loners", true}, {"Solids", false}, {}},
    {"LayerThatDoesNotMeetItself", {"Ghosts", true}, {"Ghosts", false}, {}},
};

INSTANTIATE_TEST_SUITE_P(Physics, LayerMeetingTest, testing::ValuesIn(meetings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DynamicBodyFallsThroughGroundItOnlyTriggersWith) {
    physics().SetLayers(TestLayers());
    Box(Place("Ground", {0, -0.5f, 0}), {20, 1, 20}).layer = "Ghosts";
    GameObject& crate = Place("Crate", {0, 1, 0});
    Box(crate, Vec3{1}).layer = "Solids";
    Body(crate, false, true);
    Log(crate);
    RunSteps(50);
    // The ground spans y from -1 to 0, and a crate resting on it would stay near 0.5. Below -2 the
    // whole crate has passed out underneath.
    EXPECT_LT(crate.GetTransform().Position().y, -2.0f);
    EXPECT_EQ(heard, Lines{});
}

// A change of the matrix, or of a collider's layer, counts from the next step on.
TEST_F(PhysicsTest, LayersChangedAtRunTimeEndAndBeginContactsAtTheNextStep) {
    physics().SetLayers(TestLayers());
    GameObject& a = Place("A", {0, 0, 0});
    Box(a, Vec3{1}).layer = "Solids";
    Log(a);
    GameObject& b = Place("B", {0.5f, 0, 0});
    Body(b, true);
    platform::BoxCollider& bBox = Box(b, Vec3{1});
    bBox.layer = "Solids";
    Log(b);
    const Lines enter{"A: CollisionEnter B", "B: CollisionEnter A"};
    const Lines exit{"A: CollisionExit B", "B: CollisionExit A"};
    // Fatal on failure, since the exits and enters that follow mean nothing unless this contact
    // began.
    ASSERT_EQ(NextStep(), enter);

    LayerMatrix apart = TestLayers();
    apart.Set(1, 1, LayerMeeting::Never);
    // Cleared before the call, so that a notice sent from inside SetLayers itself would show up in
    // the next check.
    heard.clear();
    physics().SetLayers(apart);
    EXPECT_EQ(heard, Lines{}) << "nothing ends before the step";
    EXPECT_EQ(NextStep(), exit);
    EXPECT_EQ(NextStep(), Lines{});
    physics().SetLayers(TestLayers());
    EXPECT_EQ(NextStep(), enter);

    // The layer is a plain field and no call announces the change, so the step has to notice it by
    // itself.
    bBox.layer = "Loners";
    EXPECT_EQ(NextStep(), exit);
    bBox.layer = "Solids";
    EXPECT_EQ(NextStep(), enter);

    // Still touching all along: a new matrix that keeps the pair meeting ends nothing.
    physics().SetLayers(TestLayers());
    // A Stay, rather than an Exit and a new Enter, proves that the contact lived through the
    // replacement.
    EXPECT_EQ(NextStep(), (Lines{"A: CollisionStay B", "B: CollisionStay A"}));

    // The capture has to exist before the step, since that is when the unknown layer name is
    // looked up and logged.
    const platform::LogCapture log;
    LayerMatrix fewer({"Default", "Solids"});
    fewer.Set(1, 1, LayerMeeting::Touch);
    physics().SetLayers(fewer);
    bBox.layer = "Ghosts";
    EXPECT_EQ(NextStep(), exit) << "put on layer 0, which meets nothing here";
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "B: no collision layer is named \"Ghosts\""), 1);
}

// --- scene data --------------------------------------------------------------------------------

class CollisionLayersDataTest : public PhysicsTest {
protected:
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // folder is loaded. A second call in one test overwrites the file.
    std::unique_ptr<platform::AssetLibrary> Load(const std::string& text) {
        std::ofstream(folder / "layers.json") << text;
        auto library = platform::AssetLibrary::Load(folder, report);
        return library;
    }
    std::string At(const std::string& path) const { return (folder / "layers.json").generic_string() + ": " + path; }

    const TestFolder folder;
    platform::DataReport report;
};

TEST_F(CollisionLayersDataTest, NamesTheLayersAndThePairsThatMeet) {
    const auto library = Load(R"({ "type": "CollisionLayers",
        "layers": ["Default", "Ground", "Saucer", "Beam", "Animals"],
        "touch": [["Saucer", "Ground"], ["Default", "Default"]],
        "triggerOnly": [["Animals", "Beam"]] })");
    ASSERT_TRUE(report.Ok()) << report.ToString();
    const LayerMatrix matrix = library->Get<platform::CollisionLayers>("layers.json")->Matrix();
    ASSERT_EQ(matrix.Count(), 5);
    EXPECT_EQ(matrix.Find("Animals"), 4);
    // The file names this pair once, as Saucer and Ground, and the matrix must answer the same
    // either way round.
    EXPECT_EQ(matrix.Meeting(2, 1), LayerMeeting::Touch);
    EXPECT_EQ(matrix.Meeting(1, 2), LayerMeeting::Touch);
    EXPECT_EQ(matrix.Meeting(0, 0), LayerMeeting::Touch);
    EXPECT_EQ(matrix.Meeting(3, 4), LayerMeeting::TriggerOnly);
    EXPECT_EQ(matrix.Meeting(4, 4), LayerMeeting::Never) << "pairs not listed never meet";
    EXPECT_EQ(matrix.Meeting(1, 4), LayerMeeting::Never);
    // A name that is no layer adds no bit to the mask and does not spoil the others.
    EXPECT_EQ(matrix.Mask({"Ground", "Beam", "Nowhere"}), platform::LayerBit(1) | platform::LayerBit(3));
}

TEST_F(CollisionLayersDataTest, BadLayersAndPairsAreReported) {
    Load(R"({ "type": "CollisionLayers",
        "layers": ["Default", "Ground", "", "Ground"],
        "touch": [["Ground"], ["Ground", "Sky"], ["Ground", "Default"]],
        "triggerOnly": [["Default", "Ground"]] })");
    // One load reports all the problems, in file order and with zero-based paths: /touch/1/1 is
    // the second name of the second pair. Ground with Default in `touch` is valid, which is why
    // the same pair turned round under `triggerOnly` is the one refused.
    EXPECT_EQ(report.ToString(), At("/layers/2: a layer needs a name\n") +
                                     At("/layers/3: \"Ground\" is layer 1 already\n") +
                                     At("/touch/0: a pair names two layers, not 1\n") +
                                     At("/touch/1/1: no layer is named \"Sky\"\n") +
                                     At("/triggerOnly/0: \"Default\" and \"Ground\" are paired already\n"));

    report = {};
    std::string many = R"({ "type": "CollisionLayers", "layers": [)";
    // The bound is inclusive, so this makes L0 to L32, one name more than fit.
    for (int i = 0; i <= LayerMatrix::MAX_LAYERS; ++i) many += (i ? ", \"L" : "\"L") + std::to_string(i) + "\"";
    Load(many + "] }");
    EXPECT_EQ(report.ToString(), At("/layers: 33 layers, at most 32 fit\n"));
}

}  // namespace
