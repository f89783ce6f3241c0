// The one rule for changes made while physics events are delivered (docs/engine.md), checked
// against the 3D and the 2D world alike: each event is one walk over its receivers on both sides.
#include "engine_fixture.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world.h"
#include "platform/physics2d/box_collider.h"
#include "platform/physics2d/rigid_body.h"
#include "platform/physics2d/world.h"

#include <functional>
#include <utility>

namespace seaside::test {
namespace {

// Traces "<label>.<event>:<other party's object>" for the contacts of both worlds.
class Listener : public Component {
public:
    void onContactBegin(const Contact& c) override { hear("begin", *c.object); }
    void onContactStay(const Contact& c) override {
        hear("stay", *c.object);
        normal = c.normal;
        pointNormals.clear();
        for (const ContactPoint& p : c.points)
            pointNormals.push_back(p.normal);
        pointCount = c.points.size();
    }
    void onContactEnd(const Contact& c) override { hear("end", *c.object); }
    void onContactBegin2D(const Contact2D& c) override { hear("begin", *c.object); }
    void onContactStay2D(const Contact2D& c) override {
        hear("stay", *c.object);
        normal = {c.normal.x, c.normal.y, 0};
        pointCount = c.points.size();
    }
    void onContactEnd2D(const Contact2D& c) override { hear("end", *c.object); }
    static void reflect(TypeBuilder<Listener>& type) { type.name("Test.DeliveryListener"); }

    std::string label;
    // The last stay's view (3D points carry their own normals).
    Vector3 normal;
    std::vector<Vector3> pointNormals;
    size_t pointCount = 0;

private:
    void hear(const char* event, const SceneObject& other) {
        note((label.empty() ? object().name() : label) + "." + event + ":" + other.name());
    }
};

struct Scene {
    Engine& engine;
    SceneObject& ground; // joins first: the lower id, so its side hears first
    SceneObject& crate;  // a body resting on the ground from the first step
    Component& crateCollider;
    Listener& crateListener;
};

// Answers the first contact begin it hears (3D or 2D) with `answer`.
class Actor : public Component {
public:
    void onContactBegin(const Contact&) override { act(); }
    void onContactBegin2D(const Contact2D&) override { act(); }
    static void reflect(TypeBuilder<Actor>& type) { type.name("Test.DeliveryActor"); }

    std::function<void()> answer;

private:
    void act() {
        if (answer) std::exchange(answer, nullptr)();
    }
};

struct Dimension {
    const char* name;
    std::function<Component&(SceneObject&)> collider; // a unit box
    std::function<void(SceneObject&)> body;
};

const Dimension k3D{"3D", [](SceneObject& o) -> Component& { return o.addComponent<BoxCollider>(); },
                    [](SceneObject& o) { o.addComponent<RigidBody>(); }};
const Dimension k2D{"2D", [](SceneObject& o) -> Component& { return o.addComponent<BoxCollider2D>(); },
                    [](SceneObject& o) { o.addComponent<RigidBody2D>(); }};

struct DeliveryCase {
    const char* name;
    // Run by the ground's first receiver during the first begin, before any other receiver.
    std::function<void(Scene&)> answer;
    Events firstFrame; // what the frame of the first step traces
    Events nextFrame;  // and the frame after it
};

// Adds a listener labelled `label` to the object.
void listen(SceneObject& object, const std::string& label) {
    object.addComponent<Listener>().label = label;
}

const DeliveryCase kCases[] = {
    {"NothingChanges",
     [](Scene&) {},
     {"Ground.begin:Crate", "Crate.begin:Ground"},
     {"Ground.stay:Crate", "Crate.stay:Ground"}},
    // Components added during an event first hear the next one, on either side.
    {"ComponentsAdded",
     [](Scene& s) {
         listen(s.ground, "NewOnGround");
         listen(s.crate, "NewOnCrate");
     },
     {"Ground.begin:Crate", "Crate.begin:Ground"},
     {"Ground.stay:Crate", "NewOnGround.stay:Crate", "Crate.stay:Ground", "NewOnCrate.stay:Ground"}},
    // A receiver disabled before its turn is not visited.
    {"ListenerDisabled",
     [](Scene& s) { s.crateListener.setEnabled(false); },
     {"Ground.begin:Crate"},
     {"Ground.stay:Crate"}},
    // A collider taken out ends its pair: the end waits for the event under way.
    {"ColliderDisabled",
     [](Scene& s) { s.crateCollider.setEnabled(false); },
     {"Ground.begin:Crate", "Crate.begin:Ground", "Ground.end:Crate", "Crate.end:Ground"},
     {}},
    // An object deactivated hears nothing more; the other side hears the end after the begin.
    {"ObjectDeactivated",
     [](Scene& s) { s.crate.setActive(false); },
     {"Ground.begin:Crate", "Ground.end:Crate"},
     {}},
    // Destruction waits for the end of the frame: the crate still hears the event under way.
    {"ObjectDestroyed",
     [](Scene& s) { s.engine.destroy(s.crate); },
     {"Ground.begin:Crate", "Crate.begin:Ground", "Ground.end:Crate"},
     {}},
    {"ListenerDestroyed",
     [](Scene& s) { s.engine.destroy(s.crateListener); },
     {"Ground.begin:Crate", "Crate.begin:Ground"},
     {"Ground.stay:Crate"}},
};

class PhysicsDeliveryTest : public EngineTest,
                            public ::testing::WithParamInterface<std::tuple<Dimension, DeliveryCase>> {};

TEST_P(PhysicsDeliveryTest, ChangesDuringDeliveryFollowTheWalkRule) {
    const auto& [dimension, c] = GetParam();
    SceneObject& ground = engine.createObject("Ground");
    SceneObject& crate = engine.createObject("Crate");
    ground.addComponent<Actor>();
    listen(ground, "");
    dimension.collider(ground);
    crate.transform().setPosition({0, 0.98f, 0});
    dimension.body(crate);
    Component& crateCollider = dimension.collider(crate);
    Listener& crateListener = crate.addComponent<Listener>();
    Scene scene{engine, ground, crate, crateCollider, crateListener};
    ground.getComponent<Actor>()->answer = [&] { c.answer(scene); };

    engine.frame(engine.time().fixedDeltaTime);
    EXPECT_EQ(takeTrace(), c.firstFrame);
    engine.frame(engine.time().fixedDeltaTime);
    EXPECT_EQ(takeTrace(), c.nextFrame);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsDeliveryTest,
                         ::testing::Combine(::testing::Values(k3D, k2D), ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

class PhysicsViewTest : public EngineTest, public ::testing::WithParamInterface<Dimension> {};

// Each side hears the pair from its own side: the normals point from the other party into it.
TEST_P(PhysicsViewTest, EachSideSeesTheNormalsPointingIntoIt) {
    const Dimension& dimension = GetParam();
    SceneObject& ground = engine.createObject("Ground");
    Listener& groundListener = ground.addComponent<Listener>();
    dimension.collider(ground);
    SceneObject& crate = engine.createObject("Crate");
    crate.transform().setPosition({0, 0.98f, 0});
    dimension.body(crate);
    dimension.collider(crate);
    Listener& crateListener = crate.addComponent<Listener>();
    for (int i = 0; i < 3; ++i)
        engine.frame(engine.time().fixedDeltaTime);

    EXPECT_NEAR(crateListener.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(groundListener.normal.y, -1.0f, 1e-3f);
    EXPECT_GT(crateListener.pointCount, 0u);
    EXPECT_EQ(groundListener.pointCount, crateListener.pointCount);
    for (const Vector3& n : crateListener.pointNormals)
        EXPECT_NEAR(n.y, 1.0f, 1e-3f);
    for (const Vector3& n : groundListener.pointNormals)
        EXPECT_NEAR(n.y, -1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsViewTest, ::testing::Values(k3D, k2D),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace seaside::test
