// Variables and references: a reference reads and writes its own constant or its shared
// variable, and a reference that must use a variable and has none is an authoring fault.
#include "kit_fixture.h"

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Integer.h"
#include "kit/variables/Var_String.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/fault.h"

namespace seaside::kit::test {
namespace {

using VariablesTest = KitTest;

// useConstant is never set here, so the case also relies on a new reference starting in constant
// mode. With a variable attached, a read that leaked through would give 10 and a leaked write
// would turn shared.Value into 4.
TEST_F(VariablesTest, AConstantReferenceIgnoresItsVariable) {
    Var_Integer& shared = engine.assets().create<Var_Integer>("I_Shared");
    shared.Value = 10;
    Reference_Integer reference;
    reference.constantValue = 3;
    reference.variable = &shared;

    EXPECT_EQ(reference.Value(), 3);
    reference.Value(4);
    EXPECT_EQ(reference.constantValue, 4);
    EXPECT_EQ(shared.Value, 10);
}

TEST_F(VariablesTest, ReferencesToOneVariableSeeEachOthersWritesAtOnce) {
    Var_Integer& shared = engine.assets().create<Var_Integer>("I_Shared");
    Reference_Integer writer, reader;
    // Both flags must be cleared: a reference left on its constant answers from its own field and
    // never reaches shared.
    writer.useConstant = reader.useConstant = false;
    writer.variable = reader.variable = &shared;

    writer.Value(5);
    EXPECT_EQ(reader.Value(), 5);
    EXPECT_EQ(shared.Value, 5);
}

TEST_F(VariablesTest, ConstantReferencesAreEachTheirOwnersCopy) {
    Reference_String first, second;
    // No variable is attached, so storage shared between instances would make this write show up
    // in second.
    first.Value("one");
    EXPECT_EQ(first.Value(), "one");
    EXPECT_EQ(second.Value(), "");
}

TEST_F(VariablesTest, AVectorWriteThroughAVariableReplacesAllThreeComponents) {
    Var_Vector3& shared = engine.assets().create<Var_Vector3>("V3_Shared");
    // Starting at 9 everywhere exposes a partial write: one that skipped z would leave {1, 2, 9}.
    shared.Value = {9, 9, 9};
    Reference_Vector3 reference;
    reference.useConstant = false;
    reference.variable = &shared;

    reference.Value({1, 2, 3});
    EXPECT_EQ(shared.Value, (Vector3{1, 2, 3}));
}

TEST_F(VariablesTest, AReferenceWithoutItsVariableNeitherReadsNorWrites) {
    Reference_Boolean reference;
    reference.useConstant = false;
    // The constant is true and the attempted write false, so falling back to the constant would
    // show on both paths.
    reference.constantValue = true;
    EXPECT_THROW(reference.Value(), AuthoringFault);
    EXPECT_THROW(reference.Value(false), AuthoringFault);
    EXPECT_TRUE(reference.constantValue) << "a failed write changes nothing";
}

} // namespace
} // namespace seaside::kit::test
