// The kit's navigation components on a small yard: the controller's gate and stop rules under
// each condition type, its entry points, the path line and the random spawn.
#include "kit_fixture.h"

#include "kit/navigation/G_AddAgentRandomSpawn.h"
#include "kit/navigation/G_AddNavmeshAgentController.h"
#include "kit/navigation/G_AddNavmeshAgentPath.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/content/content.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/line_renderer.h"

#include <cmath>

namespace seaside::kit::test {
namespace {

using Condition = G_AddNavmeshAgentController::conditionType;
using Destination = G_AddNavmeshAgentController::destinationType;

// Runs without the kit fixture, so it registers the platform and kit types itself before asking
// the registry for them. The entry points are matched as strings, which makes their exact
// spelling, including Stoping and Radious, part of what scenes depend on: renaming one of these
// methods breaks the lookup.
TEST(KitNavigationTypes, ScenesReachTheirFieldsAndEntryPointsByName) {
    registerPlatformTypes();
    registerKitTypes();
    const TypeShape shapes[] = {
        {&Registry::typeOf<G_AddNavmeshAgentController>,
         "Tarvell.AI.Navmesh.G_AddNavmeshAgentController",
         {"agent", "rigidBody", "selectCondition", "responseCondition", "selectDestinationType", "targetMovePosition",
          "speed", "angularSpeed", "acceleration", "stoppingDistance", "radius", "height", "priority",
          "startMoveEvents", "stopMoveEvents", "distance", "targetPosition"},
         {"OnTriggerStopMoveAgent", "OnTriggerStartMoveAgent", "OnTriggerSetAgentSpeed",
          "OnTriggerSetAgentAngularSpeed", "OnTriggerSetAgentAcceleration", "OnTriggerSetAgentStopingDistance",
          "OnTriggerSetAgentAvoidanceRadious", "OnTriggerSetAgentAvoidanceHeight",
          "OnTriggerSetAgentAvoidancePriority", "OnTriggerSetDestination", "OnTriggerSetEnableAgent",
          "OnTriggerSetDisableAgent"},
         {}},
        {&Registry::typeOf<G_AddNavmeshAgentPath>, "Tarvell.AI.Navmesh.G_AddNavmeshAgentPath",
         {"targetAgent", "lineRenderer"}, {}, {}},
        {&Registry::typeOf<G_AddAgentRandomSpawn>, "Tarvell.AI.Navmesh.G_AddAgentRandomSpawn",
         {"selectEvent", "radius"}, {"OnTriggerSpawnAtRandomPos"}, {}},
    };
    for (const TypeShape& shape : shapes)
        expectShape(shape, "_Tarvell/AI/");
    const TypeInfo& controller = Registry::typeOf<G_AddNavmeshAgentController>();
    // The distance and the target position are results the controller measures. The position to
    // move to is a setting a scene provides, so it must not carry the runtime mark.
    EXPECT_TRUE(controller.field("distance")->runtimeOnly);
    EXPECT_TRUE(controller.field("targetPosition")->runtimeOnly);
    EXPECT_FALSE(controller.field("targetMovePosition")->runtimeOnly);
}

// Sets up a flat yard with a navigation surface and a walker whose controller steers an agent
// towards a point. Tests change the controller's references or call its entry points, run the
// engine, and then compare the agent's state with the response marks. Mark 1 stands for the stop
// responses and mark 2 for the start responses.
class KitNavigation : public KitTest {
protected:
    KitNavigation() {
        SceneObject& floor = engine.createObject("Floor", &scene);
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height at which the
        // walkers are placed. It reaches from -15 to 15 in x and z.
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({30, 1, 30});
        engine.createObject("Surface", &scene).addComponent<NavMeshSurface>();
    }

    // An agent object at `at` with a controller on it steering to `target`.
    G_AddNavmeshAgentController& walker(Condition condition, Vector3 at, Vector3 target, float stopping = 1.0f) {
        G_AddNavmeshAgentController& c = build<G_AddNavmeshAgentController>("Walker");
        c.object().transform().setPosition(at);
        NavMeshAgent& agent = c.object().addComponent<NavMeshAgent>();
        // These values go straight to the agent and not through the controller's references. A
        // setter that acts therefore shows as a change away from 1, 4 and 16.
        agent.stoppingDistance = stopping;
        agent.speed = 4;
        agent.acceleration = 16;
        c.agent = &agent;
        c.selectCondition = condition;
        c.selectDestinationType = Destination::SetDestination;
        c.targetMovePosition.constantValue = target;
        c.responseCondition.constantValue = true;
        callProbe(c.stopMoveEvents, 1);
        callProbe(c.startMoveEvents, 2);
        // Waking comes last because activation already looks at the agent, and any responses it
        // starts need the probes in place.
        wake(c);
        return c;
    }
    static NavMeshAgent& agentOf(G_AddNavmeshAgentController& c) { return *c.agent; }
    // The marks add up over the whole test, so a second arrival is expected to bring the count to
    // 2.
    int stops() const { return static_cast<int>(std::count(probe.marks.begin(), probe.marks.end(), 1)); }
    int starts() const { return static_cast<int>(std::count(probe.marks.begin(), probe.marks.end(), 2)); }
};

TEST_F(KitNavigation, ArrivalUnderNoConditionStopsQuietly) {
    G_AddNavmeshAgentController& c = walker(Condition::NoCondition, {-6, 0, 0}, {6, 0, 0});
    // The way is 12 units at a speed of 4, a little over three seconds with the acceleration, so
    // six seconds leave ample room to arrive.
    run(6);
    EXPECT_TRUE(agentOf(c).isStopped());
    EXPECT_LE(Vector3::distance(c.transform().position(), {6, 0, 0}), 1.0f + 0.05f);
    EXPECT_EQ(stops(), 0);
    // This condition type steers without publishing its measurements: the distance and the target
    // position keep their initial zeros even after a full walk.
    EXPECT_EQ(c.GetDistance(), 0.0f);
    EXPECT_EQ(c.targetPosition, Vector3{});
}

TEST_F(KitNavigation, ArrivalUnderUseConditionStopsWithTheStopResponses) {
    G_AddNavmeshAgentController& c = walker(Condition::UseCondition, {-6, 0, 0}, {6, 0, 0});
    // In half a second the walker covers at most 2 of its 12 units, so the distance read next must
    // still be well above 5.
    run(0.5);
    const float early = c.GetDistance();
    EXPECT_GT(early, 5.0f);
    EXPECT_EQ(c.targetPosition, (Vector3{6, 0, 0}));
    run(6);
    EXPECT_TRUE(agentOf(c).isStopped());
    EXPECT_EQ(stops(), 1);
    EXPECT_LE(c.GetDistance(), 1.0f);
    // Stopped: nothing is measured any more, and the last distance stays.
    const float last = c.GetDistance();
    // The new target lies about 11 units away, so the distance would jump if it were still being
    // measured. An unchanged value shows that a stopped agent is left alone even when its target
    // moves.
    c.targetMovePosition.constantValue = {-6, 0, 0};
    run(0.5);
    EXPECT_EQ(c.GetDistance(), last);
    // Started again it walks to the new target.
    c.OnTriggerStartMoveAgent();
    EXPECT_EQ(starts(), 1);
    run(6);
    EXPECT_LE(Vector3::distance(c.transform().position(), {-6, 0, 0}), 1.05f);
    EXPECT_EQ(stops(), 2);
}

TEST_F(KitNavigation, UseConditionWaitsWhileTheConditionIsFalse) {
    G_AddNavmeshAgentController& c = walker(Condition::UseCondition, {-6, 0, 0}, {6, 0, 0});
    // The gate closes before the first frame, so no path has been requested yet and the distance
    // stays at its initial 0.
    c.responseCondition.constantValue = false;
    run(1);
    EXPECT_FALSE(agentOf(c).hasPath());
    EXPECT_EQ(c.GetDistance(), 0.0f);
    // Opening the gate needs no entry point: the condition is read again while frames run, and a
    // path appears shortly after.
    c.responseCondition.constantValue = true;
    run(0.2);
    EXPECT_TRUE(agentOf(c).hasPath());
}

TEST_F(KitNavigation, ATargetExactlyAtTheStoppingDistanceCountsAsArrived) {
    for (Condition condition : {Condition::NoCondition, Condition::UseCondition}) {
        SCOPED_TRACE(static_cast<int>(condition));
        // Distance and stopping distance are both 2, a value floats hold exactly, so this tests
        // the boundary itself: being equal counts as arrived and no path is requested. After one
        // frame the agent is marked stopped under NoCondition, while under UseCondition it is not
        // and the measured distance is available.
        G_AddNavmeshAgentController& c = walker(condition, {0, 0, 0}, {2, 0, 0}, 2.0f);
        engine.frame();
        EXPECT_FALSE(agentOf(c).hasPath());
        EXPECT_EQ(agentOf(c).isStopped(), condition == Condition::NoCondition);
        if (condition == Condition::UseCondition) {
            EXPECT_EQ(c.GetDistance(), 2.0f);
        }
        engine.destroy(c.object());
        engine.frame();
    }
}

TEST_F(KitNavigation, NothingIgnoresSteeringAndSettersButNotTheOtherEntryPoints) {
    G_AddNavmeshAgentController& c = walker(Condition::Nothing, {-6, 0, 0}, {6, 0, 0});
    NavMeshAgent& agent = agentOf(c);
    // Each reference gets a value different from the one on the agent, so a setter that slipped
    // past the Nothing condition would be caught by the matching check below.
    c.speed.constantValue = 9;
    c.angularSpeed.constantValue = 10;
    c.acceleration.constantValue = 1;
    c.stoppingDistance.constantValue = 3;
    c.radius.constantValue = 0.2f;
    c.height.constantValue = 1;
    c.priority.constantValue = 7;
    run(0.5);
    EXPECT_FALSE(agent.hasPath());
    c.OnTriggerSetAgentSpeed();
    c.OnTriggerSetAgentAngularSpeed();
    c.OnTriggerSetAgentAcceleration();
    c.OnTriggerSetAgentStopingDistance();
    c.OnTriggerSetAgentAvoidanceRadious();
    c.OnTriggerSetAgentAvoidanceHeight();
    c.OnTriggerSetAgentAvoidancePriority();
    EXPECT_EQ(agent.speed, 4);
    EXPECT_EQ(agent.angularSpeed, 120);
    EXPECT_EQ(agent.acceleration, 16);
    EXPECT_EQ(agent.stoppingDistance, 1);
    EXPECT_EQ(agent.radius, 0.5f);
    EXPECT_EQ(agent.height, 2);
    EXPECT_EQ(agent.avoidancePriority, 50);

    // From here on the entry points act in spite of the Nothing condition, since it holds back
    // steering and the value setters. The destination comes first to give the agent a path while
    // it is free to move.
    c.OnTriggerSetDestination();
    EXPECT_TRUE(agent.hasPath());
    c.OnTriggerStopMoveAgent();
    EXPECT_TRUE(agent.isStopped());
    EXPECT_EQ(stops(), 1);
    c.OnTriggerStartMoveAgent();
    EXPECT_FALSE(agent.isStopped());
    EXPECT_EQ(starts(), 1);
    c.OnTriggerSetDisableAgent();
    EXPECT_FALSE(agent.enabled());
    c.OnTriggerSetEnableAgent();
    EXPECT_TRUE(agent.enabled());
}

TEST_F(KitNavigation, GatedSettersReadTheirReferencesAtTheCall) {
    struct Case {
        Condition condition;
        bool conditionValue;
        bool acts;
    };
    // The first row has a false condition value and still acts, because NoCondition does not
    // consult it. The value decides the outcome under UseCondition.
    const Case cases[] = {{Condition::NoCondition, false, true},
                          {Condition::UseCondition, true, true},
                          {Condition::UseCondition, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.condition) * 10 + k.conditionValue);
        // The target equals the position and the destination type is switched off next, so no
        // steering takes place and the setters are tested alone.
        G_AddNavmeshAgentController& c = walker(k.condition, {0, 0, 0}, {0, 0, 0});
        c.selectDestinationType = Destination::Nothing;
        c.responseCondition.constantValue = k.conditionValue;
        c.speed.constantValue = 7;
        c.OnTriggerSetAgentSpeed();
        // Changed after the call, and the agent is still expected to show 7. A setter copies the
        // value once; later changes to the reference do not reach the agent without another call.
        c.speed.constantValue = 8;
        c.priority.constantValue = 3;
        c.OnTriggerSetAgentAvoidancePriority();
        c.stoppingDistance.constantValue = 0.25f;
        c.OnTriggerSetAgentStopingDistance();
        EXPECT_EQ(agentOf(c).speed, k.acts ? 7.0f : 4.0f);
        EXPECT_EQ(agentOf(c).avoidancePriority, k.acts ? 3 : 50);
        EXPECT_EQ(agentOf(c).stoppingDistance, k.acts ? 0.25f : 1.0f);
        engine.destroy(c.object());
        engine.frame();
    }
}

TEST_F(KitNavigation, ASwitchedOffAgentIsNotSteeredAndKeepsItsStoppedMark) {
    G_AddNavmeshAgentController& c = walker(Condition::NoCondition, {-6, 0, 0}, {6, 0, 0});
    // Switched off after waking but before the first frame, so steering never gets the chance to
    // request a path.
    agentOf(c).setEnabled(false);
    run(1);
    EXPECT_FALSE(agentOf(c).hasPath());
    EXPECT_FALSE(agentOf(c).isStopped());
    // The exact comparison is deliberate: with its agent off, the object must not move at all.
    EXPECT_EQ(c.transform().position().x, -6.0f);
    agentOf(c).setEnabled(true);
    run(0.5);
    EXPECT_TRUE(agentOf(c).hasPath());
}

TEST_F(KitNavigation, ActivationStopsAnAgentThatHasAPath) {
    G_AddNavmeshAgentController& c = walker(Condition::NoCondition, {-6, 0, 0}, {6, 0, 0});
    // No path at the first activation: no responses.
    EXPECT_EQ(stops(), 0);
    // Half a second of steering gives the agent the path it lacked at the first activation.
    run(0.5);
    c.setEnabled(false);
    // The checks follow without a frame in between, so the stop and its responses must happen
    // within this call.
    c.setEnabled(true);
    EXPECT_TRUE(agentOf(c).isStopped());
    EXPECT_EQ(stops(), 1);
}

TEST_F(KitNavigation, ThePathLineShowsTheCornersAndHidesWithoutAPath) {
    SceneObject& wall = engine.createObject("Wall", &scene);
    wall.transform().setPosition({0, 1, 0});
    // The wall spans x from -5 to 5 across the straight line between start and target, which
    // forces the path round one end. Hence at least three corners, with the second at 5 or more
    // from the middle.
    wall.addComponent<BoxCollider>().setSize({10, 2, 0.5f});
    // The surface was set up in the fixture before the wall existed, so the mesh has to be rebuilt
    // or the path would run straight through.
    engine.navigation().rebuild();
    G_AddNavmeshAgentController& c = walker(Condition::NoCondition, {0, 0, -5}, {0, 0, 5});
    G_AddNavmeshAgentPath& path = build<G_AddNavmeshAgentPath>("Path");
    LineRenderer& line = path.object().addComponent<LineRenderer>();
    path.targetAgent = c.agent;
    path.lineRenderer = &line;
    wake(path);
    run(0.3);
    ASSERT_TRUE(agentOf(c).hasPath());
    const std::vector<Vector3> corners = agentOf(c).pathCorners();
    ASSERT_GE(corners.size(), 3u);
    // A further frame lets the line pick up the agent's current path, whichever of the two
    // components was updated first.
    engine.frame();
    EXPECT_TRUE(line.visible());
    ASSERT_GE(line.positionCount(), 3);
    EXPECT_NEAR(line.position(line.positionCount() - 1).z, 5.0f, 0.3f);
    EXPECT_GE(std::abs(line.position(1).x), 5.0f);
    // Steering off, the path dropped: the line goes.
    c.selectDestinationType = Destination::Nothing;
    // Steering was switched off before this, since it would otherwise request a new path in the
    // next frame and the line would stay visible.
    agentOf(c).resetPath();
    engine.frame();
    EXPECT_FALSE(line.visible());
}

TEST_F(KitNavigation, ARandomSpawnLandsOnTheMeshOrStaysPut) {
    struct Case {
        const char* name;
        G_AddAgentRandomSpawn::EventType event;
        Vector3 at;
        bool moves;
    };
    // The radius is 3 in all cases. From a height of 0.5 the mesh is within reach, while from 40
    // there is none to be found and the object must keep its place.
    const Case cases[] = {
        {"near the floor", G_AddAgentRandomSpawn::EventType::OnActivate, {2, 0.5f, 2}, true},
        {"far above it", G_AddAgentRandomSpawn::EventType::OnActivate, {2, 40, 2}, false},
        {"without an event", G_AddAgentRandomSpawn::EventType::Nothing, {2, 0.5f, 2}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        G_AddAgentRandomSpawn& spawn = build<G_AddAgentRandomSpawn>("Spawn");
        spawn.object().transform().setPosition(k.at);
        spawn.selectEvent = k.event;
        spawn.radius.constantValue = 3;
        wake(spawn);
        const Vector3 p = spawn.transform().position();
        if (k.moves) {
            EXPECT_NEAR(p.y, 0.0f, 0.25f);
            // The distance is taken from the original point in three dimensions, so the drop to
            // the floor counts towards the radius. The small extra absorbs float rounding.
            EXPECT_LE(Vector3::distance(p, k.at), 3.0f + 1e-4f);
        } else {
            EXPECT_EQ(p, k.at);
        }
        // The entry point acts only for OnTrigger.
        spawn.OnTriggerSpawnAtRandomPos();
        EXPECT_EQ(spawn.transform().position(), p);
        spawn.selectEvent = G_AddAgentRandomSpawn::EventType::OnTrigger;
        spawn.OnTriggerSpawnAtRandomPos();
        // The two cases near the floor can now find a spot, including the one that had no event
        // before. The high one is left unchecked.
        if (k.at.y < 1) {
            EXPECT_NEAR(spawn.transform().position().y, 0.0f, 0.25f);
        }
        engine.destroy(spawn.object());
        engine.frame();
    }
}

TEST_F(KitNavigation, TheCourtyardSampleWalksBothGroupsWithoutErrors) {
    Content content(engine);
    // If the build cannot be read, the test ends here with the first reported issue as its
    // message.
    ASSERT_TRUE(content.loadBuild(SEASIDE_SOURCE_DIR "/content/kit/navigation.build.json"))
        << (content.issues().empty() ? "" : content.issues().front().text());
    // Capturing begins before the scene loads, so errors raised by loading are checked along with
    // those of the walk.
    LogCapture log;
    ASSERT_TRUE(engine.loadSceneNow(0));
    const std::vector<NavMeshAgent*> agents = engine.findAll<NavMeshAgent>();
    ASSERT_EQ(agents.size(), 12u);
    // Positions are kept from before the run, in the order of the agents, so that index i below
    // compares an agent with itself.
    std::vector<Vector3> starts;
    for (const NavMeshAgent* agent : agents)
        starts.push_back(agent->transform().position());
    run(8);
    for (const LogLine& line : log.lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    int onPlatform = 0, walked = 0;
    // A body on the platform stands at about 1.5 + 0.9 = 2.4 and one on the ground at about 0.9,
    // so the height limit of 2.2 tells them apart with some slack for the ramp.
    for (size_t i = 0; i < agents.size(); ++i) {
        EXPECT_TRUE(agents[i]->isOnNavMesh()) << agents[i]->object().name();
        const Vector3 p = agents[i]->transform().position();
        // The blue group climbs the ramp to the platform (1.5 m up, bodies 0.9 m above the mesh).
        if (agents[i]->object().name().starts_with("Walker B") && p.y > 2.2f) ++onPlatform;
        if (Vector3::distance(p, starts[i]) > 3.0f) ++walked;
    }
    // Lower bounds and not exact counts: agents that avoid each other need not all arrive within
    // eight seconds.
    EXPECT_GE(onPlatform, 4);
    EXPECT_GE(walked, 8);
    // Agents keep apart.
    for (size_t i = 0; i < agents.size(); ++i)
        for (size_t j = i + 1; j < agents.size(); ++j)
            EXPECT_GT(Vector3::distance(agents[i]->transform().position(), agents[j]->transform().position()), 0.4f);
}

} // namespace
} // namespace seaside::kit::test
