#pragma once

/// Adds the game's content rules to the content validator: the level table, the weapons and the
/// progress asset must fit together (valid indices everywhere, unique weapon names, an unlocked
/// start weapon).
void RegisterGameContentRules();
