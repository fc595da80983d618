// Under Node (bench/sim_ratio.mjs) the runner starts the navigation module and picks the
// arguments before this program loads, and hands both over through globals.
if (globalThis.slowfireNav) Module["slowfireNav"] = globalThis.slowfireNav;
if (globalThis.slowfireArgs) Module["arguments"] = globalThis.slowfireArgs;
