#pragma once

/// Registers the game's component and data-asset types with the content system (idempotent). The
/// interface's components (src/ui) register themselves, each in its own .cpp.
void RegisterGameTypes();
