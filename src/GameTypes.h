#pragma once

/// Registers the game's state behaviours and content rules with the content system (idempotent).
/// Components and data assets register themselves, each in its own .cpp
/// (ENGINE_REGISTER_COMPONENT, ENGINE_REGISTER_ASSET).
void RegisterGameTypes();
