#pragma once

/// Adds the bow's content rules to the validator: a weapon whose model carries BowScript needs the
/// state machine triggers "shoot" and "end", and its bullet template must be an arrow (ArrowLogic,
/// BulletDistance and a Rigidbody on the template's root).
void RegisterBowContentRules();
