// The kit's registration list: every kit component and asset type, in menu order.
#pragma once

namespace seaside {
void registerKitTypes();
}
