// Audio actions: sound objects played by switching them on at a chosen moment or in turn from a
// list, silenced after a lifetime or on request, and the shared sound switch that mutes both.
#include "kit_fixture.h"

#include "kit/audio/G_AddAudioCycle.h"
#include "kit/audio/G_AddAudioTarget.h"
#include "kit/variables/Var_Boolean.h"
#include "platform/audio/audio.h"
#include "platform/audio/clip.h"
#include "platform/audio/source.h"

#include <string>
#include <vector>

namespace seaside::kit::test {
namespace {

using PlayTarget = G_AddAudioTarget::PlayEventType;
using StopTarget = G_AddAudioTarget::StopEventType;
using PlayCycle = G_AddAudioCycle::PlayEventType;
using StopCycle = G_AddAudioCycle::StopEventType;

TEST(AudioShapes, AreRegisteredUnderTheirNamesWithTheirFieldsInOrder) {
    // Both components expose the same entry points and actions, so one pair of lists serves both
    // shapes and a rename in only one class fails here.
    const std::vector<std::string> entryPoints = {"OnTriggerPlayAudio", "OnTriggerStopAudio",
                                                  "OnTriggerEnableAudioPlayMode", "OnTriggerDisableAudioPlayMode"};
    const std::vector<std::string> actions = {"TriggerPlayAudio", "TriggerStopAudio"};
    const TypeShape shapes[] = {
        {&Registry::typeOf<G_AddAudioTarget>,
         "Tarvell.Audio.G_AddAudioTarget",
         {"isEnableAudioPlayMode", "selectPlayEvent", "target", "playDelayTime", "selectStopEvent", "audioLifeTime"},
         entryPoints,
         actions},
        {&Registry::typeOf<G_AddAudioCycle>,
         "Tarvell.Audio.G_AddAudioCycle",
         {"isEnableAudioPlayMode", "selectPlayEvent", "targetList", "playDelayTime", "selectStopEvent",
          "audioLifeTime", "counter"},
         entryPoints,
         actions},
    };
    for (const TypeShape& shape : shapes) expectShape(shape, "_Tarvell/Audio/");

    // One enum field and the value names expected for it. The type is held as a function, so the
    // table only says where to look and the lookup itself happens in the loop.
    struct Choice {
        const TypeInfo& (*type)();
        const char* field;
        std::vector<std::string> names;
    };
    // The two play lists differ on purpose: the target player can also start on activation or
    // deactivation, while the cycle starts only on a trigger. The stop choices are the same for
    // both.
    const Choice choices[] = {
        {&Registry::typeOf<G_AddAudioTarget>,
         "selectPlayEvent",
         {"Nothing", "PlayOnActivate", "PlayOnDeactivate", "PlayOnTrigger"}},
        {&Registry::typeOf<G_AddAudioTarget>, "selectStopEvent", {"Nothing", "StopAuto", "StopOnTrigger"}},
        {&Registry::typeOf<G_AddAudioCycle>, "selectPlayEvent", {"Nothing", "PlayOnTrigger"}},
        {&Registry::typeOf<G_AddAudioCycle>, "selectStopEvent", {"Nothing", "StopAuto", "StopOnTrigger"}},
    };
    for (const Choice& choice : choices) {
        const FieldInfo* field = choice.type().field(choice.field);
        // Stops the test on a missing field, since the checks below read through the pointer.
        ASSERT_NE(field, nullptr) << choice.field;
        EXPECT_FALSE(field->mask) << choice.field << " is a single choice";
        EXPECT_EQ(field->enumNames, choice.names) << choice.field;
    }
    for (const TypeInfo* type : {&Registry::typeOf<G_AddAudioTarget>(), &Registry::typeOf<G_AddAudioCycle>()}) {
        for (const char* name : {"playDelayTime", "audioLifeTime"}) {
            const FieldInfo* delay = type->field(name);
            ASSERT_NE(delay, nullptr) << name;
            EXPECT_TRUE(delay->hasRange) << name;
            EXPECT_EQ(delay->rangeMin, 0) << name;
            EXPECT_EQ(delay->rangeMax, 60) << name;
        }
    }
    // Defaults are read from bare objects that were never placed in a scene or woken. The switch
    // has to start as true, or a component nobody configured would be mute.
    const G_AddAudioTarget target;
    EXPECT_FLOAT_EQ(target.playDelayTime, 0.1f);
    EXPECT_FLOAT_EQ(target.audioLifeTime, 0.1f);
    EXPECT_TRUE(target.isEnableAudioPlayMode.Value());
    const G_AddAudioCycle cycle;
    EXPECT_FLOAT_EQ(cycle.playDelayTime, 0.1f);
    EXPECT_FLOAT_EQ(cycle.audioLifeTime, 0.1f);
    EXPECT_EQ(cycle.counter, 0);
    EXPECT_TRUE(cycle.isEnableAudioPlayMode.Value());
}

class AudioActionsTest : public KitTest {
protected:
    // A live sound object, left active as a scene might leave it.
    SceneObject& soundObject(const std::string& name) { return engine.createObject(name, &scene); }

    // Builds a player, fills in every setting and wakes it last. Waking is the moment that
    // silences the target and, with PlayOnActivate, schedules the play, so a setting assigned
    // after it would come too late for both. The target may be null.
    G_AddAudioTarget& player(SceneObject* target, PlayTarget play, StopTarget stop, float delay, float lifetime) {
        G_AddAudioTarget& p = build<G_AddAudioTarget>("AudioTarget");
        p.target = target;
        p.selectPlayEvent = play;
        p.selectStopEvent = stop;
        p.playDelayTime = delay;
        p.audioLifeTime = lifetime;
        wake(p);
        return p;
    }

    // Same order as for the single player: the list is complete before waking, because waking
    // silences its entries. Entries may be null. The play choice is fixed to PlayOnTrigger; a test
    // that needs another changes it on the live component.
    G_AddAudioCycle& cycle(const std::vector<SceneObject*>& list, StopCycle stop, float delay, float lifetime) {
        G_AddAudioCycle& c = build<G_AddAudioCycle>("AudioCycle");
        c.targetList.assign(list.begin(), list.end());
        c.selectPlayEvent = PlayCycle::PlayOnTrigger;
        c.selectStopEvent = stop;
        c.playDelayTime = delay;
        c.audioLifeTime = lifetime;
        wake(c);
        return c;
    }

    // Reads the effective state, parents included, in the order given. Each pointer is
    // dereferenced, so callers must leave out the null entries they put in a cycle's list.
    static std::vector<bool> activeOf(const std::vector<SceneObject*>& objects) {
        std::vector<bool> states;
        for (SceneObject* o : objects) states.push_back(o->activeInHierarchy());
        return states;
    }
};

TEST_F(AudioActionsTest, CreationSilencesTheSoundObjects) {
    SceneObject& single = soundObject("Single");
    SceneObject& first = soundObject("First");
    SceneObject& second = soundObject("Second");
    // One entry is already off before the cycle wakes, so the silencing must cope with both states
    // as well as with the null between them.
    second.setActive(false);
    player(&single, PlayTarget::Nothing, StopTarget::Nothing, 0.1f, 0.1f);
    G_AddAudioCycle& c = cycle({&first, nullptr, &second}, StopCycle::Nothing, 0.1f, 0.1f);
    EXPECT_FALSE(single.activeInHierarchy());
    EXPECT_EQ(activeOf({&first, &second}), (std::vector<bool>{false, false}));
    EXPECT_EQ(c.counter, 0);
    // Without a target there is nothing to silence or play.
    G_AddAudioTarget& none = player(nullptr, PlayTarget::PlayOnTrigger, StopTarget::StopAuto, 0.1f, 0.2f);
    none.OnTriggerPlayAudio();
    // Half a second passes both the 0.1 s delay and the 0.2 s lifetime, so a play and a stop that
    // were scheduled would both fall due with no target.
    run(0.5);
}

// A scene load wakes the sound object with its player: it must not be heard at the start.
TEST_F(AudioActionsTest, ASoundObjectLoadedWithItsPlayerStaysSilent) {
    AudioClip& clip = engine.assets().create<AudioClip>("Sound_Horn");
    // Everything is created dormant and put under one root, so that a single wake brings up the
    // sound object and its player together, as a scene load does. The horn has its clip and the
    // player its target before that wake.
    SceneObject& root = engine.createDormant("Level", &scene);
    SceneObject& horn = engine.createDormant("Horn", &scene);
    horn.transform().setParent(&root.transform());
    horn.addComponent<AudioSource>().clip = &clip;
    G_AddAudioTarget& p = engine.createDormant("Player", &scene).addComponent<G_AddAudioTarget>();
    p.object().transform().setParent(&root.transform());
    p.target = &horn;
    engine.wake(root);
    EXPECT_FALSE(horn.activeInHierarchy());
    // The inactive state alone would not prove silence: a horn that started and was switched off
    // at once would also end inactive, but it would have counted one play.
    EXPECT_EQ(engine.audio().count("Sound_Horn").plays, 0);
}

// Both times run from the request. With lifetime 2 the play falls due at 0.1 s and the stop at 2
// s, so the checks at 0.18 and 1.88 s find the sound on and the one at 2.18 s finds it off. With
// lifetime 0.05 the stop comes at 0.05 s, before the play at 0.1 s; counted from the play it would
// come at 0.15 s and the check at 0.18 s would fail.
TEST_F(AudioActionsTest, AutomaticStopCountsFromTheRequest) {
    struct Case {
        float lifetime;
        bool activeAtEnd;
    };
    // With a lifetime shorter than the delay the stop finds nothing to silence and the sound stays.
    for (const Case& c : {Case{2.0f, false}, Case{0.05f, true}}) {
        SCOPED_TRACE(c.lifetime);
        // A new sound and player for each round keep requests left from the previous round away
        // from the object being checked.
        SceneObject& sound = soundObject("Sound");
        G_AddAudioTarget& p = player(&sound, PlayTarget::PlayOnTrigger, StopTarget::StopAuto, 0.1f, c.lifetime);
        p.OnTriggerPlayAudio();
        run(0.08);
        EXPECT_FALSE(sound.activeInHierarchy());
        run(0.1);
        EXPECT_TRUE(sound.activeInHierarchy());
        run(1.7);
        EXPECT_TRUE(sound.activeInHierarchy());
        run(0.3);
        EXPECT_EQ(sound.activeInHierarchy(), c.activeAtEnd);
        // Runs on to 5.18 s to show that the end state is final and no later play or stop is
        // pending.
        run(3);
        EXPECT_EQ(sound.activeInHierarchy(), c.activeAtEnd);
    }
}

TEST_F(AudioActionsTest, EachPlayMomentPlaysOnlyItsOwnMoment) {
    // The expected state of the sound after each of the three moments, which the loop brings about
    // one after another on the same player.
    struct Case {
        PlayTarget play;
        bool byActivation;
        bool byDeactivation;
        bool byTrigger;
    };
    const Case cases[] = {
        {PlayTarget::Nothing, false, false, false},
        {PlayTarget::PlayOnActivate, true, false, false},
        {PlayTarget::PlayOnDeactivate, false, true, false},
        {PlayTarget::PlayOnTrigger, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.play));
        SceneObject& sound = soundObject("Sound");
        G_AddAudioTarget& p = player(&sound, c.play, StopTarget::Nothing, 0.1f, 0.1f);
        // No request is made here: waking inside player() was the activation, and 0.2 s is enough
        // for its 0.1 s delay.
        run(0.2);
        EXPECT_EQ(sound.activeInHierarchy(), c.byActivation);
        // Switched off by hand after each check, so that the next one sees only what the next
        // moment played.
        sound.setActive(false);

        // The play scheduled on deactivation still runs while the player is off.
        p.object().setActive(false);
        run(0.2);
        EXPECT_EQ(sound.activeInHierarchy(), c.byDeactivation);
        sound.setActive(false);

        // The player's own object is still inactive at this point, so the PlayOnTrigger row also
        // shows that a request is accepted and carried out while the player is off.
        p.OnTriggerPlayAudio();
        run(0.2);
        EXPECT_EQ(sound.activeInHierarchy(), c.byTrigger);
    }
}

TEST_F(AudioActionsTest, StopOnRequestOnlyWhenChosen) {
    for (StopTarget stop : {StopTarget::Nothing, StopTarget::StopAuto, StopTarget::StopOnTrigger}) {
        SCOPED_TRACE(static_cast<int>(stop));
        SceneObject& sound = soundObject("Sound");
        G_AddAudioTarget& p = player(&sound, PlayTarget::Nothing, stop, 0.1f, 0.5f);
        // Waking the player silenced the sound and no play is chosen, so the test switches it on
        // itself to have something to stop.
        sound.setActive(true);
        p.OnTriggerStopAudio();
        // A requested stop also waits for audioLifeTime: at 0.4 s the sound is on for every
        // choice, and at 0.6 s, past the 0.5 s lifetime, only StopOnTrigger has switched it off.
        run(0.4);
        EXPECT_TRUE(sound.activeInHierarchy());
        run(0.2);
        EXPECT_EQ(sound.activeInHierarchy(), stop != StopTarget::StopOnTrigger);
    }
}

// No request waits for or replaces an earlier one.
TEST_F(AudioActionsTest, RequestsOverlapInsteadOfReplacingEachOther) {
    // The requests at 0 and 0.3 s fall due at 0.5 and 0.8 s. The sound being on at 0.6 s shows
    // that the second did not push back the first; after it is switched off by hand, being on
    // again at 0.9 s shows that the second was kept too.
    SceneObject& sound = soundObject("Sound");
    G_AddAudioTarget& p = player(&sound, PlayTarget::PlayOnTrigger, StopTarget::Nothing, 0.5f, 0.1f);
    p.OnTriggerPlayAudio();
    run(0.3);
    p.OnTriggerPlayAudio();
    run(0.3);
    EXPECT_TRUE(sound.activeInHierarchy());
    sound.setActive(false);
    run(0.3);
    EXPECT_TRUE(sound.activeInHierarchy());
}

TEST_F(AudioActionsTest, TheSwitchBlocksPlaysAndStopsButSilencesNothing) {
    Var_Boolean& enabled = engine.assets().create<Var_Boolean>("B_Sound");
    enabled.Value = true;
    SceneObject& played = soundObject("Played");
    SceneObject& first = soundObject("First");
    G_AddAudioTarget& p = player(&played, PlayTarget::PlayOnTrigger, StopTarget::StopOnTrigger, 0.1f, 0.1f);
    G_AddAudioCycle& c = cycle({&first}, StopCycle::StopOnTrigger, 0.1f, 0.1f);
    // With useConstant off, both references read the same variable asset, so a change made through
    // either component is seen by the other.
    for (Reference_Boolean* sw : {&p.isEnableAudioPlayMode, &c.isEnableAudioPlayMode}) {
        sw->useConstant = false;
        sw->variable = &enabled;
    }

    p.OnTriggerPlayAudio();
    c.OnTriggerPlayAudio();
    run(0.2);
    EXPECT_EQ(activeOf({&played, &first}), (std::vector<bool>{true, true}));

    // One component mutes both through the shared variable; the sounds already on go on.
    c.OnTriggerDisableAudioPlayMode();
    EXPECT_FALSE(enabled.Value);
    p.OnTriggerStopAudio();
    c.OnTriggerStopAudio();
    // Longer than the 0.1 s lifetime, so a stop that had been accepted would show by now.
    run(0.2);
    EXPECT_EQ(activeOf({&played, &first}), (std::vector<bool>{true, true}));

    played.setActive(false);
    first.setActive(false);
    p.OnTriggerPlayAudio();
    c.OnTriggerPlayAudio();
    // These requests must fall due while the switch is still off. If they were still pending when
    // it is turned on below, they could play then and blur the last check.
    run(0.2);
    EXPECT_EQ(activeOf({&played, &first}), (std::vector<bool>{false, false}));
    EXPECT_EQ(c.counter, 0);

    // A request made while muted runs unmuted if the switch is back on when it falls due.
    p.OnTriggerPlayAudio();
    // The switch goes back on before the 0.1 s delay ends, so the play finds it on. This shows
    // that the switch is consulted when the play is due and does not cancel the request when it is
    // made.
    p.OnTriggerEnableAudioPlayMode();
    EXPECT_TRUE(enabled.Value);
    run(0.2);
    EXPECT_TRUE(played.activeInHierarchy());
}

TEST_F(AudioActionsTest, TheSoundIsHeardWhileTheTargetIsOn) {
    AudioClip& clip = engine.assets().create<AudioClip>("Sound_Pickup");
    SceneObject& sound = soundObject("Pickup");
    sound.addComponent<AudioSource>().clip = &clip;
    G_AddAudioTarget& p = player(&sound, PlayTarget::PlayOnTrigger, StopTarget::StopAuto, 0.1f, 1.0f);
    EXPECT_EQ(engine.audio().count("Sound_Pickup"), (SoundCount{0, 0}));
    p.OnTriggerPlayAudio();
    run(0.5);
    // The first number counts plays and goes up when the target is switched on at 0.1 s. The
    // second goes up only when the automatic stop at 1 s switches the target off, which lies
    // between the checks at 0.5 and 1.1 s.
    EXPECT_EQ(engine.audio().count("Sound_Pickup"), (SoundCount{1, 0}));
    run(0.6);
    EXPECT_EQ(engine.audio().count("Sound_Pickup"), (SoundCount{1, 1}));
}

TEST_F(AudioActionsTest, CyclePlaysInTurnAndWaitsForAnEntryStillSounding) {
    std::vector<SceneObject*> sounds = {&soundObject("A"), &soundObject("B"), &soundObject("C")};
    G_AddAudioCycle& c = cycle(sounds, StopCycle::StopOnTrigger, 0.1f, 0.1f);
    const std::vector<std::vector<bool>> expected = {
        {true, false, false}, {true, true, false}, {true, true, true}, {true, true, true}};
    // The counter is the index of the next entry. It goes 1, 2 and back to 0 after the third play;
    // the fourth request finds entry 0 still on, so it plays nothing and leaves the counter at 0
    // instead of moving on to the next sound.
    const int32_t counters[] = {1, 2, 0, 0};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        c.OnTriggerPlayAudio();
        run(0.2);
        EXPECT_EQ(activeOf(sounds), expected[i]);
        EXPECT_EQ(c.counter, counters[i]);
    }
    // One stop request silences the whole list, not just the latest entry. The counter is still 0,
    // so the next request starts with A again.
    c.OnTriggerStopAudio();
    run(0.2);
    EXPECT_EQ(activeOf(sounds), (std::vector<bool>{false, false, false}));
    c.OnTriggerPlayAudio();
    run(0.2);
    EXPECT_EQ(activeOf(sounds), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(c.counter, 1);
}

TEST_F(AudioActionsTest, CycleSkipsMissingEntriesAndIgnoresRequestsItDoesNotHandle) {
    SceneObject& a = soundObject("A");
    SceneObject& b = soundObject("B");
    G_AddAudioCycle& c = cycle({&a, nullptr, &b}, StopCycle::Nothing, 0.1f, 0.1f);
    // Three requests, as many as there are slots with the empty one included, bring on both real
    // sounds and return the counter to 0.
    for (int i = 0; i < 3; ++i) {
        c.OnTriggerPlayAudio();
        run(0.2);
    }
    EXPECT_EQ(activeOf({&a, &b}), (std::vector<bool>{true, true}));
    EXPECT_EQ(c.counter, 0);
    // Stopping is not its choice, and with Nothing the entry point does not play.
    c.OnTriggerStopAudio();
    // The counter points at a, so a is switched off by hand: if the next request did play, a would
    // come back on. That b stays on for the 0.3 s shows the stop request was ignored.
    a.setActive(false);
    // Changed on a component that is already awake and takes effect without waking it again.
    c.selectPlayEvent = PlayCycle::Nothing;
    c.OnTriggerPlayAudio();
    run(0.3);
    EXPECT_EQ(activeOf({&a, &b}), (std::vector<bool>{false, true}));

    // A cursor left outside the list starts again at the first entry; an empty list plays nothing.
    c.selectPlayEvent = PlayCycle::PlayOnTrigger;
    // Valid indexes here are 0 to 2. From 7 the request plays entry 0, which is off since the step
    // above, and leaves the counter at 1.
    c.counter = 7;
    c.OnTriggerPlayAudio();
    run(0.2);
    EXPECT_TRUE(a.activeInHierarchy());
    EXPECT_EQ(c.counter, 1);
    G_AddAudioCycle& empty = cycle({}, StopCycle::StopAuto, 0.1f, 0.1f);
    empty.OnTriggerPlayAudio();
    run(0.2);
    EXPECT_EQ(empty.counter, 0);
}

// Unlike the single player, the cycle's automatic stop runs from its activation and covers the
// whole list. A plays at 0.1 s and B at 0.6 s, yet both go off at 1 s; a lifetime counted for each
// request would have kept B on until 1.5 s.
TEST_F(AudioActionsTest, CycleStopsOnceAfterEachActivation) {
    std::vector<SceneObject*> sounds = {&soundObject("A"), &soundObject("B")};
    G_AddAudioCycle& c = cycle(sounds, StopCycle::StopAuto, 0.1f, 1.0f);
    c.OnTriggerPlayAudio();
    run(0.5);
    c.OnTriggerPlayAudio();
    run(0.3);
    EXPECT_EQ(activeOf(sounds), (std::vector<bool>{true, true}));
    run(0.3);
    EXPECT_EQ(activeOf(sounds), (std::vector<bool>{false, false}));

    // Plays after the stop are not stopped again until the component is activated anew.
    c.OnTriggerPlayAudio();
    run(2);
    EXPECT_EQ(activeOf(sounds), (std::vector<bool>{true, false}));
    // Switching the component off and on starts a new 1 s count. No play is requested after it, so
    // the stop between the checks at 0.9 and 1.1 s can only come from the activation, and it
    // silences a sound that was started before it.
    c.object().setActive(false);
    c.object().setActive(true);
    run(0.9);
    EXPECT_EQ(activeOf(sounds), (std::vector<bool>{true, false}));
    run(0.2);
    EXPECT_EQ(activeOf(sounds), (std::vector<bool>{false, false}));
}

} // namespace
} // namespace seaside::kit::test
