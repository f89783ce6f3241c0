/*
 * Takes one reading of the local hour at the first frame and logs it; the value is not refreshed,
 * so a run started at 13:59 still holds 13 at 14:00.
 */
#include "kit/getset/G_AddGetRealTime.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

#include <string>

namespace seaside::kit {

void G_AddGetRealTime::onFirstFrame() {
    ReatTime = localDateTimeNow().hour;
    Log::info("ReatTime: " + std::to_string(ReatTime));
}

void G_AddGetRealTime::reflect(TypeBuilder<G_AddGetRealTime>& type) {
    type.name("Tarvell.GetSet.G_AddGetRealTime").menu("_Tarvell/GetSet/G_AddGetRealTime");
    type.field("ReatTime", &G_AddGetRealTime::ReatTime)
        .hint("HINT: Hour of the local clock, read while playing!")
        .runtimeOnly();
}

} // namespace seaside::kit
