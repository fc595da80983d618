#pragma once

/// Registers every game component and data-asset type with the content system (idempotent).
void RegisterGameTypes();
