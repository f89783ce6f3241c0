// Transforms: local and world position, rotation and scale through parents, re-parenting with
// and without keeping the world pose, Euler angles, turning and moving, looking at a point.
#include "engine_fixture.h"
#include "vector_assertions.h"

#include <numbers>

namespace seaside::test {
namespace {

// The defaults are a link that changes nothing, so a case can give only the values it needs; with
// {{}, {}, {2, 1, 1}} only the scale differs.
struct Local {
    Vector3 position{};
    Vector3 euler{};
    Vector3 scale = Vector3::one();
};

class TransformTest : public EngineTest {
public:
    // A chain of objects, each the child of the one before, with the given local values.
    std::vector<Transform*> chain(const std::vector<Local>& locals) {
        std::vector<Transform*> transforms;
        for (const Local& l : locals) {
            Transform& t = engine.createObject("Link" + std::to_string(transforms.size())).transform();
            // Passing false leaves the local values alone when the parent is set. The values set
            // next then count relative to that parent; the first link has none, so its local
            // values are also its world values.
            if (!transforms.empty()) t.setParent(transforms.back(), false);
            t.setLocalPosition(l.position);
            t.setLocalEulerAngles(l.euler);
            t.setLocalScale(l.scale);
            transforms.push_back(&t);
        }
        return transforms;
    }
};

TEST_F(TransformTest, WorldPositionComposesThroughEveryParent) {
    struct Case {
        const char* name;
        std::vector<Local> links;
        Vector3 world;
    };
    // A point is scaled, then turned, then moved, link by link up to the root. In "three levels"
    // the leaf's (1, 0, 0) doubles to (2, 0, 0), moves to (2, 0, 1), is turned by 180 degrees to
    // (-2, 0, -1) and ends at (-2, 0, 9). In the last case the turn makes (1, 0, 0) into (0, 0,
    // -1) first, so the parent's x scale finds nothing to stretch.
    const Case cases[] = {
        {"root", {{{1, 2, 3}}}, {1, 2, 3}},
        {"moved parent", {{{1, 2, 3}}, {{1, 0, 0}}}, {2, 2, 3}},
        {"turned parent", {{{5, 0, 0}, {0, 90, 0}}, {{0, 0, 1}}}, {6, 0, 0}},
        {"scaled parent", {{{0, 1, 0}, {}, {2, 2, 2}}, {{1, 1, 1}}}, {2, 3, 2}},
        {"three levels", {{{0, 0, 10}, {0, 180, 0}}, {{0, 0, 1}, {}, {2, 2, 2}}, {{1, 0, 0}}}, {-2, 0, 9}},
        // An uneven scale above a turn: each link's scale applies in that link's own axes.
        {"uneven scale above a turn", {{{}, {}, {2, 1, 1}}, {{}, {0, 90, 0}}, {{1, 0, 0}}}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& leaf = *chain(c.links).back();
        EXPECT_TRUE(near(leaf.position(), c.world));
        // Setting the world position back gives the same local position.
        const Vector3 local = leaf.localPosition();
        // Writing the world position has to run the same chain backwards. The point taken to world
        // space and back, on the last line, checks the two directions against each other.
        leaf.setPosition(c.world);
        EXPECT_TRUE(near(leaf.localPosition(), local));
        EXPECT_TRUE(near(leaf.inverseTransformPoint(leaf.transformPoint({0.5f, -2, 3})), {0.5f, -2, 3}));
    }
}

TEST_F(TransformTest, WorldRotationAndScaleComposeThroughParents) {
    // Both turns are about y, so they add up to 135 degrees, and the scales multiply axis by axis:
    // 2 * 1, 2 * 3 and 2 * 1.
    auto links = chain({{{}, {0, 90, 0}, {2, 2, 2}}, {{}, {0, 45, 0}, {1, 3, 1}}});
    Transform& child = *links[1];
    EXPECT_TRUE(sameRotation(child.rotation(), Quaternion::euler({0, 135, 0})));
    EXPECT_NEAR(child.eulerAngles().y, 135, 1e-3);
    EXPECT_TRUE(near(child.lossyScale(), {2, 6, 2}));
    // Setting a world rotation works out the local one that gives it: under a parent turned by 90,
    // facing straight ahead needs -90. A world heading of 10 needs -80, which reads back as 280.
    child.setRotation(Quaternion::identity());
    EXPECT_TRUE(sameRotation(child.localRotation(), Quaternion::euler({0, -90, 0})));
    child.setEulerAngles({0, 10, 0});
    EXPECT_NEAR(child.localEulerAngles().y, 280, 1e-3);
}

// Moves the same object under the same parent twice. Keeping the world pose changes the local
// values to make up for the parent; keeping the local pose lets the parent move, turn and scale
// the object.
TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    for (bool keepWorld : {true, false}) {
        SCOPED_TRACE(keepWorld ? "keep world" : "keep local");
        auto links = chain({{{10, 0, 0}, {0, 90, 0}, {2, 2, 2}}});
        Transform& parent = *links[0];
        Transform& object = engine.createObject("Moved").transform();
        object.setPosition({1, 2, 3});
        object.setEulerAngles({0, 30, 0});
        object.setParent(&parent, keepWorld);
        EXPECT_EQ(object.parent(), &parent);
        EXPECT_EQ(parent.childCount(), 1);
        if (keepWorld) {
            EXPECT_TRUE(near(object.position(), {1, 2, 3}));
            EXPECT_NEAR(object.eulerAngles().y, 30, 1e-3);
            EXPECT_TRUE(near(object.lossyScale(), {1, 1, 1}));
        } else {
            EXPECT_TRUE(near(object.localPosition(), {1, 2, 3}));
            EXPECT_NEAR(object.localEulerAngles().y, 30, 1e-3);
            // The local (1, 2, 3) is doubled to (2, 4, 6). The parent's turn of 90 degrees about y
            // carries z into x and x into -z, giving (6, 4, -2), and its position adds 10 to x.
            EXPECT_TRUE(near(object.position(), {10 + 2 * 3, 4, -2 * 1}));
        }
        object.setParent(nullptr, true);
        EXPECT_EQ(parent.childCount(), 0);
        EXPECT_EQ(object.object().scene(), parent.object().scene());
    }
}

// Fixes the sense of rotation: a positive heading turns forward from +z towards +x, so 30 degrees
// gives (0.5, 0, 0.866). The negative angle and the one above 360 check that headings wrap around.
TEST_F(TransformTest, AHeadingOfThetaTurnsForwardIntoSinThetaZeroCosTheta) {
    for (float theta : {0.0f, 30.0f, 90.0f, 135.0f, 180.0f, 270.0f, -45.0f, 400.0f}) {
        Transform& t = engine.createObject("Car").transform();
        t.setEulerAngles({0, theta, 0});
        const float radians = theta * std::numbers::pi_v<float> / 180.0f;
        EXPECT_TRUE(near(t.forward(), {std::sin(radians), 0, std::cos(radians)})) << theta;
        EXPECT_TRUE(near(t.right(), {std::cos(radians), 0, -std::sin(radians)})) << theta;
        EXPECT_TRUE(near(t.up(), Vector3::up())) << theta;
    }
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 set, readBack;
    };
    // Many angle triples describe one rotation, so what is read may differ from what was set. At x
    // = 90 the y and z turns share an axis and only their difference is left: 30 - 20 = 10. At x =
    // 270 it is their sum, 50.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 450, 0}, {0, 90, 0}},
        {{0, 0, 360}, {0, 0, 0}},
        {{0, -0.0f, 0}, {0, 0, 0}},
        {{180, 0, 0}, {0, 180, 180}}, // the same rotation, read with x in [0, 90] or [270, 360)
        {{45, 180, 90}, {45, 180, 90}},
        // At the poles only y - z (x = 90) or y + z (x = 270) counts; z reads 0.
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        Transform& t = engine.createObject("Angles").transform();
        t.setEulerAngles(c.set);
        const Vector3 read = t.eulerAngles();
        // The range is checked on the raw values, before the comparison below folds them. 360
        // itself is outside it and must read as 0.
        for (float v : {read.x, read.y, read.z}) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, 360);
            EXPECT_FALSE(std::signbit(v)) << "no negative zero";
        }
        // A zero that rounding has pushed slightly negative reads as nearly 360, for example
        // 359.9995. Folding it to -0.0005 lets it compare as near zero.
        auto wrapped = [](float d) { return d > 359.99f ? d - 360 : d; };
        EXPECT_TRUE(near({wrapped(read.x), wrapped(read.y), wrapped(read.z)}, c.readBack, 2e-3f))
            << c.set.x << ", " << c.set.y << ", " << c.set.z;
        // Whatever triple is read, setting it again must give the same rotation. This also holds
        // for the poles, where two angles are merged into one.
        EXPECT_TRUE(sameRotation(Quaternion::euler(read), Quaternion::euler(c.set)));
    }
}

TEST_F(TransformTest, TranslateAndRotateInOwnOrWorldAxes) {
    Transform& t = engine.createObject("Mover").transform();
    t.setEulerAngles({0, 90, 0});
    t.translate({0, 0, 1});
    EXPECT_TRUE(near(t.position(), {1, 0, 0})) << "own forward is world x";
    t.translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(near(t.position(), {1, 0, 1}));

    // The heading is set again before each rotate, since rotate adds to the rotation already
    // there.
    t.setEulerAngles({0, 90, 0});
    t.rotate({90, 0, 0}); // about its own x, which is world -z
    EXPECT_TRUE(near(t.forward(), {0, -1, 0}));
    t.setEulerAngles({0, 90, 0});
    // Forward lies along world x after the heading, so a turn about that axis leaves it alone and
    // tips only up, from +y to +z.
    t.rotate({90, 0, 0}, Space::World); // about world x
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
    EXPECT_TRUE(near(t.up(), {0, 0, 1}));
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
    struct Case {
        Vector3 from, target, forward;
    };
    // The direction to (1, 0, 1) has length sqrt(2), so at unit length its parts are each
    // sqrt(0.5), about 0.707.
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 1}, {h, 0, h}},
        {{0, 0, 0}, {0, 0, -3}, {0, 0, -1}},
        {{1, 1, 1}, {1, 5, 1}, {0, 1, 0}}, // straight up: up cannot be kept
        {{0, 0, 0}, {0, -2, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        Transform& t = engine.createObject("Eye").transform();
        t.setPosition(c.from);
        t.lookAt(c.target);
        EXPECT_TRUE(near(t.forward(), c.forward));
        // For targets straight above or below, the world's up lies along forward and cannot fix
        // the roll. Which up is chosen is left open; it only has to be perpendicular to forward.
        EXPECT_NEAR(Vector3::dot(t.forward(), t.up()), 0, 1e-5);
    }
    Transform& t = engine.createObject("Eye").transform();
    t.setEulerAngles({0, 30, 0});
    // The direction to its own position has no length and cannot be normalised, so the rotation
    // must stay at 30 instead of turning into zeros or NaN.
    t.lookAt(t.position());
    EXPECT_NEAR(t.eulerAngles().y, 30, 1e-3) << "looking at its own position leaves it as it is";
    t.lookAt({1, 0, 1});
    EXPECT_NEAR(t.eulerAngles().y, 45, 1e-3);
}

} // namespace
} // namespace seaside::test
