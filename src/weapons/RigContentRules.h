#pragma once

/// The validator's rule for gun-rig models: each rig's state machine has the states, bools and
/// triggers the rig plays and sets (GunRig::Needs).
void RegisterRigContentRules();
