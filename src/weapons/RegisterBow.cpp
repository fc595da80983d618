/*
 * Registers the bow's component types under the names given as strings, and outside web builds
 * their content rules too. The strings are separate from the class names, so renaming a class in
 * code leaves its registered name unchanged.
 */
#include "weapons/RegisterBow.h"

#include "engine/content/Types.h"
#include "weapons/ArrowLogic.h"
#include "weapons/BowContentRules.h"
#include "weapons/BowScript.h"
#include "weapons/ExampleBowUserControl.h"
#include "weapons/StandardizedBow.h"
#include "weapons/StandardizedProjectile.h"

void RegisterBowTypes() {
    using engine::Types;
    Types::RegisterComponent<BowScript>("BowScript");
    Types::RegisterComponent<ArrowLogic>("ArrowLogic");
    Types::RegisterComponent<StandardizedProjectile>("StandardizedProjectile");
    Types::RegisterComponent<StandardizedBow>("StandardizedBow");
    Types::RegisterComponent<ExampleBowUserControl>("ExampleBowUserControl");
#ifndef __EMSCRIPTEN__
    RegisterBowContentRules();  // for --validate, which the web build leaves out
#endif
}
