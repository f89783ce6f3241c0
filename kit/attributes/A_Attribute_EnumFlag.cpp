/*
 * Marks a reflected field as a mask by setting its flag.
 */
#include "kit/attributes/A_Attribute_EnumFlag.h"

namespace seaside::kit {

void A_Attribute_EnumFlag::applyTo(FieldInfo& field) const { field.mask = true; }

} // namespace seaside::kit
