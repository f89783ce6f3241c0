// A component file needs no more than platform/core/component.h to reflect its fields and be
// registered: the registry's template bodies come with it. The types here are this file's own,
// so no other file of the test program instantiates their templates for it.
#include "platform/core/component.h"

#include <gtest/gtest.h>

namespace seaside {
namespace {

enum class HeaderOnlyMode : int32_t { Calm, Busy };
constexpr const char* kHeaderOnlyModes[] = {"Calm", "Busy"};

class HeaderOnlyGadget : public Component {
public:
    float speed = 1;
    HeaderOnlyMode mode = HeaderOnlyMode::Calm;
    Ref<HeaderOnlyGadget> partner;
    std::vector<Ref<HeaderOnlyGadget>> crowd;
    ResponseList onDone;
    int32_t visits = 0;
    void OnTriggerVisit(int32_t times) { visits += times; }

    static void reflect(TypeBuilder<HeaderOnlyGadget>& type) {
        type.name("Test.HeaderOnly.Gadget");
        type.field("speed", &HeaderOnlyGadget::speed).range(0, 10);
        type.field("mode", &HeaderOnlyGadget::mode).enumNames(kHeaderOnlyModes);
        type.field("partner", &HeaderOnlyGadget::partner);
        type.field("crowd", &HeaderOnlyGadget::crowd);
        type.field("onDone", &HeaderOnlyGadget::onDone);
        type.field("visits", &HeaderOnlyGadget::visits).runtimeOnly();
        type.entry("OnTriggerVisit", &HeaderOnlyGadget::OnTriggerVisit);
    }
};

TEST(ComponentHeader, IsEnoughToReflectAndRegisterAComponent) {
    const TypeInfo& type = Registry::typeOf<HeaderOnlyGadget>();
    EXPECT_EQ(Registry::global().find("Gadget"), &type);
    ASSERT_EQ(type.fields.size(), 6u);
    EXPECT_EQ(type.field("speed")->kind(), ValueKind::Float);
    EXPECT_EQ(type.field("mode")->kind(), ValueKind::Enum);
    EXPECT_EQ(type.field("partner")->kind(), ValueKind::Component);
    EXPECT_EQ(&type.field("partner")->ops->targetType(), &type);
    EXPECT_EQ(type.field("crowd")->ops->elementOps->kind, ValueKind::Component);
    EXPECT_EQ(type.field("onDone")->kind(), ValueKind::ResponseList);
    EXPECT_TRUE(type.field("visits")->runtimeOnly);
    EXPECT_FALSE(type.field("speed")->runtimeOnly);

    std::unique_ptr<Component> made = type.createComponent();
    ASSERT_NE(made, nullptr);
    type.entryPoint("OnTriggerVisit")->invoke(made.get(), Argument{int32_t{3}});
    EXPECT_EQ(static_cast<HeaderOnlyGadget&>(*made).visits, 3);
}

} // namespace
} // namespace seaside
