// Editor marker for an enumeration field that holds a bit set over its members (a multi-select
// mask) instead of one member. Passed to TypeBuilder::field; it has no effect while playing.
#pragma once

#include "platform/reflect/reflect.h"

namespace seaside::kit {

struct A_Attribute_EnumFlag {
    void applyTo(FieldInfo& field) const;
};

} // namespace seaside::kit
