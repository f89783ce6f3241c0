// The kit's registration list: every kit component and asset type, in menu order.
#pragma once

namespace seaside {
// Registers every kit type with the registry; calling it again changes nothing.
void registerKitTypes();
}
