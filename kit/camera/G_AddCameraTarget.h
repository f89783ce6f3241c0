// Joins its object to the scene's multi-target framing: as a target, as the default target, or
// (normal mode) as a target only while it is within a radius of the default target.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"

#include <cstdint>
#include <string_view>

namespace seaside::kit {

class G_AddCameraTarget : public Component {
public:
    enum class TargetType : int32_t { Nothing, Normal, Default, Booth };
    static constexpr int32_t kTargetTypeCount = static_cast<int32_t>(TargetType::Booth) + 1;

    TargetType selectTargetType = TargetType::Nothing;
    Reference_Float targetDistance;
    Reference_Float frequency;
    // The object of the scene's framing component, found on each activation.
    Ref<SceneObject> multipleTargets;

    G_AddCameraTarget();

    void onActivate() override;

    static void reflect(TypeBuilder<G_AddCameraTarget>& type);

private:
    void TriggerCheckDistance();
    // The framing component meets this one through its entry points and fields, by name.
    Component* framing() const;
    void callFraming(std::string_view entryPoint);
};

} // namespace seaside::kit
