// The registry's view of the kit: scenes reach every kit type, field, entry point and scheduled
// action by name, so the names, order and kinds must be exactly these.
#include "kit_fixture.h"

#include "kit/getset/G_AddSetInteger.h"
#include "kit/variables/Var_Integer.h"

#include <algorithm>

namespace seaside::kit::test {
namespace {

// Compares what the type registry holds for the kit with values written out by hand. Expected
// names live in a table that one test walks row by row, looking each type up by string and
// comparing its lists in order; two further tests look closer at enum fields and at reference and
// asset fields. The fixture's constructor registers the platform and kit types before a test body
// runs, so lookups can start at once. A rename or reorder in a kit type therefore has to be made
// here as well.
struct TypeCase {
    const char* qualifiedName;
    const char* menu;
    std::vector<std::string> fields;
    std::vector<std::string> entryPoints;
    std::vector<std::string> actions;
};

// Built on the first call and shared by reference afterwards. The test walks this table and not
// the registry, so a new kit type is covered only once it has a row here.
const std::vector<TypeCase>& kitTypes() {
    // Names are compared letter by letter, including spellings such as OnTriggerDisableListner, so
    // a row must repeat the registered string exactly. The menu path is written out in full
    // because its root differs between rows: some start with Tarvell, others with _Tarvell.
    static const std::vector<TypeCase> cases = {
        {"Tarvell.Variables.Var_Boolean", "Tarvell/Variables/Var_Boolean", {"Value"}, {}, {}},
        {"Tarvell.Variables.Var_Float", "Tarvell/Variables/Var_Float", {"Value"}, {}, {}},
        {"Tarvell.Variables.Var_Integer", "Tarvell/Variables/Var_Integer", {"Value"}, {}, {}},
        {"Tarvell.Variables.Var_String", "Tarvell/Variables/Var_String", {"Value"}, {}, {}},
        {"Tarvell.Variables.Var_Vector2", "Tarvell/Variables/Var_Vector2", {"Value"}, {}, {}},
        {"Tarvell.Variables.Var_Vector3", "Tarvell/Variables/Var_Vector3", {"Value"}, {}, {}},
        {"Tarvell.Variables.Var_Transform", "Tarvell/Variables/Var_Transform", {"Value"}, {}, {}},
        {"Tarvell.Variables.Var_SceneObject", "Tarvell/Variables/Var_SceneObject", {"Value"}, {}, {}},
        {"Tarvell.Variables.Var_List", "Tarvell/Variables/Var_List", {"Value"}, {}, {}},
        {"Tarvell.Events.E_GameEvent", "Tarvell/Events/E_GameEvent", {}, {"TriggerEvent"}, {}},
        {"Tarvell.Events.G_AddEventListener", "_Tarvell/Events/G_AddEventListener",
         {"targetEvent", "selectCondition", "responseCondition", "delayTime", "responseEvents"},
         {"OnTriggerEvent"}, {"TriggerEvent"}},
        {"Tarvell.Events.G_AddOnCreate", "_Tarvell/Events/G_AddOnCreate", {"delayTime", "targetEvents"},
         {"OnTriggerEvents"}, {"TriggerEvents"}},
        {"Tarvell.Events.G_AddOnActivate", "_Tarvell/Events/G_AddOnActivate", {"delayTime", "targetEvents"},
         {"OnTriggerEvents", "OnTriggerDisableListner"}, {"TriggerEvents"}},
        {"Tarvell.Events.G_AddOnDeactivate", "_Tarvell/Events/G_AddOnDeactivate", {"delayTime", "targetEvents"},
         {"OnTriggerEvents"}, {"TriggerEvents"}},
        {"Tarvell.Events.G_AddOnFirstFrame", "_Tarvell/Events/G_AddOnFirstFrame", {"delayTime", "targetEvents"},
         {"OnTriggerEvents"}, {"TriggerEvents"}},
        {"Tarvell.Events.G_AddOnFrame", "_Tarvell/Events/G_AddOnFrame", {"delayTime", "targetEvents"},
         {"OnTriggerEvents"}, {"TriggerEvents"}},
        {"Tarvell.Events.G_AddOnPhysicsStep", "_Tarvell/Events/G_AddOnPhysicsStep", {"delayTime", "targetEvents"},
         {"OnTriggerEvents"}, {"TriggerEvents"}},
        {"Tarvell.Events.G_AddOnLateFrame", "_Tarvell/Events/G_AddOnLateFrame", {"delayTime", "targetEvents"},
         {"OnTriggerEvents"}, {"TriggerEvents"}},
        {"Tarvell.GetSet.G_AddSetTriggerEvents", "_Tarvell/GetSet/G_AddSetTriggerEvents",
         {"delayTime", "triggerCondition", "triggerEvents"}, {"OnTriggerTargetEvents", "OnTriggerDisableListner"},
         {"TriggerEvents"}},
        {"Tarvell.GetSet.G_AddSetInteger", "_Tarvell/GetSet/G_AddSetInteger",
         {"selectTriggerEvent", "delayTime", "targetVariable", "newValue", "selectedEnums"}, {"OnTriggerSetInteger"},
         {"TriggerSetValue"}},
        {"Tarvell.GetSet.G_AddSetBoolean", "_Tarvell/GetSet/G_AddSetBoolean",
         {"selectTriggerEvent", "delayTime", "targetVariable", "newValue", "selectedEnums"}, {"OnTriggerSetBoolean"},
         {"TriggerSetValue"}},
        {"Tarvell.GetSet.G_AddSetString", "_Tarvell/GetSet/G_AddSetString",
         {"selectTriggerEvent", "targetVariable", "newValue", "triggerTime", "selectedEnums"}, {"OnTriggerSetString"},
         {"TriggerSetValue"}},
        {"Tarvell.GetSet.G_AddSetVector3", "_Tarvell/GetSet/G_AddSetVector3",
         {"selectTriggerEvent", "targetVariable", "newValue", "triggerTime", "selectedEnums"}, {"OnTriggerSetValue"},
         {"TriggerSetValue"}},
        {"Tarvell.GetSet.G_AddSetTimer", "_Tarvell/GetSet/G_AddSetTimer",
         {"selectTriggerEvent", "triggerTime", "targetEvents", "selectedEnums"},
         {"OnTriggerActivateTimer", "OnTriggerDeactivateTimer"}, {"TriggerTimer"}},
        {"Tarvell.GetSet.G_AddSetLoadScene", "_Tarvell/GetSet/G_AddSetLoadScene",
         {"selectTriggerEvent", "selectSceneMode", "delayTime", "scene_ID", "restartScene_ID", "sceneBuildCount",
          "isSceneloadAlreadyTriggered", "selectedEnums"},
         {"OnTriggerLoadSceneByID"}, {"TriggerLoadScene"}},
    };
    return cases;
}


using KitTypesTest = KitTest;

TEST_F(KitTypesTest, EveryKitTypeIsRegisteredUnderItsNamesWithItsFieldsInOrder) {
    for (const TypeCase& c : kitTypes()) {
        SCOPED_TRACE(c.qualifiedName);
        const TypeInfo* type = Registry::global().find(c.qualifiedName);
        // Ends the whole test at the first unknown name, because the lines below dereference the
        // pointer; rows after it are then not checked.
        ASSERT_NE(type, nullptr);
        // Keeps what follows the last dot: in "Tarvell.Variables.Var_Float" that dot is at index
        // 17, so substr(18) gives "Var_Float".
        std::string shortName = std::string(c.qualifiedName).substr(std::string(c.qualifiedName).rfind('.') + 1);
        // Compares addresses: the short and the qualified name must lead to the same TypeInfo
        // object, not merely to equal ones.
        EXPECT_EQ(Registry::global().find(shortName), type);
        EXPECT_EQ(type->menuPath, c.menu);
        // Vector equality checks count, spelling and order together, so swapping two fields fails
        // just as a missing one does.
        EXPECT_EQ(namesOf(type->fields), c.fields);
        EXPECT_EQ(namesOf(type->entryPoints), c.entryPoints);
        EXPECT_EQ(namesOf(type->actions), c.actions);
        // With a start position of 0, rfind can match only at the very beginning, so the result is
        // 0 for a hint with the prefix and npos for one without it.
        for (const FieldInfo& field : type->fields) EXPECT_EQ(field.hint.rfind("HINT: ", 0), 0u) << field.name;
        // Only types placed on scene objects need the create and clone functions; asset types such
        // as the variables are skipped.
        if (!type->isAsset) {
            EXPECT_TRUE(type->createComponent);
            EXPECT_TRUE(type->cloneComponent) << "scenes clone kit components";
        }
    }
}

// Separates enum fields that hold a set of moments from those that hold a single choice. Both have
// named members, and the mask flag tells them apart.
TEST_F(KitTypesTest, TriggerMomentMasksAreMultiSelectOverTheirMembers) {
    struct MaskCase {
        const char* type;
        std::vector<std::string> members;
    };
    const std::vector<std::string> four = {"Nothing", "OnActivate", "OnDeactivate", "OnTrigger"};
    // The boolean setter and the timer have no OnDeactivate member, so they need their own list.
    const std::vector<std::string> three = {"Nothing", "OnActivate", "OnTrigger"};
    for (const MaskCase& c : std::vector<MaskCase>{{"G_AddSetInteger", four},
                                                   {"G_AddSetString", four},
                                                   {"G_AddSetVector3", four},
                                                   {"G_AddSetLoadScene", four},
                                                   {"G_AddSetBoolean", three},
                                                   {"G_AddSetTimer", three}}) {
        SCOPED_TRACE(c.type);
        const FieldInfo* mask = Registry::global().find(c.type)->field("selectTriggerEvent");
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->kind(), ValueKind::Enum);
        EXPECT_TRUE(mask->mask);
        EXPECT_EQ(mask->enumNames, c.members);
    }
    // These two enums pick exactly one member, so the mask flag must be off although they too
    // begin with "Nothing".
    const FieldInfo* mode = Registry::global().find("G_AddSetLoadScene")->field("selectSceneMode");
    EXPECT_FALSE(mode->mask);
    EXPECT_EQ(mode->enumNames, (std::vector<std::string>{"Nothing", "Single", "Additive"}));
    const FieldInfo* condition = Registry::global().find("G_AddEventListener")->field("selectCondition");
    EXPECT_FALSE(condition->mask);
    EXPECT_EQ(condition->enumNames, (std::vector<std::string>{"Nothing", "NoCondition", "UseCondition"}));
}

// Scenes write `{ "variable": "I_Score" }` into a reference and an asset name into a variable
// field, so the kinds and the types pointed at must be the registry's.
TEST_F(KitTypesTest, ReferencesAndVariableFieldsHaveTheirKindsAndTargets) {
    const TypeInfo& setter = Registry::typeOf<G_AddSetInteger>();
    const FieldInfo* newValue = setter.field("newValue");
    // Checked with ASSERT because the next lines use operations that belong to a reference: the
    // kind of its constant and the type of its variable.
    ASSERT_EQ(newValue->kind(), ValueKind::Reference);
    EXPECT_EQ(newValue->ops->constantOps->kind, ValueKind::Int);
    // A reference can take its value from a plain int or from a Var_Integer asset; comparing
    // addresses proves the target is the registered type itself.
    EXPECT_EQ(&newValue->ops->targetType(), &Registry::typeOf<Var_Integer>());
    const FieldInfo* target = setter.field("targetVariable");
    ASSERT_EQ(target->kind(), ValueKind::Asset);
    EXPECT_EQ(&target->ops->targetType(), &Registry::typeOf<Var_Integer>());
    EXPECT_TRUE(setter.field("delayTime")->hasRange);
    EXPECT_EQ(setter.field("delayTime")->rangeMax, 1000);
    // The upper limit of delayTime differs by type, 60 here against 1000 on the integer setter, so
    // it cannot be taken from one shared constant.
    EXPECT_EQ(Registry::global().find("G_AddOnFrame")->field("delayTime")->rangeMax, 60);

    // The variable set through the reference's registry operations is the one the component reads.
    G_AddSetInteger& component = build<G_AddSetInteger>("Setter");
    Var_Integer& score = engine.assets().create<Var_Integer>("I_Score");
    score.Value = 7;
    // From here the field is handled as untyped memory through its registry operations, without
    // naming its C++ type; the component itself is read again only in the last check.
    void* reference = newValue->address(&component);
    *newValue->ops->useConstant(reference) = false;
    ASSERT_TRUE(newValue->ops->setTarget(reference, &score));
    // The refused call must also leave the earlier target in place: the read below still gives 7,
    // the value held by score.
    EXPECT_FALSE(newValue->ops->setTarget(reference, &probe)) << "a component is no Var_Integer";
    EXPECT_EQ(component.newValue.Value(), 7);
}

} // namespace
} // namespace seaside::kit::test
