// The registry's view of the physics types (scenes reach their fields and entry points by name),
// and the sample physics build: a collision filter, forces and velocity setters acting on falling
// and colliding bodies, loaded from its files and run for five seconds.
#include "kit_fixture.h"

#include "kit/kit_types.h"
#include "kit/physics/G_AddCollider.h"
#include "kit/physics/G_AddCollider_2D.h"
#include "kit/physics/G_AddForceCycle.h"
#include "kit/physics/G_AddForceTarget.h"
#include "kit/physics/G_AddForceTarget_2D.h"
#include "kit/physics/G_AddForceTargets.h"
#include "kit/physics/G_AddFreezeRotation_2D.h"
#include "kit/physics/G_AddRigidbody.h"
#include "kit/physics/G_AddVelocityTarget.h"
#include "kit/physics/G_AddVelocityTarget_2D.h"
#include "platform/content/content.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics2d/rigid_body.h"
#include "platform/reflect/platform_types.h"

namespace seaside::kit::test {
namespace {

// Two tests compare registry entries with tables written out by hand, and a third plays a content
// build and inspects the log and the final scene. All three rely on this fixture, whose
// constructor fills the registry before a test body runs, so that types can be found by name. The
// sample test keeps a fixed order: load the build, start the log capture, load the scene, note the
// starting positions, run, then check.
class KitPhysicsSample : public KitTest {
protected:
    // gtest builds a new fixture for each test, so both registrations must bear being repeated
    // within one process.
    KitPhysicsSample() {
        registerPlatformTypes();
        registerKitTypes();
    }

    // Call it only once a scene is loaded and the object exists, because the result is
    // dereferenced. A failed lookup prints the name that was asked for.
    SceneObject& named(std::string_view name) {
        SceneObject* found = engine.findByName(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
};

// One expected registry entry. The lists are compared as whole vectors, so a missing, extra or
// reordered name fails the test.
struct TypeCase {
    const char* qualifiedName;
    std::vector<std::string> fields;
    std::vector<std::string> entryPoints;
    // Kept apart from entryPoints because the two can differ: OnTriggerCollisionEvents of
    // G_AddCollider stands in both lists, while TriggerEvents of G_AddForceTarget is an action
    // only.
    std::vector<std::string> actions;
};

// Spelling must match to the letter: the force types call their body field rigidBody, the velocity
// types rigidbody. An empty list is a demand too, so G_AddForceCycle must register no actions. The
// last row has no namespace in its qualified name.
const TypeCase kPhysicsTypes[] = {
    {"Tarvell.Physicses.G_AddCollider",
     {"target", "rigidBody", "colliderType", "selectLayers", "selectedLayers", "hitPosition", "hitRotation",
      "hitScale", "delayTime", "isEnableCollider", "triggerEvents"},
     {"OnTriggerCollisionEvents", "OnTriggerEnableCollider", "OnTriggerDisableCollider"},
     {"OnTriggerCollisionEvents"}},
    {"Tarvell.Physicses.G_AddCollider_2D",
     {"target", "rigidBody", "colliderType", "selectLayers", "selectedLayers", "delayTime",
      "isEnableCollider", "triggerEvents"},
     {"OnTriggerCollisionEvents", "OnTriggerEnableCollider", "OnTriggerDisableCollider"},
     {"OnTriggerCollisionEvents"}},
    {"Tarvell.Physicses.G_AddForceTarget",
     {"target", "selectForceType", "selectForceMode", "selectForceDirection", "forceSmooth", "maxVelocity",
      "targetPosition", "delayTime", "targetEvents", "rigidBody", "isEnableAddingForce"},
     {"OnTriggerAddingForce", "OnTriggerEnableAddingForce", "OnTriggerDisableAddingForce",
      "OnTriggerSetVelocityToZero"},
     {"TriggerEvents"}},
    {"Tarvell.Physicses.G_AddForceTarget_2D",
     {"target", "selectForceType", "selectForceMode", "selectForceDirection", "forceSmooth", "maxVelocity",
      "targetPosition", "delayTime", "targetEvents", "rigidBody", "isEnableAddingForce"},
     {"OnTriggerAddingForce", "OnTriggerEnableAddingForce", "OnTriggerDisableAddingForce",
      "OnTriggerSetVelocityToZero", "OnTriggerChangeForceDirection"},
     {"TriggerEvents"}},
    {"Tarvell.Physicses.G_AddForceTargets",
     {"targetList", "selectForceDirection", "selectForceMode", "forceSmooth", "rigidBodyList",
      "isEnableAddingForce"},
     {"OnTriggerAddingForce", "OnTriggerEnableAddingForce", "OnTriggerDisableAddingForce"},
     {}},
    {"Tarvell.Physicses.G_AddForceCycle",
     {"targetList", "selectForceDirection", "selectForceMode", "forceSmooth", "rigidBodyList", "counter",
      "isEnableAddingForce"},
     {"OnTriggerAddingForce", "OnTriggerEnableAddingForce", "OnTriggerDisableAddingForce"},
     {}},
    {"Tarvell.Physicses.G_AddVelocityTarget",
     {"target", "selectSimulationSpace", "selectDirection", "velocitySmooth", "rigidbody",
      "isEnableAddingVelocity"},
     {"OnTriggerAddingVelocity", "OnTriggerEnableAddingVelocity", "OnTriggerDisableAddingVelocity",
      "OnTriggerSetVelocityToZero"},
     {}},
    {"Tarvell.Physicses.G_AddVelocityTarget_2D",
     {"target", "selectSimulationSpace", "selectDirection", "velocitySmooth", "rigidbody",
      "isEnableAddingVelocity"},
     {"OnTriggerAddingVelocity", "OnTriggerEnableAddingVelocity", "OnTriggerDisableAddingVelocity",
      "OnTriggerSetVelocityToZero"},
     {}},
    {"Tarvell.Physicses.G_AddRigidbody",
     {"target", "massValue", "dragValue", "angularDragValue", "targetRigidbody"},
     {"OnTriggerSetTargetMass", "OnTriggerSetTargetDrag", "OnTriggerSetTargetAngularDrag",
      "OnTriggerSetTargetGravity", "OnTriggerSetTargetIsKinematic"},
     {}},
    {"G_AddFreezeRotation_2D", {"target"}, {}, {}},
};

TEST_F(KitPhysicsSample, EveryPhysicsTypeIsRegisteredWithItsNamesInOrder) {
    for (const TypeCase& c : kPhysicsTypes) {
        SCOPED_TRACE(c.qualifiedName);
        // A type that isn't found ends the whole test here, so the rows after it go unchecked. The
        // EXPECT lines below let the loop carry on.
        const TypeInfo* type = Registry::global().find(c.qualifiedName);
        ASSERT_NE(type, nullptr);
        // With a shortName of G_AddCollider the path must be _Tarvell/Physics/G_AddCollider. The
        // same prefix is required of G_AddFreezeRotation_2D, although its qualified name has no
        // namespace.
        EXPECT_EQ(type->menuPath, "_Tarvell/Physics/" + type->shortName);
        EXPECT_EQ(namesOf(type->fields), c.fields);
        EXPECT_EQ(namesOf(type->entryPoints), c.entryPoints);
        EXPECT_EQ(namesOf(type->actions), c.actions);
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // when the hint begins with the prefix and npos otherwise.
        for (const FieldInfo& field : type->fields)
            EXPECT_EQ(field.hint.rfind("HINT: ", 0), 0u) << field.name;
        // Both are only checked for being set; neither is called here.
        EXPECT_TRUE(type->createComponent);
        EXPECT_TRUE(type->cloneComponent) << "scenes clone kit components";
    }
    // A plain text search through the schema, with one type standing as a sample for the rest.
    EXPECT_NE(contentSchema().find("G_AddForceCycle"), std::string::npos);
}

TEST_F(KitPhysicsSample, EnumerationFieldsOfferTheirMembersByName) {
    // The types go by their short names here, without the namespace used in kPhysicsTypes; the
    // registry finds them either way. Each list starts with Nothing, and the 2D direction lists
    // have no Forward or Backward.
    const struct {
        const char* type;
        const char* field;
        std::vector<std::string> members;
    } cases[] = {
        {"G_AddCollider",
         "colliderType",
         {"Nothing", "CollisionBegin", "CollisionStay", "CollisionEnd", "TriggerEnter", "TriggerStay",
          "TriggerExit"}},
        {"G_AddCollider_2D",
         "colliderType",
         {"Nothing", "CollisionBegin", "CollisionStay", "CollisionEnd", "TriggerEnter", "TriggerStay",
          "TriggerExit"}},
        {"G_AddForceTarget", "selectForceType", {"Nothing", "WorldForce", "RelativeForce", "ForceAtPoint"}},
        {"G_AddForceTarget",
         "selectForceMode",
         {"Nothing", "Force", "Impulse", "VelocityChange", "Acceleration"}},
        {"G_AddForceTarget",
         "selectForceDirection",
         {"Nothing", "Up", "Down", "Left", "Right", "Forward", "Backward"}},
        {"G_AddForceTarget_2D", "selectForceMode", {"Nothing", "Force", "Impulse"}},
        {"G_AddForceTarget_2D", "selectForceDirection", {"Nothing", "Up", "Down", "Left", "Right"}},
        {"G_AddForceCycle",
         "selectForceMode",
         {"Nothing", "Force", "Impulse", "VelocityChange", "Acceleration"}},
        {"G_AddVelocityTarget", "selectSimulationSpace", {"Nothing", "Local", "World"}},
        {"G_AddVelocityTarget_2D", "selectDirection", {"Nothing", "Up", "Down", "Left", "Right"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const FieldInfo* field = Registry::global().find(c.type)->field(c.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->kind(), ValueKind::Enum);
        EXPECT_FALSE(field->mask);
        // Order counts as well as spelling, since the whole vectors are compared.
        EXPECT_EQ(field->enumNames, c.members);
    }
    // The layer selection has a kind of its own, so it can't be a row in the table above, where
    // each field must be an Enum.
    EXPECT_EQ(Registry::global().find("G_AddCollider")->field("selectLayers")->kind(), ValueKind::LayerMask);
}

TEST_F(KitPhysicsSample, FiveSecondsOfTheSampleRunWithoutErrors) {
    Content content(engine);
    // Nothing below makes sense without the build, hence the ASSERT. The message shows the first
    // issue and tests for an empty list beforehand, because front() on an empty vector is
    // undefined.
    ASSERT_TRUE(content.loadBuild(SEASIDE_SOURCE_DIR "/content/kit/physics.build.json"))
        << (content.issues().empty() ? "" : content.issues().front().text());
    // Started before the scene loads, so that errors logged during loading also count in the check
    // below.
    LogCapture log;
    ASSERT_TRUE(engine.loadSceneNow(0));
    // Both starting positions must be read after the scene is loaded and before the run, which
    // moves the objects.
    const float runnerStart = named("Runner").transform().position().x;
    const float hopperStart = named("Hopper2D").transform().position().x;
    run(5);

    // Only errors fail the test; a warning in the log would pass.
    for (const LogLine& line : log.lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    // The girl landed on the ground (its centre half a box above it) and was kicked up again.
    EXPECT_NEAR(engine.assets().find<Var_Vector3>("V3_LandingPoint")->Value.y, 0.5f, 0.1f);
    // These two show only that the messages appeared at least once. The position checks below look
    // at the effect on the bodies.
    EXPECT_TRUE(log.contains(LogLevel::Info, "AddingForce!"));
    EXPECT_TRUE(log.contains(LogLevel::Info, "VelocityChange!"));
    // The landing set the runner moving along the drift object's forward axis (+x).
    EXPECT_GT(named("Runner").transform().position().x, runnerStart + 0.5f);
    // The cycle pushed the crates through the gate, which made CrateC kinematic and heavier.
    EXPECT_TRUE(log.contains(LogLevel::Info, "OnTriggerSetTargetIsKinematic: True"));
    // The gate changes the body while the scene runs, so it is fetched and read after the run.
    RigidBody* crate = named("CrateC").getComponent<RigidBody>();
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->isKinematic());
    EXPECT_EQ(crate->mass(), 4.0f);
    // The 2D hopper keeps its rotation and was pushed sideways on landing.
    EXPECT_EQ(named("Hopper2D").getComponent<RigidBody2D>()->constraints,
              RigidBodyConstraints2D::FreezeRotation);
    // A shift to either side passes, whereas the runner above has to gain more than 0.5 along +x.
    EXPECT_NE(named("Hopper2D").transform().position().x, hopperStart);
}

} // namespace
} // namespace seaside::kit::test
