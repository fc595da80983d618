#pragma once

/// The firing range's components (targets, impacts, explosives, the weapon rack).
void RegisterRangeTypes();
