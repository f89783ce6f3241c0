// A pickup on the track: when the car reaches it, it flies up and shrinks away.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace seaside::game {

class PlayerCollective : public Component {
public:
    void OnTriggerDetectedPlayerHit();

    static void reflect(TypeBuilder<PlayerCollective>& type);

private:
    Routine flyAway();
};

} // namespace seaside::game
