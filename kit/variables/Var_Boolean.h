// A shared flag: a data asset holding one boolean (new assets are named B_...).
// Shared by every scene that holds the asset; components read and write `Value` directly.
#pragma once

#include "platform/core/asset.h"
#include "platform/reflect/reference.h"

namespace seaside::kit {

class Var_Boolean : public DataAsset {
public:
    bool Value = false;

    static void reflect(TypeBuilder<Var_Boolean>& type);
};

// A setting that is either its owner's own constant or the shared value of a Var_Boolean.
using Reference_Boolean = Reference<bool, Var_Boolean>;

} // namespace seaside::kit
