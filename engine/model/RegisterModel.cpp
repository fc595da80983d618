/*
 * Hands the module's registration straight on to the model loaders.
 */
#include "engine/model/RegisterModel.h"

#include "engine/model/Model.h"

namespace engine {

void RegisterModelTypes() {
    RegisterModelLoaders();
}

}  // namespace engine
