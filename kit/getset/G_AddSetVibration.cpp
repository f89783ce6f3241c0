/*
 * Translates one effect choice into a call on one of two haptic back ends, at once and without the
 * scheduler. Both lookup tables leave out Nothing and are indexed by the ImpactType value minus
 * one, so the enum, the tables and the editor names have to keep the same order.
 */
#include "kit/getset/G_AddSetVibration.h"

#include "platform/core/engine.h"
#include "platform/services/haptics.h"

#include <iterator>

namespace seaside::kit {
namespace {

constexpr const char* kHapticEngineNames[] = {"Nothing", "PluginFeedback", "PackageHaptic"};
constexpr const char* kImpactTypeNames[] = {"Nothing",          "TriggerDefault",     "TriggerFailure",
                                            "TriggerSuccess",   "TriggerVibrate",     "TriggerWarning",
                                            "TriggerSelection", "TriggerLightImpact", "TriggerMediumImpact",
                                            "TriggerHeavyImpact"};
// TriggerHeavyImpact is 9, so the count is 10 with Nothing included. It relies on that member
// staying last: one added after it would not be counted.
constexpr size_t kImpactTypeCount = static_cast<size_t>(G_AddSetVibration::ImpactType::TriggerHeavyImpact) + 1;
static_assert(std::size(kImpactTypeNames) == kImpactTypeCount);

// What each impact plays, by ImpactType value from TriggerDefault on (Nothing plays nothing).
// Through the package a plain vibration is a soft impact.
constexpr HapticKind kPackageKinds[] = {HapticKind::None,      HapticKind::Failure,   HapticKind::Success,
                                        HapticKind::Soft,      HapticKind::Warning,   HapticKind::Selection,
                                        HapticKind::Light,     HapticKind::Medium,    HapticKind::Heavy};
// The plugin has its own calls for the default effect and the plain vibration, where the package
// table holds None and Soft.
constexpr HapticFeedback kPluginCalls[] = {HapticFeedback::Default,     HapticFeedback::Failure,
                                           HapticFeedback::Success,     HapticFeedback::Vibrate,
                                           HapticFeedback::Warning,     HapticFeedback::Selection,
                                           HapticFeedback::LightImpact, HapticFeedback::MediumImpact,
                                           HapticFeedback::HeavyImpact};
// Nine entries stand against ten names. Only sizes are checked, so a reordered enum would still
// compile but pick other effects.
static_assert(std::size(kPackageKinds) == kImpactTypeCount - 1);
static_assert(std::size(kPluginCalls) == kImpactTypeCount - 1);

// The kit's calls: no vibration fallback, no gamepad rumble, any controller.
constexpr HapticOptions kKitHaptics{.fallbackToVibration = false, .controllerRumble = false, .controller = -1};

} // namespace

// The package is used whatever the editor chose; the plugin serves calls made before activation.
void G_AddSetVibration::onActivate() { selectHapticEngine = HapticEngine::PackageHaptic; }

void G_AddSetVibration::OnTriggerPlayVibration() {
    Haptics& haptics = engine().haptics();
    // Comes before the tests below, so the plugin is enabled even when no effect is played or the
    // package plays it.
    haptics.plugin().setEnabled(true);
    const auto impact = static_cast<size_t>(selectImpactType);
    // Guards the table index. Nothing is 0 and stops here, and a negative value becomes a very
    // large size_t that the upper bound catches. TriggerWarning is 5 and reads index 4, which is
    // Warning in both tables.
    if (impact < 1 || impact >= kImpactTypeCount) return;
    // An engine choice of Nothing matches neither branch and plays nothing.
    if (selectHapticEngine == HapticEngine::PackageHaptic)
        haptics.play(kPackageKinds[impact - 1], kKitHaptics);
    else if (selectHapticEngine == HapticEngine::PluginFeedback)
        haptics.plugin().feedback(kPluginCalls[impact - 1]);
}

void G_AddSetVibration::reflect(TypeBuilder<G_AddSetVibration>& type) {
    type.name("Tarvell.GetSet.G_AddSetVibration").menu("_Tarvell/GetSet/G_AddSetVibration");
    type.field("selectHapticEngine", &G_AddSetVibration::selectHapticEngine)
        .enumNames(kHapticEngineNames)
        .hint("HINT: Select the haptic back end (activation picks the package)!");
    type.field("selectImpactType", &G_AddSetVibration::selectImpactType)
        .enumNames(kImpactTypeNames)
        .hint("HINT: Select the haptic effect!");
    type.entry("OnTriggerPlayVibration", &G_AddSetVibration::OnTriggerPlayVibration);
}

} // namespace seaside::kit
