/*
 * Registers the audio components under one family, whose object must outlive the calls that follow
 * it.
 */
#include "kit/kit_registration.h"

#include "kit/audio/G_AddAudioCycle.h"
#include "kit/audio/G_AddAudioTarget.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerAudioTypes() {
    const Registry::Family family("audio", "Kit: audio");
    Registry::typeOf<G_AddAudioTarget>();
    Registry::typeOf<G_AddAudioCycle>();
}

} // namespace seaside::kit
