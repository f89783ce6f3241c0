// The saved-value components: values copied between references and the preference store under
// keys read anew at each call and kept verbatim whatever text they hold, and deletion.
#include "kit_fixture.h"

#include "kit/db/G_AddDBDeleteValue.h"
#include "kit/db/G_AddDBFloat.h"
#include "kit/db/G_AddDBInteger.h"
#include "kit/db/G_AddDBString.h"
#include "platform/services/prefs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace seaside::kit::test {
namespace {

using Delete = G_AddDBDeleteValue::deleteType;

// Keys a designer may type that would change a statement built by pasting text into SQL.
const std::vector<std::string>& awkwardKeys() {
    // Built once, on the first call, and handed out by reference, so a test that reorders the list
    // has to copy it first. The last entry passes its length, 3 + 1 + 6 = 10, because a plain
    // literal would end at the zero byte and store just "nul". The keys must stay distinct, since
    // the test that uses them expects one stored entry for each.
    static const std::vector<std::string> keys = {
        "plain", "it's",       "say \"hi\"", "a; b",     "x'); DROP TABLE prefs; --",    "' OR '1'='1",
        "%_*?",  "  spaced  ", "",           "ключ ü 🚗", std::string("nul\0inside", 10),
    };
    return keys;
}

// Keeps the order in which the store lists its entries. The tests compare this result with lists
// in ascending byte order, so they check the store's ordering along with its contents.
std::vector<std::string> storedKeys(const PreferenceStore& prefs) {
    std::vector<std::string> keys;
    for (const PreferenceStore::Entry& entry : prefs.entries())
        keys.push_back(entry.key);
    return keys;
}

// Gives each test components that are already awake, and direct access to the store they write to,
// so a result can be checked without going through the component that produced it.
class DBTest : public KitTest {
protected:
    // Sets the key before waking the component. The key is a constant here; a test that wants it
    // read from a variable switches the reference over afterwards. T can be any component with a
    // text reference named targetKey.
    template <class T> T& saver(const std::string& name, const std::string& key) {
        T& component = build<T>(name);
        component.targetKey.constantValue = key;
        wake(component);
        return component;
    }
    // Works like saver, with the kind of deletion chosen before waking too. Each component built
    // here has the same name, so a test that calls it in a loop has several "Deleter" objects side
    // by side.
    G_AddDBDeleteValue& deleter(Delete type, const std::string& key) {
        G_AddDBDeleteValue& component = build<G_AddDBDeleteValue>("Deleter");
        component.selectDeleteType = type;
        component.targetKey.constantValue = key;
        wake(component);
        return component;
    }

    // Bound to the store of the base class's engine, which exists by the time this member is
    // initialised.
    PreferenceStore& prefs = engine.prefs();
};

TEST_F(DBTest, AwkwardKeysAndTextsAreStoredAndReadBackVerbatim) {
    // A bystander entry under a key that none of the components use. If a key or text were run as
    // a statement that drops or empties the table, this 99 would be lost.
    prefs.setInt("sentinel", 99);
    int index = 0;
    for (const std::string& key : awkwardKeys()) {
        SCOPED_TRACE(testing::Message() << "key [" << key << "]");
        // The index keeps object names apart between rounds: "Integer0", "Float0" and "Text0",
        // then "Integer1" and so on. The key itself stays out of the names.
        const std::string tag = std::to_string(index++);

        // The integer, the float and the text all use this one key, so each kind overwrites the
        // one before it. That is why each value is read back before the next kind is stored.
        auto& integer = saver<G_AddDBInteger>("Integer" + tag, key);
        integer.targetVariable.constantValue = -123456;
        integer.OnTriggerSetValue();
        EXPECT_EQ(prefs.getInt(key), -123456);
        // Cleared between storing and loading, so that -123456 can come only from the store and
        // not from what the reference still held.
        integer.targetVariable.constantValue = 0;
        integer.OnTriggerGetValue();
        EXPECT_EQ(integer.targetVariable.Value(), -123456);

        auto& real = saver<G_AddDBFloat>("Float" + tag, key);
        real.targetVariable.constantValue = 2.5f;
        real.OnTriggerSetValue();
        real.targetVariable.constantValue = 0;
        real.OnTriggerGetValue();
        EXPECT_EQ(real.targetVariable.Value(), 2.5f);

        auto& text = saver<G_AddDBString>("Text" + tag, key);
        // The value carries statement text as well as the awkward key, including its zero byte.
        // For the key "it's" the stored text is "it's'; DELETE FROM prefs; --".
        text.targetVariable.constantValue = key + "'; DELETE FROM prefs; --";
        text.OnTriggerSetValue();
        text.targetVariable.constantValue.clear();
        text.OnTriggerGetValue();
        EXPECT_EQ(text.targetVariable.Value(), key + "'; DELETE FROM prefs; --");
        // Asks the store directly too, since a component that altered the text on saving and undid
        // the change on loading would pass the check above.
        EXPECT_EQ(prefs.getString(key), key + "'; DELETE FROM prefs; --");
    }
    // A copy, because the shared list is const and has to be sorted to match the store's order.
    // Eleven keys written three times plus the sentinel make 34 writes but 12 entries, so a key
    // must hold one value whatever its kind.
    std::vector<std::string> expected = awkwardKeys();
    expected.push_back("sentinel");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(storedKeys(prefs), expected) << "each key exactly once, nothing else touched";
    EXPECT_EQ(prefs.getInt("sentinel"), 99);
}

TEST_F(DBTest, AbsentKeysReadAsZeroOrEmptyText) {
    auto& integer = saver<G_AddDBInteger>("Integer", "never stored");
    auto& real = saver<G_AddDBFloat>("Float", "never stored");
    auto& text = saver<G_AddDBString>("Text", "never stored");
    // Non-default values, so the test can tell a target overwritten with zero or empty text from
    // one that an absent key left alone.
    integer.targetVariable.constantValue = 9;
    real.targetVariable.constantValue = 9.5f;
    text.targetVariable.constantValue = "old";
    integer.OnTriggerGetValue();
    real.OnTriggerGetValue();
    text.OnTriggerGetValue();
    EXPECT_EQ(integer.targetVariable.Value(), 0);
    EXPECT_EQ(real.targetVariable.Value(), 0.0f);
    EXPECT_EQ(text.targetVariable.Value(), "");
    EXPECT_TRUE(prefs.entries().empty()) << "reading stores nothing";
}

TEST_F(DBTest, FloatsComeBackBitForBit) {
    // Values that a detour through short decimal text would damage. The neighbour of 0.1f differs
    // from it in the last bit, and with six decimals both print as 0.100000. The largest float and
    // the smallest denormal mark the ends of the range.
    const float cases[] = {2.5f,
                           0.1f,
                           std::nextafter(0.1f, 1.0f),
                           -0.0f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::denorm_min(),
                           -1e-30f};
    Var_Float& shared = engine.assets().create<Var_Float>("F_Saved");
    auto& real = saver<G_AddDBFloat>("Float", "F_Saved");
    real.targetVariable.useConstant = false;
    real.targetVariable.variable = &shared;
    for (float value : cases) {
        SCOPED_TRACE(value);
        shared.Value = value;
        real.OnTriggerSetValue();
        // A value that is not among the cases, so a load that does nothing cannot pass.
        shared.Value = 7.0f;
        real.OnTriggerGetValue();
        // Compares bits because == treats -0.0f and 0.0f as equal, which would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(shared.Value), std::bit_cast<uint32_t>(value));
    }
}

TEST_F(DBTest, AKeyHeldInAVariableIsReadAnewAtEveryCall) {
    Var_String& key = engine.assets().create<Var_String>("S_Key");
    Var_Integer& score = engine.assets().create<Var_Integer>("I_Score");
    auto& integer = saver<G_AddDBInteger>("Integer", "");
    // The reference is switched to the variable after the component is awake, so a key remembered
    // at waking would not follow the changes below.
    integer.targetKey.useConstant = false;
    integer.targetKey.variable = &key;
    integer.targetVariable.useConstant = false;
    integer.targetVariable.variable = &score;

    key.Value = "slot1";
    score.Value = 10;
    integer.OnTriggerSetValue();
    key.Value = "slot2";
    score.Value = 20;
    integer.OnTriggerSetValue();
    EXPECT_EQ(prefs.getInt("slot1"), 10);
    EXPECT_EQ(prefs.getInt("slot2"), 20);

    // The score still holds 20 from the second save, so the 10 expected here has to come from
    // slot1.
    key.Value = "slot1";
    integer.OnTriggerGetValue();
    EXPECT_EQ(score.Value, 10);
    // Nothing was stored under slot3. The score must drop from 10 to 0 and not keep the value of
    // the previous load.
    key.Value = "slot3";
    integer.OnTriggerGetValue();
    EXPECT_EQ(score.Value, 0);
}

TEST_F(DBTest, StoringAndLoadingActAtOnceThroughResponseLists) {
    auto& text = saver<G_AddDBString>("Text", "name");
    text.targetVariable.constantValue = "Ada";
    ResponseList list;
    ASSERT_TRUE(list.add(text, "OnTriggerSetValue"));
    // No frame runs between this call and the check, so a store put off to a later frame would
    // fail here.
    list.invoke();
    EXPECT_EQ(prefs.getString("name"), "Ada") << "no scheduled call in between";
}

TEST_F(DBTest, DeletingAndClearingLeaveEveryStoredValueInPlace) {
    // Already in ascending byte order (the quote, then the star, then letters), so it can be
    // compared with storedKeys without sorting. "b" has to be in the list: it is the key the
    // deleters are given, so its survival shows that even DeleteKey with a matching key removes
    // nothing.
    const std::vector<std::string> keys = {"' OR '1'='1", "*", "a", "b", "loadScene_index"};
    for (const std::string& key : keys) prefs.setInt(key, 1);
    for (Delete type : {Delete::Nothing, Delete::DeleteKey, Delete::DeketeAll}) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(type));
        G_AddDBDeleteValue& component = deleter(type, "b");
        ResponseList list;
        ASSERT_TRUE(list.add(component, "OnTriggerDeleteValue"));
        list.invoke();
        EXPECT_EQ(storedKeys(prefs), keys);
    }
    auto& integer = saver<G_AddDBInteger>("Integer", "a");
    // The integer component's own clearing call is held to the same rule: all five entries stay.
    integer.OnTriggerClearDB();
    EXPECT_EQ(storedKeys(prefs), keys);
}

TEST_F(DBTest, AKeyReferenceWithoutItsVariableIsReportedAndTouchesNothing) {
    prefs.setInt("score", 5);
    auto& faulty = saver<G_AddDBInteger>("FaultySaver", "score");
    // Switches the key to a variable that is not assigned, while the constant "score" stays in
    // place. Falling back to that constant would show: saving would turn the stored 5 into 77, and
    // loading would turn 77 into 5.
    faulty.targetKey.useConstant = false;
    faulty.targetVariable.constantValue = 77;
    LogCapture log;
    ResponseList list;
    ASSERT_TRUE(list.add(faulty, "OnTriggerSetValue"));
    ASSERT_TRUE(list.add(faulty, "OnTriggerGetValue"));
    list.invoke();
    // One error for each of the two calls, so the fault in the first does not keep the list from
    // making the second.
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "G_AddDBInteger"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "FaultySaver"));
    EXPECT_EQ(storedKeys(prefs), std::vector<std::string>{"score"});
    EXPECT_EQ(prefs.getInt("score"), 5);
    EXPECT_EQ(faulty.targetVariable.Value(), 77);
}

// Scenes reach the saved-value components by these names, fields in this order.
TEST_F(DBTest, DBTypesAreRegisteredUnderTheirNames) {
    // Holds the type by reference, so the lookup by name can be compared by address: it must
    // return the very same description, not an equal copy.
    struct Case {
        const TypeInfo& type;
        const char* qualifiedName;
        std::vector<std::string> fields;
        std::vector<std::string> entryPoints;
    };
    const std::vector<std::string> saved = {"targetKey", "targetVariable"};
    const std::vector<std::string> setGet = {"OnTriggerSetValue", "OnTriggerGetValue"};
    const std::vector<Case> cases = {
        {Registry::typeOf<G_AddDBFloat>(), "Tarvell.DB.G_AddDBFloat", saved, setGet},
        {Registry::typeOf<G_AddDBInteger>(),
         "Tarvell.DB.G_AddDBInteger",
         saved,
         {"OnTriggerSetValue", "OnTriggerGetValue", "OnTriggerClearDB"}},
        {Registry::typeOf<G_AddDBString>(), "Tarvell.DB.G_AddDBString", saved, setGet},
        {Registry::typeOf<G_AddDBDeleteValue>(),
         "Tarvell.DB.G_AddDBDeleteValue",
         {"selectDeleteType", "targetKey"},
         {"OnTriggerDeleteValue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qualifiedName);
        EXPECT_EQ(Registry::global().find(c.qualifiedName), &c.type);
        EXPECT_EQ(c.type.menuPath, "_Tarvell/DB/" + c.type.shortName);
        std::vector<std::string> fields, entryPoints;
        for (const FieldInfo& field : c.type.fields) {
            fields.push_back(field.name);
            // Searching backwards from position 0 can match only at the start, so this tests for
            // the prefix without scanning the rest of the hint.
            EXPECT_EQ(field.hint.rfind("HINT: ", 0), 0u) << field.name;
        }
        for (const MethodInfo& method : c.type.entryPoints)
            entryPoints.push_back(method.name);
        // Comparing whole vectors fixes the order as well as the names, so moving a field in a
        // component's registration fails here.
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(entryPoints, c.entryPoints);
        EXPECT_TRUE(c.type.actions.empty()) << "store and load act at once";
    }
    const FieldInfo* type = Registry::typeOf<G_AddDBDeleteValue>().field("selectDeleteType");
    EXPECT_FALSE(type->mask);
    // The spelling "DeketeAll" is part of the registered names, so it cannot be changed in the
    // enum alone.
    EXPECT_EQ(type->enumNames, (std::vector<std::string>{"Nothing", "DeleteKey", "DeketeAll"}));
}

} // namespace
} // namespace seaside::kit::test
