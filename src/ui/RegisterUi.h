#pragma once

/// Registers the interface's component types with the content system (idempotent).
void RegisterUiGameTypes();
