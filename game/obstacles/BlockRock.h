// A rock on the track: a marker type with no behaviour; what it does to passengers comes from
// its layer.
#pragma once

#include "platform/core/component.h"

namespace seaside::game {

class BlockRock : public Component {
public:
    static void reflect(TypeBuilder<BlockRock>& type);
};

} // namespace seaside::game
