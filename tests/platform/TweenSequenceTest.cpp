/*
 * Plays tweens inside sequences and checks where the animated objects stand after a counted number
 * of frames, 60 to the second. Tweens are created on the engine's manager, handed to a sequence
 * with Append or Join, and from then on follow its time line, including its ease and its loops.
 * The fixture's trace collects completions with their frame, which pins down both their order and
 * their moment.
 */
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

#include <string>
#include <vector>

using platform::Ease;
using platform::SequenceHandle;
using platform::Transform;
using platform::TweenHandle;
using platform::Vec3;

namespace {

class TweenSequenceTest : public EngineTest {
protected:
    platform::TweenManager& tweens() { return engine->Tweens(); }
    Transform& Make(const char* name) { return scene().CreateObject(name).GetTransform(); }
    // Records "name@frame" when the tween completes.
    TweenHandle Traced(TweenHandle tween, std::string name) {
        // The name is captured by copy because the callback runs frames after this call has
        // returned.
        return tween.OnComplete([this, name] { trace.push_back(name + "@" + std::to_string(time().frameCount)); });
    }
    std::vector<std::string> trace;
};

TEST_F(TweenSequenceTest, AppendPlaysAfterAndJoinBesideTheLastAppendedEachWithItsOwnEase) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    const SequenceHandle sequence = tweens().Sequence();
    sequence.Append(Traced(tweens().DoLocalMove(a, {2, 0, 0}, 1).SetEase(Ease::Linear), "first move"))
        .Append(Traced(tweens().DoLocalMove(a, {4, 0, 0}, 1).SetEase(Ease::InQuad), "second move"))
        .Join(Traced(tweens().DoScale(b, 3.0f, 1).SetEase(Ease::Linear), "scale"));
    // The sequence is traced like any tween, through its conversion to a TweenHandle.
    Traced(sequence, "sequence");

    // Half a second into a linear move from 0 to 2, so x is 1.
    RunFrames(30);
    EXPECT_NEAR(a.LocalPosition().x, 1.0f, 1e-4f);
    EXPECT_EQ(b.LocalScale(), Vec3{1}) << "the joined tween waits for the one it joins";

    RunFrames(60);  // 1.5 s: half way through the second move and the scale
    // InQuad at half time gives 0.5 * 0.5 = 0.25, and a quarter of the way from 2 to 4 is 2.5.
    EXPECT_NEAR(a.LocalPosition().x, 2.5f, 1e-4f) << "from where the first move ended, eased in";
    EXPECT_NEAR(b.LocalScale().x, 2.0f, 1e-4f);

    RunFrames(30);
    EXPECT_EQ(a.LocalPosition(), (Vec3{4, 0, 0}));
    EXPECT_EQ(b.LocalScale(), Vec3{3});
    // On the shared last frame the parts complete in the order they were added, and the sequence
    // after them.
    EXPECT_EQ(trace, (std::vector<std::string>{"first move@60", "second move@120", "scale@120", "sequence@120"}));
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweenSequenceTest, SequenceEaseShapesItsWholeTimeLine) {
    Transform& a = Make("a");
    const SequenceHandle sequence = tweens().Sequence();
    sequence.Append(tweens().DoLocalMove(a, {1, 0, 0}, 1).SetEase(Ease::Linear))
        .Append(tweens().DoLocalMove(a, {2, 0, 0}, 1).SetEase(Ease::Linear))
        .SetEase(Ease::InQuad);
    RunFrames(60);  // half the time is a quarter of the time line: 0.5 s into the first move
    EXPECT_NEAR(a.LocalPosition().x, 0.5f, 1e-4f);
    RunFrames(30);  // three quarters: 0.5625 of 2 s, 0.125 s into the second move
    EXPECT_NEAR(a.LocalPosition().x, 1.125f, 1e-4f);
}

TEST_F(TweenSequenceTest, EachLoopPutsEveryTweenBackToItsStartAndIntervalsKeepTheirPlace) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    const SequenceHandle sequence = tweens().Sequence();
    // One loop lasts 0.5 + 0.25 + 0.5 = 1.25 s, or 75 frames, so two loops end on frame 150.
    sequence.Append(tweens().DoLocalMove(a, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .Append(tweens().DoScale(b, 2.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2);
    Traced(sequence, "sequence");

    RunFrames(40);  // in the gap
    EXPECT_EQ(a.LocalPosition(), (Vec3{1, 0, 0}));
    EXPECT_EQ(b.LocalScale(), Vec3{1});
    RunFrames(41);  // 1.25 s is the loop's end: 0.1 s into the second loop
    // 0.1 s of a 0.5 s move from 0 to 1 is 0.2.
    EXPECT_NEAR(a.LocalPosition().x, 0.2f, 1e-4f);
    EXPECT_EQ(b.LocalScale(), Vec3{1}) << "the scale is back at its start, not waiting at its end";
    RunFrames(69);
    EXPECT_EQ(b.LocalScale(), Vec3{2});
    EXPECT_EQ(trace, std::vector<std::string>{"sequence@150"});
}

TEST_F(TweenSequenceTest, SequenceCannotHoldItselfOrATweenTwice) {
    Transform& a = Make("a");
    const SequenceHandle outer = tweens().Sequence();
    const SequenceHandle inner = tweens().Sequence();
    const TweenHandle move = tweens().DoLocalMove(a, {1, 0, 0}, 1);
    inner.Append(move);
    outer.Append(inner).Append(move);  // move belongs to inner already
    // Taking outer into inner would close a circle, as inner already sits in outer; both calls
    // here must change nothing.
    inner.Append(outer).Append(inner);
    outer.Append(outer);
    RunFrames(60);
    EXPECT_EQ(a.LocalPosition(), (Vec3{1, 0, 0}));
    // Had the second append of the move been accepted, outer would last two seconds and still be
    // active now.
    EXPECT_FALSE(outer.IsActive()) << "one second long: the move once, through inner";
}

}  // namespace
