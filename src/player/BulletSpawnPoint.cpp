/*
 * Makes the component available to content under its type.
 */
#include "player/BulletSpawnPoint.h"

#include "engine/content/Types.h"

ENGINE_REGISTER_COMPONENT(BulletSpawnPoint);
