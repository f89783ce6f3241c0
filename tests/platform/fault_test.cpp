// Authoring faults: whatever dispatch path a fault leaves a component by (a hook, a scheduled
// call, a routine, an entry point called through a response list), it becomes exactly one error
// line naming the object and the component, and every component keeps running.
#include "engine_fixture.h"

#include "platform/core/scheduler.h"
#include "platform/reflect/reference.h"

namespace seaside::test {
namespace {

// Names one place where Faulty can fail. Faulty's hooks and calls each pass their own value to
// fail(), which acts when it equals the component's `where`, so one class covers all the dispatch
// paths in turn.
enum class Where {
    Create,
    Activate,
    FirstFrame,
    Frame,
    PhysicsStep,
    LateFrame,
    Draw,
    Deactivate,
    Destroy,
    ScheduledCall,
    RoutineStart,
    RoutineResume,
    EntryPoint
};

// The variable type for fail()'s Reference. No instance is ever made, so a reference told to use a
// variable has nothing to read.
struct NoVariable {
    int32_t Value = 0;
};

class Faulty : public Component {
public:
    // Must be set before the moment it names arrives. The path test therefore sets it while the
    // object is still dormant.
    Where where = Where::Frame;
    // Has to point at a live counter before the first frame runs, because onFrame increments
    // through it without a null check.
    int* frames = nullptr;

    void onCreate() override {
        fail(Where::Create);
        // Scheduled by name, so the string must match the action registered in reflect. The delay
        // has to run out within the frames the test plays.
        if (where == Where::ScheduledCall) schedule("TriggerFault", 0.02f);
        // Both cases start the same routine, and fail() decides at which of its two points it
        // throws.
        if (where == Where::RoutineStart || where == Where::RoutineResume) startRoutine(faultyRoutine());
    }
    void onActivate() override { fail(Where::Activate); }
    void onFirstFrame() override { fail(Where::FirstFrame); }
    void onFrame() override {
        // Counts before failing, so the frame that faults is counted as well. With Where::Frame
        // the throw comes in the first frame and the total still reaches 4.
        ++*frames;
        fail(Where::Frame);
    }
    void onPhysicsStep() override { fail(Where::PhysicsStep); }
    void onLateFrame() override { fail(Where::LateFrame); }
    void onDraw() override { fail(Where::Draw); }
    void onDeactivate() override { fail(Where::Deactivate); }
    void onDestroy() override { fail(Where::Destroy); }
    void TriggerFault() { fail(Where::ScheduledCall); }
    void OnTriggerFault() { fail(Where::EntryPoint); }
    static void reflect(TypeBuilder<Faulty>& type) {
        type.name("Test.Fault.Faulty");
        type.action("TriggerFault", &Faulty::TriggerFault);
        type.entry("OnTriggerFault", &Faulty::OnTriggerFault);
    }

private:
    // The first time only, so each case has one fault to report.
    void fail(Where at) {
        if (at != where || failed) return;
        // Set before the throw below leaves the function. Set afterwards it would stay false, and
        // Where::Frame would log an error on each frame instead of one.
        failed = true;
        Reference<int32_t, NoVariable> score;
        score.useConstant = false;
        // The argument is evaluated before the outer call is entered, so reading the missing
        // variable is what faults and no write is attempted.
        score.Value(score.Value() + 1);
    }
    // Code before the first wait belongs to the start of the routine. Code after it runs when a
    // later frame resumes the routine, which makes the second fail() a separate dispatch path.
    Routine faultyRoutine() {
        fail(Where::RoutineStart);
        co_await nextFrame();
        fail(Where::RoutineResume);
        co_await nextFrame();
    }
    bool failed = false;
};

// Shows by its counters that others are not held up by a fault. One sits beside Faulty on the same
// object, another on an object of its own.
class Bystander : public Component {
public:
    int frames = 0, calls = 0;
    void onFrame() override { ++frames; }
    void OnTriggerCount() { ++calls; }
    static void reflect(TypeBuilder<Bystander>& type) {
        type.name("Test.Fault.Bystander");
        type.entry("OnTriggerCount", &Bystander::OnTriggerCount);
    }
};

using FaultTest = EngineTest;

// Each path gets the same script: wake, three frames, a response list, off and on again, a frame,
// destruction. The script passes through every moment in Where, so whichever one is chosen comes
// up and is expected to give one error.
TEST_F(FaultTest, EveryDispatchPathTurnsAFaultIntoOneErrorLineAndRunsOn) {
    // The texts label a failing case in the test output; they are not compared with the log.
    const std::pair<Where, const char*> paths[] = {
        {Where::Create, "creation"},
        {Where::Activate, "activation"},
        {Where::FirstFrame, "first frame"},
        {Where::Frame, "frame"},
        {Where::PhysicsStep, "physics step"},
        {Where::LateFrame, "after frame"},
        {Where::Draw, "drawing"},
        {Where::Deactivate, "deactivation"},
        {Where::Destroy, "destruction"},
        {Where::ScheduledCall, "scheduled call"},
        {Where::RoutineStart, "routine start"},
        {Where::RoutineResume, "routine resume"},
        {Where::EntryPoint, "entry point"},
    };
    for (auto [where, name] : paths) {
        SCOPED_TRACE(name);
        log.clear();
        // Lives outside the block because Faulty holds a pointer to it until the engine is gone.
        int faultyFrames = 0;
        {
            // A separate engine per path, destroyed at the end of the block, so faults raised
            // during its teardown are also in the log when the errors are counted.
            Engine local(EngineConfig{.memoryPrefs = true});
            // Dormant, so `where` and `frames` can be set before onCreate runs. On a live object a
            // fault chosen for creation would come too late.
            SceneObject& object = local.createDormant("Obj", nullptr);
            Faulty& faulty = object.addComponent<Faulty>();
            faulty.where = where;
            faulty.frames = &faultyFrames;
            Bystander& neighbour = object.addComponent<Bystander>();
            Bystander& other = local.createObject("Other").addComponent<Bystander>();
            local.wake(object);
            local.runFrames(3);

            ResponseList list;
            // The faulty target goes first, so the call to `other` has to come after a fault in
            // the EntryPoint case.
            ASSERT_TRUE(list.add(faulty, "OnTriggerFault"));
            ASSERT_TRUE(list.add(other, "OnTriggerCount"));
            list.invoke();
            EXPECT_EQ(other.calls, 1) << "the calls after a faulty one still run";

            object.setActive(false);
            object.setActive(true);
            local.frame();
            // Three frames from runFrames and one after reactivation make 4.
            EXPECT_EQ(neighbour.frames, 4);
            EXPECT_EQ(other.frames, 4);
            EXPECT_EQ(faultyFrames, 4) << "the faulty component itself keeps running";
            EXPECT_FALSE(insideDispatch()) << "no dispatch depth left behind";
            // The neighbour goes with the object, so from here on `other` alone is checked.
            local.destroy(object);
            local.frame();
            EXPECT_EQ(other.frames, 5);
        }
        ASSERT_EQ(log.count(LogLevel::Error), 1);
        // The message gives the last part of the type name, Faulty rather than Test.Fault.Faulty.
        // Taking the last line also requires that nothing is logged after the fault.
        EXPECT_EQ(log.lines().back().text,
                  "Fault in Faulty on 'Obj': a reference set to use a variable has none");
    }
}

// Throws what it is given from its frame hook, once.
class Thrower : public Component {
public:
    std::function<void()> toThrow;
    void onFrame() override {
        // The exchange empties toThrow before the call throws, so the next frame finds nothing to
        // throw.
        if (toThrow) std::exchange(toThrow, nullptr)();
    }
    static void reflect(TypeBuilder<Thrower>& type) { type.name("Test.Fault.Thrower"); }
};

TEST_F(FaultTest, AnyExceptionIsReportedTheSameWay) {
    // The three cases are the engine's own fault type, a standard exception whose what() text is
    // shown, and a thrown int, which carries no text and is reported as "unknown failure".
    struct Case {
        std::function<void()> toThrow;
        const char* line;
    };
    const Case cases[] = {
        {[] { throw AuthoringFault("no variable"); }, "Fault in Thrower on 'Crate': no variable"},
        {[] { throw std::out_of_range("index 4 of 3"); }, "Fault in Thrower on 'Crate': index 4 of 3"},
        {[] { throw 42; }, "Fault in Thrower on 'Crate': unknown failure"},
    };
    for (const Case& c : cases) {
        Thrower& thrower = engine.createObject("Crate").addComponent<Thrower>();
        engine.frame();
        log.clear();
        thrower.toThrow = c.toThrow;
        engine.frame();
        ASSERT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_EQ(log.lines()[0].text, c.line);
        engine.destroy(thrower.object());
    }
}

// Invokes a response list from its frame hook and notes that it carried on.
class Relay : public Component {
public:
    ResponseList onFire;
    void onFrame() override {
        // The note below is reached only if invoke() returns normally, so it proves that target
        // faults stay inside the list.
        onFire.invoke();
        note("relay carried on");
    }
    static void reflect(TypeBuilder<Relay>& type) { type.name("Test.Fault.Relay"); }
};

// An entry point target that is no component and sits on no object, so its fault has to be
// reported by asset name.
class FaultyAsset : public DataAsset {
public:
    void TriggerEvent() { throw AuthoringFault("listener list is damaged"); }
    static void reflect(TypeBuilder<FaultyAsset>& type) {
        type.name("Test.Fault.FaultyAsset");
        type.entry("TriggerEvent", &FaultyAsset::TriggerEvent);
    }
};

TEST_F(FaultTest, FaultInAnEntryPointCalledFromAHookIsReportedOnceAgainstTheTarget) {
    Faulty& target = engine.createObject("Target").addComponent<Faulty>();
    int frames = 0;
    target.frames = &frames;
    target.where = Where::EntryPoint;
    FaultyAsset& asset = engine.assets().create<FaultyAsset>("E_Broken");
    Relay& relay = engine.createObject("Relay").addComponent<Relay>();
    ASSERT_TRUE(relay.onFire.add(target, "OnTriggerFault"));
    ASSERT_TRUE(relay.onFire.add(asset, "TriggerEvent"));
    engine.frame();
    EXPECT_EQ(takeTrace(), (Events{"relay carried on"}));
    // One error for each target. A third would mean a fault had escaped invoke() and been charged
    // to the Relay too.
    ASSERT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_EQ(log.lines()[0].text, "Fault in Faulty on 'Target': a reference set to use a variable has none");
    EXPECT_EQ(log.lines()[1].text, "Fault in FaultyAsset asset 'E_Broken': listener list is damaged");
}

// Deactivates its own object from inside a routine, then fails before its next wait.
class Quitter : public Component {
public:
    Routine quitAndFail() {
        co_await nextFrame();
        // Switches off the object whose routine is running. No wait follows, so the throw comes
        // from a routine already stopped but still executing.
        object().setActive(false);
        throw AuthoringFault("gave up");
    }
    static void reflect(TypeBuilder<Quitter>& type) { type.name("Test.Fault.Quitter"); }
};

TEST_F(FaultTest, FaultOfARoutineThatStoppedItselfIsStillReported) {
    Quitter& quitter = engine.createObject("Q").addComponent<Quitter>();
    quitter.startRoutine(quitter.quitAndFail());
    engine.runFrames(2);
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_EQ(log.lines()[0].text, "Fault in Quitter on 'Q': gave up");
    // The failed routine must also be gone from the engine's list, not merely reported.
    EXPECT_EQ(engine.routines().count(), 0u);
}

class TallyVariable : public DataAsset {
public:
    int32_t Value = 0;
    static void reflect(TypeBuilder<TallyVariable>& type) {
        type.name("Test.Fault.TallyVariable");
        type.field("Value", &TallyVariable::Value);
    }
};

// A counter whose references may be set to use a variable and have none.
class Tally : public Component {
public:
    Reference<int32_t, TallyVariable> amount;
    Reference<int32_t, TallyVariable> limit;
    std::vector<Reference<int32_t, TallyVariable>> steps;
    // Both reads happen before the write, so a fault in either one leaves `amount` unchanged.
    void OnTriggerAdd() { amount.Value(amount.Value() + limit.Value()); }
    static void reflect(TypeBuilder<Tally>& type) {
        type.name("Test.Fault.Tally");
        type.field("amount", &Tally::amount);
        type.field("limit", &Tally::limit);
        type.field("steps", &Tally::steps);
        type.entry("OnTriggerAdd", &Tally::OnTriggerAdd);
    }
};

TEST_F(FaultTest, AReferenceFaultNamesTheFieldsWithoutVariableAndTheSceneFile) {
    Scene& level = engine.createScene("level");
    // Set by hand because this scene is not loaded from a file. The message shows it in brackets
    // after the object's name.
    level.path = "scenes/level.scene.json";
    Tally& tally = engine.createObject("Counter", &level).addComponent<Tally>();
    tally.amount.useConstant = false;
    ResponseList list;
    ASSERT_TRUE(list.add(tally, "OnTriggerAdd"));
    list.invoke();
    tally.steps.resize(2);
    // OnTriggerAdd does not read `steps`, yet the second message names it: the report lists the
    // component's reference fields that lack a variable, not just the one that failed. One bad
    // element, here the second of two, is enough to name the whole list.
    tally.steps[1].useConstant = false;
    tally.limit.useConstant = false;
    list.invoke();
    ASSERT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_EQ(log.lines()[0].text, "Fault in Tally on 'Counter' (scenes/level.scene.json), field \"amount\": a reference "
                                   "set to use a variable has none");
    // Several fields turn "field" into "fields", listed in the order reflect registers them.
    EXPECT_EQ(log.lines()[1].text, "Fault in Tally on 'Counter' (scenes/level.scene.json), fields \"amount\", \"limit\", "
                                   "\"steps\": a reference set to use a variable has none");
}

} // namespace
} // namespace seaside::test
