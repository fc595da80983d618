// The synthesis worker: makes the samples of every sound recipe the build listed (sounds.bin,
// written by slowfire_bake --sound-list) with the game's own renderer (synth.js, synth.wasm), and
// posts each one to the page as a WAV file, under the path where the game looks for its samples.
// A plain worker: no shared memory, so the page needs no cross-origin isolation.
importScripts("synth.js");

function wav(samples, rate) {
  const bytes = new ArrayBuffer(44 + samples.length * 2);
  const v = new DataView(bytes);
  const text = (at, s) => [...s].forEach((c, i) => v.setUint8(at + i, c.charCodeAt(0)));
  text(0, "RIFF");
  v.setUint32(4, 36 + samples.length * 2, true);
  text(8, "WAVEfmt ");
  v.setUint32(16, 16, true);
  v.setUint16(20, 1, true); // PCM
  v.setUint16(22, 1, true); // mono
  v.setUint32(24, rate, true);
  v.setUint32(28, rate * 2, true);
  v.setUint16(32, 2, true);
  v.setUint16(34, 16, true);
  text(36, "data");
  v.setUint32(40, samples.length * 2, true);
  new Int16Array(bytes, 44).set(samples);
  return bytes;
}

async function run() {
  const started = performance.now();
  const [synth, list] = await Promise.all([
    SlowfireSynth(),
    fetch("sounds.bin").then((r) => {
      if (!r.ok) throw new Error(`sounds.bin: ${r.status} ${r.statusText}`);
      return r.arrayBuffer();
    }),
  ]);
  const v = new DataView(list);
  if (list.byteLength < 8 || String.fromCharCode(...new Uint8Array(list, 0, 4)) !== "SFSL")
    throw new Error("sounds.bin: not a sound list");
  const count = v.getUint32(4, true);
  let at = 8;
  const utf8 = new TextDecoder();
  for (let i = 0; i < count; ++i) {
    const pathBytes = v.getUint32(at, true);
    const path = utf8.decode(new Uint8Array(list, at + 4, pathBytes));
    at += 4 + pathBytes;
    const n = v.getUint32(at, true);
    at += 4;
    const input = synth._slowfire_synth_input(n) / 8;
    for (let k = 0; k < n; ++k) synth.HEAPF64[input + k] = v.getFloat64(at + 8 * k, true);
    at += 8 * n;
    const frames = synth._slowfire_synth_render();
    if (frames < 0) throw new Error(`sounds.bin: ${path}: not a recipe this build wrote`);
    const first = synth._slowfire_synth_samples() / 2;
    const file = wav(synth.HEAP16.subarray(first, first + frames), synth._slowfire_synth_rate());
    postMessage({ path, file }, [file]);
  }
  postMessage({ done: count, ms: performance.now() - started });
}

run().catch((e) => postMessage({ error: String(e && e.message ? e.message : e) }));
