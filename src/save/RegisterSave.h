#pragma once

/// Registers the save manager and the settings components with the content system (idempotent).
void RegisterSaveTypes();
