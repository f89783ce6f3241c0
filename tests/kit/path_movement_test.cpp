// Movement along a path through a path object's children: even speed from the second point to the
// second-to-last, endless passes that outlive the component's deactivation, the selections that
// start nothing, too short a path, and the child names written on each activation.
#include "kit_fixture.h"

#include "kit/animations/G_OnAnimMovePath.h"

#include <algorithm>

namespace seaside::kit::test {
namespace {

TEST(PathMovementShape, IsRegisteredUnderItsNameWithItsFieldsInOrder) {
    expectShape({&Registry::typeOf<G_OnAnimMovePath>,
                 "Brisko.Animations.G_OnAnimMovePath",
                 {"selectAnimType", "selectTriggerEvent", "target", "startPositionObject", "pathObject", "loopCount",
                  "animTransitionTime", "animDelayTime", "paths"},
                 {"OnTriggerTargetAnim"},
                 {}},
                "_Tarvell/Animations/");
}

// From index 1 on, neighbouring points are sqrt(2² + 2²), about 2.83, apart, so the run from index
// 1 to index 4 has a chord length of about 8.49. The speed and distance limits in the tests rest
// on these numbers.
const Vector3 kPoints[] = {{0, 0, 0}, {2, 0, 0}, {4, 2, 0}, {6, 0, 0}, {8, 2, 0}, {10, 0, 0}};

class PathTest : public KitTest {
protected:
    // A path object with the first `count` points as children P0, P1, ...
    G_OnAnimMovePath& mover(size_t count, AnimEaseType ease = AnimEaseType::linear,
                            G_OnAnimMovePath::eventType when = G_OnAnimMovePath::eventType::OnActivate) {
        // The mover is returned without being woken, so a test can still change fields such as
        // loopCount first. `count` may be at most 6, the size of kPoints.
        SceneObject& path = engine.createObject("Path", &scene);
        for (size_t i = 0; i < count; ++i) {
            SceneObject& point = engine.createObject("P" + std::to_string(i), &scene);
            point.transform().setParent(&path.transform());
            // The position is set after the parenting, so whatever the parenting does to the
            // transform cannot change where the point ends up.
            point.transform().setPosition(kPoints[i]);
        }
        G_OnAnimMovePath& m = build<G_OnAnimMovePath>("Mover");
        m.target = &target;
        m.pathObject = &path;
        m.selectAnimType = ease;
        m.selectTriggerEvent = when;
        m.animTransitionTime = 3;
        return m;
    }
    // Measures to the nearest recorded frame, not to the curve itself, so limits must allow for
    // the gap between two frames. An empty trail gives 1e9, which fails every upper limit.
    static float distanceToPoint(const std::vector<Vector3>& trail, const Vector3& p) {
        float best = 1e9f;
        for (const Vector3& q : trail) best = std::min(best, Vector3::distance(q, p));
        return best;
    }

    SceneObject& target = engine.createObject("Glider", &scene);
};

TEST_F(PathTest, SixPointsAreRunFromTheSecondToTheFifthAtAnEvenSpeed) {
    G_OnAnimMovePath& m = mover(6);
    LogCapture log;
    wake(m);
    EXPECT_EQ(m.paths.size(), 6u);
    std::vector<Vector3> trail;
    // The limit is a moment on the clock and matches the 3 s transition because the test runs no
    // frame of its own before waking the mover. The small slack keeps rounding in the summed frame
    // times from adding one frame too many.
    while (now() < 3.0 - 1e-6) {
        engine.frame();
        trail.push_back(target.transform().position());
    }
    EXPECT_LT(Vector3::distance(trail.front(), kPoints[1]), 0.2f) << "it leaves the second point";
    EXPECT_LT(Vector3::distance(trail.back(), kPoints[4]), 1e-4f) << "and reaches the fifth";
    EXPECT_LT(distanceToPoint(trail, kPoints[2]), 0.1f);
    EXPECT_LT(distanceToPoint(trail, kPoints[3]), 0.1f);
    float shortest = 1e9f, longest = 0;
    // The first and the last step of the trail are left out, as the end of the move need not fall
    // on a whole frame.
    for (size_t i = 2; i + 1 < trail.size(); ++i) {
        const float step = Vector3::distance(trail[i - 1], trail[i]);
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
    }
    EXPECT_LT(longest / shortest, 1.05f) << "an even speed along the curve";
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    // A further second past the end would show a second pass, so this pins the single pass that
    // mover() leaves as the loop count.
    run(1);
    EXPECT_LT(Vector3::distance(target.transform().position(), kPoints[4]), 1e-4f) << "one pass";
}

TEST_F(PathTest, EndlessPassesGoOnAfterTheComponentIsDeactivated) {
    G_OnAnimMovePath& m = mover(6);
    m.loopCount = 0;
    wake(m);
    // A pass takes 3 s, so 4.5 s is half way through the second one, well away from both ends.
    run(4.5);
    m.object().setActive(false);
    const Vector3 before = target.transform().position();
    run(0.5);
    // At roughly 8.49 / 3 = 2.8 units a second, half a second covers about 1.4 units, which clears
    // the limit of 0.5.
    EXPECT_GT(Vector3::distance(before, target.transform().position()), 0.5f);
    run(1.0 + 1.5); // 4.5 + 0.5 + 2.5 = 7.5 s: half way through the third pass
    std::vector<Vector3> trail;
    // These frames have to carry the clock past 9 s, where the third pass ends and the fourth
    // begins, so that one trail holds both ends of the path.
    for (int i = 0; i < 90; ++i) {
        engine.frame();
        trail.push_back(target.transform().position());
    }
    EXPECT_LT(distanceToPoint(trail, kPoints[4]), 0.1f);
    EXPECT_LT(distanceToPoint(trail, kPoints[1]), 0.1f) << "back at the start for the next pass";
}

TEST_F(PathTest, SelectionsOutsideTheCurvesAndShortPathsMoveNothing) {
    struct Case {
        size_t points;
        AnimEaseType ease;
        int errors;
    };
    // An ease that is not a curve is passed over silently, while a linear move over too few points
    // logs one error.
    const Case cases[] = {
        {6, AnimEaseType::pingPong, 0}, {6, AnimEaseType::notUsed, 0}, {6, AnimEaseType::customCurve, 0},
        {6, AnimEaseType::once, 0},     {3, AnimEaseType::linear, 1},  {0, AnimEaseType::linear, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, ease " << static_cast<int>(c.ease));
        // The cases share one target, so it is put back each time, at a place that lies on none of
        // the points.
        target.transform().setPosition({-5, -5, -5});
        G_OnAnimMovePath& m = mover(c.points, c.ease);
        LogCapture log;
        wake(m);
        run(1);
        EXPECT_EQ(target.transform().position(), (Vector3{-5, -5, -5}));
        EXPECT_EQ(log.count(LogLevel::Error), c.errors);
        // The mover goes before the next case starts. The path objects of earlier cases stay in
        // the scene under repeated names, which does no harm because each mover holds a reference
        // to its own.
        engine.destroy(m.object());
        engine.frame();
    }
}

TEST_F(PathTest, EachActivationLogsTheChildNamesInOrderAndRebuildsThePath) {
    G_OnAnimMovePath& m = mover(4, AnimEaseType::linear, G_OnAnimMovePath::eventType::OnTrigger);
    // The capture must exist before the wake, since the first activation already writes the names.
    LogCapture log;
    wake(m);
    std::vector<std::string> names;
    for (const LogLine& line : log.lines())
        if (line.level == LogLevel::Info) names.push_back(line.text);
    EXPECT_EQ(names, (std::vector<std::string>{"P0", "P1", "P2", "P3"}));
    m.pathObject->transform().child(1)->setPosition({1, 5, 0});
    EXPECT_EQ(m.paths[1], kPoints[1]) << "the path is kept until the next activation";
    m.object().setActive(false);
    m.object().setActive(true);
    EXPECT_EQ(m.paths[1], (Vector3{1, 5, 0}));
    // Four names for each of two activations; neither the deactivation nor the moved child adds a
    // line.
    EXPECT_EQ(log.count(LogLevel::Info), 8);
    EXPECT_EQ(target.transform().position(), Vector3{}) << "an OnTrigger move waits for its entry point";
    m.OnTriggerTargetAnim();
    // The first leg now runs from (1, 5) to (4, 2), so 0.1 s moves the target only about 0.15 from
    // the start. Had nothing started, it would still be at the origin, about 5.1 away.
    run(0.1);
    EXPECT_LT(Vector3::distance(target.transform().position(), {1, 5, 0}), 0.5f);
}

TEST_F(PathTest, AStartOnCreationComesBeforeThePathExists) {
    G_OnAnimMovePath& m = mover(6, AnimEaseType::linear, G_OnAnimMovePath::eventType::OnCreate);
    LogCapture log;
    wake(m);
    run(1);
    // The origin differs from the second point (2, 0, 0), where a move would begin, so staying
    // here means that nothing ran.
    EXPECT_EQ(target.transform().position(), Vector3{});
    EXPECT_EQ(log.count(LogLevel::Error), 1) << "the tween refuses the empty path";
}

} // namespace
} // namespace seaside::kit::test
