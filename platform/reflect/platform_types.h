// The engine layer's registration list: every platform component and asset type (physics, ...).
#pragma once

namespace seaside {
// Registers every platform type with the registry; calling it again changes nothing.
void registerPlatformTypes();
} // namespace seaside
