// The game's sounds, made in a worker while the game downloads and starts (web/synth-worker.js):
// the pack carries their recipes, not their samples. start() begins at once; install(Module), from
// the module's preRun, holds the game's start until the worker is done, then writes the samples
// where the game reads them. Should the worker fail, the game starts anyway and makes each sound
// itself as it loads it.
export function startSounds(timing) {
  const files = [];
  let settle;
  const done = new Promise((resolve) => (settle = resolve));
  let worker = null;
  try {
    worker = new Worker("synth-worker.js");
  } catch (e) {
    console.warn(`sounds: no worker (${e}); the game makes them itself`);
    settle();
  }
  if (worker) {
    worker.onmessage = ({ data }) => {
      if (data.file) return files.push(data);
      if (data.error) console.warn(`sounds: ${data.error}; the game makes the rest itself`);
      else timing.soundsMs = Math.round(data.ms);
      timing.sounds = performance.now();
      worker.terminate();
      settle();
    };
    worker.onerror = (e) => {
      console.warn(`sounds: ${e.message}; the game makes them itself`);
      e.preventDefault();
      settle();
    };
  }
  return {
    install(Module) {
      Module.addRunDependency("sounds");
      done.then(() => {
        for (const { path, file } of files) {
          try {
            Module.FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
            Module.FS.writeFile(path, new Uint8Array(file));
          } catch (e) {
            console.warn(`sounds: ${path}: ${e}`);
          }
        }
        files.length = 0;
        Module.removeRunDependency("sounds");
      });
    },
  };
}
