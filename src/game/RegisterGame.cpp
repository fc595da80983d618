#include "GameTypes.h"

#include "engine/content/Types.h"

void RegisterGameTypes() {}
