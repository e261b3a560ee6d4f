#!/usr/bin/env python3
"""Builds one benchmark tree of duplicate and unique files.

  make_tree.py a|b|c TARGET [--scale S] [--seed N]

a: 20,000 files of 4 KiB-1 MiB (log-uniform) in 2,000 folders; a quarter of the originals
   get one to three copies in other folders.
b: 200,000 files of 0-16 KiB in 2,000 folders; a fifth of them are copies of others.
c: 48 files of 64-256 MiB, half of them in identical pairs, plus pairs of equal size that
   differ in one byte near the middle (past the first and middle 4 KiB).

--scale multiplies the file counts of a and b and the file sizes of c, for quick runs.
Contents are random, so unique files are unique and copies are byte-identical.
"""
import argparse
import math
import os
import random
import shutil
import sys

KIB = 1024
MIB = 1024 * KIB
CHUNK = 4 * MIB


def folders(root, count):
    """count folders, two levels deep, so the walk sees nesting."""
    per_top = max(1, int(math.sqrt(count)))
    paths = []
    for i in range(count):
        p = os.path.join(root, f"top{i // per_top:03d}", f"dir{i:04d}")
        os.makedirs(p, exist_ok=True)
        paths.append(p)
    return paths


def write_random(path, size, rng):
    with open(path, "wb") as f:
        left = size
        while left > 0:
            n = min(left, CHUNK)
            f.write(rng.randbytes(n) if n < 64 * KIB else os.urandom(n))
            left -= n


def copy(src, dst):
    shutil.copyfile(src, dst)


def tree_a(root, scale, rng):
    total = max(40, int(20000 * scale))
    dirs = folders(root, max(4, int(2000 * scale)))
    made = 0
    i = 0
    lo, hi = math.log(4 * KIB), math.log(MIB)
    while made < total:
        size = int(math.exp(rng.uniform(lo, hi)))
        home = rng.randrange(len(dirs))
        src = os.path.join(dirs[home], f"f{i:06d}.bin")
        write_random(src, size, rng)
        made += 1
        if rng.random() < 0.25:
            for k in range(rng.randint(1, 3)):
                if made >= total:
                    break
                other = rng.randrange(len(dirs) - 1)
                other += other >= home
                copy(src, os.path.join(dirs[other], f"copy{i:06d}_{k}.bin"))
                made += 1
        i += 1
    return made


def tree_b(root, scale, rng):
    total = max(50, int(200000 * scale))
    dirs = folders(root, max(5, int(2000 * scale)))
    copies = total // 5
    originals = total - copies
    paths = []
    for i in range(originals):
        p = os.path.join(dirs[i % len(dirs)], f"f{i:06d}.dat")
        with open(p, "wb") as f:
            f.write(rng.randbytes(rng.randint(0, 16 * KIB)))
        paths.append(p)
    for j, src in enumerate(rng.sample(paths, copies)):
        copy(src, os.path.join(dirs[rng.randrange(len(dirs))], f"c{j:06d}.dat"))
    return total


def tree_c(root, scale, rng):
    lo, hi = max(MIB, int(64 * MIB * scale)), max(2 * MIB, int(256 * MIB * scale))
    os.makedirs(os.path.join(root, "big"), exist_ok=True)
    os.makedirs(os.path.join(root, "copies"), exist_ok=True)
    os.makedirs(os.path.join(root, "twins"), exist_ok=True)
    made = 0
    for i in range(12):  # 12 identical pairs
        src = os.path.join(root, "big", f"pair{i:02d}.img")
        write_random(src, rng.randint(lo, hi), rng)
        copy(src, os.path.join(root, "copies", f"pair{i:02d}.copy.img"))
        made += 2
    for i in range(24):  # unique
        write_random(os.path.join(root, "big", f"unique{i:02d}.img"), rng.randint(lo, hi), rng)
        made += 1
    for i in range(4):  # equal size, one byte apart near the middle
        size = rng.randint(lo, hi)
        a = os.path.join(root, "twins", f"twin{i:02d}a.img")
        b = os.path.join(root, "twins", f"twin{i:02d}b.img")
        write_random(a, size, rng)
        copy(a, b)
        with open(b, "r+b") as f:
            f.seek(size // 2 + 64 * KIB)
            byte = f.read(1)
            f.seek(size // 2 + 64 * KIB)
            f.write(bytes([byte[0] ^ 0xFF]))
        made += 2
    return made


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("tree", choices="abc")
    ap.add_argument("target")
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--seed", type=int, default=7)
    args = ap.parse_args()
    os.makedirs(args.target, exist_ok=True)
    rng = random.Random(args.seed)
    made = {"a": tree_a, "b": tree_b, "c": tree_c}[args.tree](args.target, args.scale, rng)
    print(made)


if __name__ == "__main__":
    sys.exit(main())
