// Response lists: calls in order with their arguments, the built-in SetActive, data-asset targets,
// refused calls, and calls to destroyed targets, which are dropped.
#include "engine_fixture.h"

namespace seaside::test {
namespace {

class Receiver : public Component {
public:
    void OnTriggerPlain() { note(object().name() + ".plain"); }
    void OnTriggerBool(bool v) { note(object().name() + ".bool " + (v ? "true" : "false")); }
    void OnTriggerInt(int32_t v) { note(object().name() + ".int " + std::to_string(v)); }
    void OnTriggerFloat(float v) { note(object().name() + ".float " + std::to_string(v)); }
    void OnTriggerText(std::string v) { note(object().name() + ".text " + v); }
    // A null object is noted as "none". CallsToDestroyedTargetsAreDropped relies on this to see
    // that a call still ran although its object argument had gone.
    void OnTriggerObject(SceneObject* v) { note(object().name() + ".object " + (v ? v->name() : "none")); }
    // Grows the list it is called from while that list is invoked.
    ResponseList* growing = nullptr;
    // The list in `growing` must be set before this runs, as it is used without a check. The 64
    // additions happen while invoke() is still walking the list, so that walk must not depend on
    // the storage staying where it is.
    void OnTriggerGrow() {
        note(object().name() + ".grow");
        for (int i = 0; i < 64; ++i)
            growing->add(*this, "OnTriggerPlain");
    }
    // ResponseList::add finds entry points by these strings, so a test call and its registration
    // must be spelled alike.
    static void reflect(TypeBuilder<Receiver>& type) {
        type.name("Test.ResponseList.Receiver");
        type.entry("OnTriggerPlain", &Receiver::OnTriggerPlain);
        type.entry("OnTriggerBool", &Receiver::OnTriggerBool);
        type.entry("OnTriggerInt", &Receiver::OnTriggerInt);
        type.entry("OnTriggerFloat", &Receiver::OnTriggerFloat);
        type.entry("OnTriggerText", &Receiver::OnTriggerText);
        type.entry("OnTriggerObject", &Receiver::OnTriggerObject);
        type.entry("OnTriggerGrow", &Receiver::OnTriggerGrow);
    }
};

class Counter : public DataAsset {
public:
    int32_t Value = 0;
    void OnTriggerAdd(int32_t amount) { Value += amount; }
    static void reflect(TypeBuilder<Counter>& type) {
        type.name("Test.ResponseList.Counter");
        type.entry("OnTriggerAdd", &Counter::OnTriggerAdd);
    }
};

class ResponseListTest : public EngineTest {
public:
    ResponseListTest()
        : a(engine.createObject("A").addComponent<Receiver>()),
          b(engine.createObject("B").addComponent<Receiver>()) {}
    Receiver &a, &b;
};

TEST_F(ResponseListTest, CallsRunInTheirOrderWithTheirArguments) {
    ResponseList list;
    ASSERT_TRUE(list.add(b, "OnTriggerPlain"));
    ASSERT_TRUE(list.add(a, "OnTriggerBool", true));
    // The type of the argument must match the parameter of the entry point, so the literals here
    // are spelled as int32_t and float on purpose.
    ASSERT_TRUE(list.add(a, "OnTriggerInt", int32_t{-3}));
    ASSERT_TRUE(list.add(b, "OnTriggerFloat", 0.5f));
    ASSERT_TRUE(list.add(a, "OnTriggerText", std::string("LEVEL ")));
    ASSERT_TRUE(list.add(b, "OnTriggerObject", Ref<SceneObject>(&a.object())));
    list.invoke();
    // std::to_string prints a float with six decimals, so 0.5f reads "0.500000". The blank after
    // LEVEL shows that text arrives untrimmed.
    EXPECT_EQ(takeTrace(), (Events{"B.plain", "A.bool true", "A.int -3", "B.float 0.500000", "A.text LEVEL ",
                                   "B.object A"}));
}

TEST_F(ResponseListTest, UnknownEntryPointsAndArgumentsThatDoNotFitAreRefused) {
    struct Case {
        const char* entryPoint;
        Argument argument;
    };
    // The first two names are not registered. The others are registered but get a missing, surplus
    // or mistyped argument; int and float are not converted into each other in either direction.
    const Case cases[] = {
        {"OnTriggerMissing", {}}, {"TriggerPlain", {}},
        {"OnTriggerPlain", true}, {"OnTriggerBool", {}},
        {"OnTriggerInt", 1.0f},   {"OnTriggerFloat", int32_t{1}},
        {"OnTriggerText", false}, {"OnTriggerObject", std::string("A")},
    };
    // One list takes all the cases, so a single check at the end shows that no refused call left
    // an entry behind.
    ResponseList list;
    for (const Case& c : cases)
        EXPECT_FALSE(list.add(a, c.entryPoint, c.argument)) << c.entryPoint;
    EXPECT_TRUE(list.empty());
}

TEST_F(ResponseListTest, SetActiveIsBuiltIn) {
    ResponseList list;
    list.addSetActive(b.object(), false);
    list.invoke();
    EXPECT_FALSE(b.object().activeSelf());
    // Calls stay in a list after it is invoked, so switching the object back on through the first
    // list would also run its earlier call again.
    ResponseList back;
    back.addSetActive(b.object(), true);
    back.invoke();
    EXPECT_TRUE(b.object().activeInHierarchy());
}

TEST_F(ResponseListTest, DataAssetsAreTargetsToo) {
    Counter& score = engine.assets().create<Counter>("I_Score");
    ResponseList list;
    // Two calls to the same entry point both run, 5 + 2 = 7, and the refused float call adds
    // nothing.
    ASSERT_TRUE(list.add(score, "OnTriggerAdd", int32_t{5}));
    ASSERT_TRUE(list.add(score, "OnTriggerAdd", int32_t{2}));
    EXPECT_FALSE(list.add(score, "OnTriggerAdd", 1.0f));
    list.invoke();
    EXPECT_EQ(score.Value, 7);
}

TEST_F(ResponseListTest, CallsToDestroyedTargetsAreDropped) {
    ResponseList list;
    ASSERT_TRUE(list.add(a, "OnTriggerPlain"));
    ASSERT_TRUE(list.add(b, "OnTriggerPlain"));
    list.addSetActive(b.object(), false);
    ASSERT_TRUE(list.add(a, "OnTriggerObject", Ref<SceneObject>(&b.object())));
    engine.destroy(b.object());
    // Destruction is carried out at the end of a frame, so without this frame b would still be a
    // living target. Of the four calls, the two aimed at b's side are then skipped without an
    // error.
    engine.frame();
    list.invoke();
    EXPECT_EQ(takeTrace(), (Events{"A.plain", "A.object none"}))
        << "an object argument that died reads as none";
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(ResponseListTest, ACallMayGrowTheListBeingInvoked) {
    ResponseList list;
    a.growing = &list;
    ASSERT_TRUE(list.add(a, "OnTriggerGrow"));
    ASSERT_TRUE(list.add(b, "OnTriggerPlain"));
    list.invoke();
    EXPECT_EQ(takeTrace(), (Events{"A.grow", "B.plain"}))
        << "calls added meanwhile wait for the next invocation";
    // Two calls from the test and 64 from OnTriggerGrow make 66.
    EXPECT_EQ(list.size(), 66u);
}

} // namespace
} // namespace seaside::test
