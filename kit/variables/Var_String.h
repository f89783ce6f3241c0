// A shared text: a data asset holding one string, empty when new (new assets are named S_...).
// Shared by every scene that holds the asset; components read and write `Value` directly.
#pragma once

#include "platform/core/asset.h"
#include "platform/reflect/reference.h"

#include <string>

namespace seaside::kit {

class Var_String : public DataAsset {
public:
    std::string Value;

    static void reflect(TypeBuilder<Var_String>& type);
};

// A setting that is either its owner's own constant or the shared value of a Var_String.
using Reference_String = Reference<std::string, Var_String>;

} // namespace seaside::kit
