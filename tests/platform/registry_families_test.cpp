// What the registry knows of a type beyond its fields: the moments it answers (the hooks it
// overrides, its base's included) and the family of the registration list that named it.
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

namespace seaside {
namespace {

class RfIdle : public Component {};

class RfWatcher : public Component {
public:
    void onCreate() override {}
    void onFrame() override {}
    void onVolumeEnter(const VolumeEvent&) override {}
};

// Answers its base's moments too, and the pointer's press only.
class RfButtonish : public RfWatcher, public PointerHandler {
public:
    void onContactEnd2D(const Contact2D&) override {}
    void onPointerDown(const PointerEvent&) override {}
};

class RfLooker : public Component, public PointerHandler {};

TEST(RegistryMoments, AreTheHooksATypeOverrides) {
    struct Case {
        const TypeInfo& type;
        uint32_t moments;
    };
    const Case cases[] = {
        {Registry::typeOf<RfIdle>(), 0},
        {Registry::typeOf<RfWatcher>(), MomentCreate | MomentFrame | MomentVolumeEnter},
        {Registry::typeOf<RfButtonish>(),
         MomentCreate | MomentFrame | MomentVolumeEnter | MomentContactEnd2D | MomentPointerDown},
        {Registry::typeOf<RfLooker>(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.type.moments, c.moments) << c.type.qualifiedName;
    EXPECT_STREQ(momentName(0), "on creation");
    EXPECT_STREQ(momentName(kMomentCount - 1), "pointer release");
}

class RfFirst : public Component {};
class RfSecond : public Component {};
class RfLoose : public Component {};

TEST(RegistryFamilies, TypesBelongToTheFamilyOpenWhenTheyRegister) {
    {
        const Registry::Family outer("rf-outer", "Outer");
        Registry::typeOf<RfFirst>();
        {
            const Registry::Family inner("rf-inner", "Inner");
            Registry::typeOf<RfSecond>();
        }
        // Opening a family again keeps its first title and place.
        const Registry::Family again("rf-inner", "Other title");
    }
    Registry::typeOf<RfLoose>();
    EXPECT_EQ(Registry::typeOf<RfFirst>().family, "rf-outer");
    EXPECT_EQ(Registry::typeOf<RfSecond>().family, "rf-inner");
    EXPECT_EQ(Registry::typeOf<RfLoose>().family, "");
    ASSERT_NE(Registry::global().family("rf-inner"), nullptr);
    EXPECT_EQ(Registry::global().family("rf-inner")->title, "Inner");
}

} // namespace
} // namespace seaside
