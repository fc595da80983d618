#pragma once

/// Registers the bow, its arrows and pooled projectiles with the content system.
void RegisterBowTypes();
