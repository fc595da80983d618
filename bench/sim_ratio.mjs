// Runs the game's Node build (slowfire_node.js) with the browser's navigation module beside it, as
// the page does: node bench/sim_ratio.mjs WEB_DIR SLOWFIRE_NODE_JS [game arguments...]
// WEB_DIR is a built build/web (navigation.js and the navigation package's files).
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [webDir, program, ...args] = process.argv.slice(2);
if (!webDir || !program) {
  console.error("usage: node bench/sim_ratio.mjs WEB_DIR SLOWFIRE_NODE_JS [game arguments...]");
  process.exit(2);
}

// The page's navigation files are ES modules; a folder marked as such lets Node read them unchanged.
const scratch = mkdtempSync(join(tmpdir(), "slowfire-nav-"));
try {
  for (const f of ["navigation.js", "recast-navigation.wasm.js"]) copyFileSync(join(webDir, f), join(scratch, f));
  writeFileSync(join(scratch, "package.json"), '{"type": "module"}\n');
  const { startNavigation } = await import(pathToFileURL(join(scratch, "navigation.js")).href);
  globalThis.slowfireNav = await startNavigation({
    wasmBinary: readFileSync(join(webDir, "recast-navigation.wasm.wasm")),
  });
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
globalThis.slowfireArgs = args;
// Runs main at once; the program ends the process with main's exit code.
createRequire(import.meta.url)(resolve(program));
