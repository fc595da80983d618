#pragma once

namespace engine {

/// Registers the module's asset loaders (".glb") with the asset registry (idempotent).
void RegisterModelTypes();

}  // namespace engine
