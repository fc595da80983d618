// Navigation in the browser: Detour from the npm package @recast-navigation/wasm, its own
// WebAssembly module beside the game's. The game's navmeshes are baked natively with Debian's
// Recast into Detour tile sets ("MSET" files) and imported here; the engine's web back end
// (engine/navigation/NavMeshWeb.cpp) calls these functions with small float views of its heap.
import Recast from "./recast-navigation.wasm.js";

const FAILURE = 0x80000000;
const WALKABLE = 1; // polygon flag the baker gives walkable ground
const MAX_POLYS = 256;
const MAX_NODES = 2048;
const SEARCH = [2, 4, 2]; // metres around a point where its polygon is looked for

function failed(status) {
  return (status & FAILURE) !== 0;
}

// options: what Recast's module factory takes (wasmBinary, locateFile, ...).
export async function startNavigation(options = {}) {
  const R = await Recast(options);
  const meshes = new Map();
  let nextHandle = 1;
  const filter = new R.dtQueryFilter();
  filter.setIncludeFlags(WALKABLE);

  function nearestPoly(m, pos, extents) {
    const ref = new R.UnsignedIntRef();
    const pt = new R.Vec3();
    const over = new R.BoolRef();
    const status = m.query.findNearestPoly(pos, extents, filter, ref, pt, over);
    const out = { ref: failed(status) ? 0 : ref.value, point: [pt.x, pt.y, pt.z] };
    R.destroy(ref);
    R.destroy(pt);
    R.destroy(over);
    return out;
  }

  return {
    // bytes: a tile set; returns a handle, or 0 when the package could not read it.
    importTileSet(bytes) {
      const ptr = R._malloc(bytes.length);
      R.HEAPU8.set(bytes, ptr);
      const data = new R.NavMeshExport();
      data.set_dataPointer(ptr);
      data.set_size(bytes.length);
      const process = new R.TileCacheMeshProcess();
      const result = new R.NavMeshImporter().importNavMesh(data, process);
      R._free(ptr);
      const navMesh = result.get_navMesh();
      if (!navMesh || !R.getPointer(navMesh)) return 0;
      const query = new R.NavMeshQuery();
      if (failed(query.init(navMesh, MAX_NODES))) return 0;
      const handle = nextHandle++;
      meshes.set(handle, { navMesh, query });
      return handle;
    },
    free(handle) {
      const m = meshes.get(handle);
      if (!m) return;
      m.query.destroy();
      m.navMesh.destroy();
      meshes.delete(handle);
    },
    polygonCount(handle) {
      const m = meshes.get(handle);
      if (!m) return 0;
      let n = 0;
      for (let i = 0; i < m.navMesh.getMaxTiles(); ++i) {
        const tile = m.navMesh.getTile(i);
        const header = tile && tile.get_header();
        if (header && R.getPointer(header)) n += header.get_polyCount();
      }
      return n;
    },
    tileCount(handle) {
      const m = meshes.get(handle);
      if (!m) return 0;
      let n = 0;
      for (let i = 0; i < m.navMesh.getMaxTiles(); ++i) {
        const tile = m.navMesh.getTile(i);
        const header = tile && tile.get_header();
        if (header && R.getPointer(header)) ++n;
      }
      return n;
    },
    // io: from[3], to[3]. Whether an agent at `from` can walk to within `within` of `to`; the goal
    // may stand off the mesh (beside a wall, on a crate), as on the desktop.
    canReach(handle, io, within) {
      const m = meshes.get(handle);
      if (!m) return 0;
      const goal = [io[3], io[4], io[5]];
      const start = nearestPoly(m, [io[0], io[1], io[2]], SEARCH);
      const end = nearestPoly(m, goal, [within, Math.max(within, SEARCH[1]), within]);
      if (!start.ref || !end.ref) return 0;
      const polys = new R.UnsignedIntArray();
      const reached = new R.Vec3();
      const over = new R.BoolRef();
      try {
        if (failed(m.query.findPath(start.ref, end.ref, start.point, end.point, filter, polys, MAX_POLYS)) ||
            polys.size === 0)
          return 0;
        if (failed(m.query.closestPointOnPoly(polys.get_data(polys.size - 1), goal, reached, over))) return 0;
        const d = Math.hypot(reached.x - goal[0], reached.y - goal[1], reached.z - goal[2]);
        return d <= within ? 1 : 0;
      } finally {
        for (const o of [polys, reached, over]) R.destroy(o);
      }
    },
    // io: [x, y, z, ex, ey, ez] in; the nearest point at io[6..8]. Returns 1 when found.
    nearest(handle, io) {
      const m = meshes.get(handle);
      if (!m) return 0;
      const hit = nearestPoly(m, [io[0], io[1], io[2]], [io[3], io[4], io[5]]);
      if (!hit.ref) return 0;
      io.set(hit.point, 6);
      return 1;
    },
    // io: from[3], to[3] in; corners from io[6] on. Returns the corner count (0: no path). An
    // unreachable goal gives the path to its nearest reachable point, as on the desktop.
    path(handle, io, maxCorners) {
      const m = meshes.get(handle);
      if (!m) return 0;
      const start = nearestPoly(m, [io[0], io[1], io[2]], SEARCH);
      const end = nearestPoly(m, [io[3], io[4], io[5]], SEARCH);
      if (!start.ref || !end.ref) return 0;
      const polys = new R.UnsignedIntArray();
      const straight = new R.FloatArray();
      const flags = new R.UnsignedCharArray();
      const refs = new R.UnsignedIntArray();
      const count = new R.IntRef();
      let n = 0;
      try {
        if (failed(m.query.findPath(start.ref, end.ref, start.point, end.point, filter, polys, MAX_POLYS)) ||
            polys.size === 0)
          return 0;
        let goal = end.point;
        const last = polys.get_data(polys.size - 1);
        if (last !== end.ref) {
          const closest = new R.Vec3();
          const over = new R.BoolRef();
          if (!failed(m.query.closestPointOnPoly(last, goal, closest, over))) goal = [closest.x, closest.y, closest.z];
          R.destroy(closest);
          R.destroy(over);
        }
        straight.resize(maxCorners * 3);
        flags.resize(maxCorners);
        refs.resize(maxCorners);
        if (failed(m.query.findStraightPath(start.point, goal, polys, straight, flags, refs, count, maxCorners, 0)))
          return 0;
        n = Math.min(count.value, maxCorners);
        for (let i = 0; i < 3 * n; ++i) io[6 + i] = straight.get_data(i);
      } finally {
        for (const o of [polys, straight, flags, refs, count]) R.destroy(o);
      }
      return n;
    },
    // io: from[3], to[3] in; where the slide over the surface ends at io[6..8]. Returns 1 when done.
    moveAlongSurface(handle, io) {
      const m = meshes.get(handle);
      if (!m) return 0;
      const start = nearestPoly(m, [io[0], io[1], io[2]], SEARCH);
      if (!start.ref) return 0;
      const result = new R.Vec3();
      const visited = new R.UnsignedIntArray();
      const height = new R.FloatRef();
      try {
        if (failed(m.query.moveAlongSurface(start.ref, start.point, [io[3], io[4], io[5]], filter, result, visited, 16)))
          return 0;
        const last = visited.size > 0 ? visited.get_data(visited.size - 1) : start.ref;
        let y = result.y;
        if (!failed(m.query.getPolyHeight(last, [result.x, result.y, result.z], height))) y = height.value;
        io[6] = result.x;
        io[7] = y;
        io[8] = result.z;
        return 1;
      } finally {
        for (const o of [result, visited, height]) R.destroy(o);
      }
    },
  };
}
