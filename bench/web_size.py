#!/usr/bin/python3
"""What the web build's code weighs, compressed as the page downloads it, and where the wasm's bytes go.

    bench/web_size.py BUILD_WEB [NAMED_WASM]

BUILD_WEB is a built build/web (the files the page loads). NAMED_WASM is the same program linked
with --profiling-funcs (build/web-obj/app/slowfire_sizes.wasm, which bench/web_size builds): its
function names sort the code into parts. Each part's compressed size is that of its bytes alone;
the parts compress a little better together, so they add up to a little more than the whole."""
import brotli
import json
import os
import re
import subprocess
import sys

PAGE_CODE = ["slowfire.wasm", "slowfire.js", "recast-navigation.wasm.wasm", "recast-navigation.wasm.js",
             "navigation.js", "index.html", "sw.js"]


def br(data):
    return len(brotli.compress(data, quality=11))


def leb(b, i):
    out = shift = 0
    while True:
        c = b[i]
        i += 1
        out |= (c & 0x7F) << shift
        shift += 7
        if c < 0x80:
            return out, i


def sections(b):
    i = 8
    while i < len(b):
        sid = b[i]
        size, j = leb(b, i + 1)
        yield sid, b[j:j + size]
        i = j + size


def read_name(b, i):
    n, i = leb(b, i)
    return b[i:i + n].decode("utf-8", "replace"), i + n


def parse(wasm):
    imported = 0
    bodies, names, data = [], {}, []
    for sid, body in sections(wasm):
        if sid == 2:  # imports: functions come first in the index space
            n, i = leb(body, 0)
            for _ in range(n):
                _, i = read_name(body, i)
                _, i = read_name(body, i)
                kind = body[i]
                i += 1
                if kind == 0:
                    _, i = leb(body, i)
                    imported += 1
                elif kind == 1:
                    i += 1
                    flags, i = leb(body, i)
                    _, i = leb(body, i)
                    if flags & 1:
                        _, i = leb(body, i)
                elif kind == 2:
                    flags, i = leb(body, i)
                    _, i = leb(body, i)
                    if flags & 1:
                        _, i = leb(body, i)
                elif kind == 3:
                    i += 2
                elif kind == 4:
                    i += 1
                    _, i = leb(body, i)
        elif sid == 10:
            n, i = leb(body, 0)
            for _ in range(n):
                size, j = leb(body, i)
                bodies.append(body[j:j + size])
                i = j + size
        elif sid == 11:
            n, i = leb(body, 0)
            for _ in range(n):
                flags, i = leb(body, i)
                if flags in (0, 2):
                    if flags == 2:
                        _, i = leb(body, i)
                    i += 1  # the offset expression: i32.const or global.get, one immediate, end
                    _, i = leb(body, i)
                    i += 1
                size, i = leb(body, i)
                data.append(body[i:i + size])
                i += size
        elif sid == 0:
            name, i = read_name(body, 0)
            if name != "name":
                continue
            while i < len(body):
                sub = body[i]
                size, j = leb(body, i + 1)
                if sub == 1:
                    n, k = leb(body, j)
                    for _ in range(n):
                        idx, k = leb(body, k)
                        fname, k = read_name(body, k)
                        names[idx] = fname
                i = j + size
    return [(names.get(imported + k, f"function {imported + k}"), b) for k, b in enumerate(bodies)], data


def demangle(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True)
        return out.stdout.split("\n")[:len(names)]
    except (OSError, subprocess.CalledProcessError):
        return names


# First match wins; the name is the demangled one.
PARTS = [
    ("content reflection (field tables)", r"engine::Fields<|engine::FieldCodec<|engine::FieldInfo|engine::ActionInfo|RecordFields<"),
    ("JSON (nlohmann)", r"nlohmann"),
    ("Bullet", r"^(\w+::)*bt[A-Z]|^bt[A-Z_]|\bbt[A-Z]\w+::|^_?Z?gDeactivation|btAlignedAlloc|btAlignedFree"),
    ("stb (image, truetype, png)", r"^stb|stbtt|stbi"),
    ("C++ library (std::)", r"^std::|^void std::|^(\w+ )*std::__2::|operator new|operator delete"),
    ("C++ runtime, demangler", r"__cxa|__cxxabi|cxxabiv1|itanium_demangle|__gxx|_Unwind|__dynamic_cast|demangle|std::terminate"),
    ("engine", r"engine::"),
    ("app", r"app::"),
]


def part_of(name):
    for label, pattern in PARTS:
        if re.search(pattern, name):
            return label
    # What is left: the game (its classes live at file scope) and libc (plain C names).
    if re.match(r"^[a-z_][a-z0-9_]*$", name) or name.startswith("__") or name.startswith("emscripten"):
        return "libc, malloc, Emscripten runtime"
    return "game"


def data_parts(data):
    """The data segments, split into C++ type names (RTTI) and everything else."""
    blob = b"".join(data)
    mangled = re.compile(rb"(?:N?\d+[A-Za-z_]\w*|Z[NL]\w+|St\w+|NSt3__2\w+)[\x20-\x7e]{8,}\x00")
    names = b"".join(m.group(0) for m in mangled.finditer(blob) if re.match(rb"^(N|Z|\d|St)", m.group(0)))
    return {"data: C++ type names (RTTI)": names, "data: everything else": None, "_all": blob}


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    web = sys.argv[1]
    total = 0
    print("compressed code the page loads (Brotli 11):")
    for name in PAGE_CODE:
        path = os.path.join(web, name)
        if not os.path.exists(path):
            continue
        raw = open(path, "rb").read()
        c = br(raw)
        total += c
        print(f"  {name:32s} {len(raw):9d} raw {c:8d} compressed")
    print(f"  {'all':32s} {'':9s}     {total:8d} compressed ({total / 1e6:.3f} MB)")
    if len(sys.argv) < 3:
        return
    funcs, data = parse(open(sys.argv[2], "rb").read())
    readable = demangle([n for n, _ in funcs])
    groups = {}
    for (_, body), name in zip(funcs, readable):
        groups.setdefault(part_of(name), []).append(body)
    d = data_parts(data)
    rows = [(label, b"".join(bodies), len(bodies)) for label, bodies in groups.items()]
    names = d["data: C++ type names (RTTI)"]
    rest = d["_all"]
    for m in [names]:
        pass
    rows.append(("data: C++ type names (RTTI)", names, 0))
    rows.append(("data: all segments", rest, 0))
    print(f"\nwhere {os.path.basename(sys.argv[2])}'s bytes go (functions by their names; type names are part of the data):")
    for label, blob, n in sorted(rows, key=lambda r: -len(r[1])):
        count = f"{n:6d} functions" if n else " " * 16
        print(f"  {label:36s} {count} {len(blob):9d} raw {br(blob):8d} compressed")
    if "--top" in sys.argv:
        biggest = sorted(((len(b), n) for (_, b), n in zip(funcs, readable)), reverse=True)[:60]
        for size, n in biggest:
            print(f"    {size:7d} {n[:150]}")


if __name__ == "__main__":
    main()
