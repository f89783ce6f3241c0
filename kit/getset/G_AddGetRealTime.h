// Reads the hour of the device's local clock before its first frame, keeps it and writes it to
// the log.
#pragma once

#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddGetRealTime : public Component {
public:
    int32_t ReatTime = 0;  // hour of the local clock, 0 to 23

    void onFirstFrame() override;

    static void reflect(TypeBuilder<G_AddGetRealTime>& type);
};

} // namespace seaside::kit
