#!/usr/bin/env python3
"""Similar-image search: the engine against findimagedupes, side by side on one generated set.

Makes BENCH_IMAGES (default 2000) JPEG photos of about 1600 x 1200 in a temporary folder, a
fifth of them near-duplicates of others (resized, recompressed, slightly cropped or
brightened), warms the page cache, then runs the engine with the histogram and with the hash
algorithm (default settings: similarity 55, feature-point re-check on at 50) and findimagedupes
(default threshold). For each it prints the images loaded per second, comparisons per second,
the total time, and recall and precision of the pairs it reports against the known pairs, then
the ratio of each engine run's time to findimagedupes'.

Then the RAW case: BENCH_RAWS (default 30) of those photos wrapped as the previews of camera RAW
files (DNGs with BENCH_RAW_SIZE of 16-bit Bayer data, default 6000x4000: 48 MB each; see
make_raw.py), scanned with the hash algorithm by this build and by each of BENCH_BASELINE's
builds in turn, BENCH_RUNS rounds (default 3), warm cache. For each build it prints the medians
of the time, of the bytes the process read and of its peak memory, and the groups it found.

Environment: BENCH_IMAGES, BENCH_SEED (default 1), BENCH_SIMILARITY (default 55),
BENCH_FEATURES (default 50), BENCH_TMP (parent of the temporary folder; default $TMPDIR or /tmp),
BENCH_CASES (default photos,raw), BENCH_RAWS, BENCH_RAW_SIZE, BENCH_RUNS, BENCH_BASELINE (other
builds' tessaro_similar_bench, separated by ":"; each built with this driver, see README.md).
"""
import itertools
import statistics
import os
import shutil
import subprocess
import sys
import tempfile
import time


def pairs_of_groups(groups):
    found = set()
    for group in groups:
        for a, b in itertools.combinations(sorted(set(group)), 2):
            found.add((a, b))
    return found


def score(groups, known):
    found = pairs_of_groups(groups)
    hits = len(found & known)
    recall = hits / len(known) if known else 1.0
    precision = hits / len(found) if found else 1.0
    return recall, precision, len(found)


def read_known(path):
    known = set()
    with open(path) as f:
        for line in f:
            a, b = line.rstrip("\n").split("\t")
            known.add(tuple(sorted((a, b))))
    return known


def run_engine(driver, images, algorithm, similarity, features, work, pattern="*.jpg"):
    out = os.path.join(work, f"engine-{algorithm}.txt")
    env = dict(os.environ)
    for var in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
        env[var] = os.path.join(work, "engine-home", var.lower())
    env["QT_QPA_PLATFORM"] = "offscreen"
    t0 = time.perf_counter()
    res = subprocess.run([driver, "run", images, str(algorithm), str(similarity), str(features),
                          "1", out, pattern], env=env, capture_output=True, text=True)
    wall = time.perf_counter() - t0
    if res.returncode != 0:
        sys.exit(f"engine failed ({res.returncode}): {res.stderr[-2000:]}")
    figures = dict(line.split(" ", 1) for line in res.stdout.splitlines() if " " in line)
    figures = {k: float(v) for k, v in figures.items()}
    with open(out) as f:
        groups = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    return figures, groups, wall


def run_findimagedupes(images, work):
    # One group per output line; the generated names hold no blanks.
    t0 = time.perf_counter()
    res = subprocess.run(["findimagedupes", "-q", "-R", images], capture_output=True, text=True,
                         cwd=work)
    wall = time.perf_counter() - t0
    if res.returncode != 0:
        sys.exit(f"findimagedupes failed ({res.returncode}): {res.stderr[-2000:]}")
    groups = [[os.path.abspath(p) for p in line.split()] for line in res.stdout.splitlines()
              if line.strip()]
    return groups, wall


def raw_case(driver, baselines, photos, similarity, features, work):
    count = int(os.environ.get("BENCH_RAWS", "30"))
    width, height = (int(v) for v in os.environ.get("BENCH_RAW_SIZE", "6000x4000").split("x"))
    runs = int(os.environ.get("BENCH_RUNS", "3"))
    raws = os.path.join(work, "raws")
    # Each near-duplicate beside its original ("dup_00000.jpg", "img_00000.jpg", ...).
    sources = sorted((os.path.join(photos, e) for e in os.listdir(photos) if e.endswith(".jpg")),
                     key=lambda p: (p.rsplit("_", 1)[-1], p))
    t0 = time.perf_counter()
    subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "make_raw.py"), raws,
                    str(width), str(height)] + sources[:count], check=True)
    size = sum(e.stat().st_size for e in os.scandir(raws))
    print(f"\nRAW case: {count} DNGs of {width} x {height}, {size / (1 << 20):.0f} MiB, made in "
          f"{time.perf_counter() - t0:.1f} s; {runs} rounds, warm cache", flush=True)
    subprocess.run(f"cat '{raws}'/*.dng > /dev/null", shell=True, check=True)

    builds = [("this build", driver)] + [(b, b) for b in baselines]
    results = {name: [] for name, _ in builds}
    for _ in range(runs):
        for name, program in builds:
            figures, groups, wall = run_engine(program, raws, 2, similarity, features, work,
                                               "*.dng")
            results[name].append((wall, figures["read_bytes"], figures["peak_kib"], len(groups)))
    print(f"{'build':44} {'time s':>7} {'read MB':>9} {'peak MB':>8} {'groups':>6}")
    for name, rows in results.items():
        med = [statistics.median(column) for column in zip(*rows)]
        print(f"{name[-44:]:44} {med[0]:7.2f} {med[1] / 1e6:9.1f} {med[2] / 1024:8.0f} "
              f"{int(med[3]):6d}")


def photos_case(driver, images, known, count, similarity, features, work):
    subprocess.run(f"cat '{images}'/*.jpg > /dev/null", shell=True, check=True)

    rows = []
    for algorithm, name in ((1, "engine histogram"), (2, "engine hash")):
        figures, groups, wall = run_engine(driver, images, algorithm, similarity, features,
                                           work)
        recall, precision, reported = score(groups, known)
        rows.append((name, wall, figures["images"] / figures["load_s"],
                     figures["comparisons"] / max(figures["compare_s"], 1e-9),
                     figures["load_s"], figures["compare_s"], figures["orb_s"], recall,
                     precision, reported))
        print(f"  {name}: {wall:.2f} s", flush=True)

    groups, wall = run_findimagedupes(images, work)
    recall, precision, reported = score(groups, known)
    n = count
    # findimagedupes does not time its phases: its rates are over the whole run.
    rows.append(("findimagedupes", wall, n / wall, n * (n - 1) / 2 / wall, None, None, None,
                 recall, precision, reported))
    print(f"  findimagedupes: {wall:.2f} s", flush=True)

    print()
    hdr = (f"{'tool':18} {'total s':>8} {'load img/s':>11} {'compare/s':>12} "
           f"{'load s':>7} {'cmp s':>7} {'orb s':>7} {'recall':>7} {'precision':>9} "
           f"{'pairs':>6}")
    print(hdr)
    print("-" * len(hdr))
    fmt = lambda v, shape: format(v, shape) if v is not None else "-".rjust(len(format(0, shape)))
    for name, total, load_rate, cmp_rate, load_s, cmp_s, orb_s, rec, prec, rep in rows:
        print(f"{name:18} {total:8.2f} {load_rate:11.1f} {cmp_rate:12.0f} "
              f"{fmt(load_s, '7.2f')} {fmt(cmp_s, '7.2f')} {fmt(orb_s, '7.2f')} "
              f"{rec:7.3f} {prec:9.3f} {rep:6d}")
    peer = rows[-1][1]
    print()
    for name, total, *_ in rows[:-1]:
        print(f"{name}: {total:.2f} s vs findimagedupes {peer:.2f} s = "
              f"{total / peer:.3f} of its time ({peer / total:.1f}x faster)")
    print(f"(threads: engine {os.cpu_count()} pool threads, findimagedupes single process)")

def main():
    driver = sys.argv[1]
    count = int(os.environ.get("BENCH_IMAGES", "2000"))
    seed = int(os.environ.get("BENCH_SEED", "1"))
    similarity = float(os.environ.get("BENCH_SIMILARITY", "55"))
    features = float(os.environ.get("BENCH_FEATURES", "50"))
    base = os.environ.get("BENCH_TMP") or tempfile.gettempdir()
    cases = os.environ.get("BENCH_CASES", "photos,raw").split(",")
    baselines = [b for b in os.environ.get("BENCH_BASELINE", "").split(":") if b]
    for program in baselines:
        if not os.access(program, os.X_OK):
            sys.exit(f"BENCH_BASELINE: {program} is no program")
    if "photos" in cases and not shutil.which("findimagedupes"):
        sys.exit("findimagedupes is missing: run scripts/install-deps.sh")
    if "raw" in cases:
        raws = int(os.environ.get("BENCH_RAWS", "30"))
        count = max(count, raws) if "photos" in cases else raws

    work = tempfile.mkdtemp(prefix="tessaro-bench-similar-", dir=base)
    try:
        images = os.path.join(work, "images")
        t0 = time.perf_counter()
        subprocess.run([driver, "generate", images, str(count), str(seed)], check=True)
        known = read_known(os.path.join(images, "pairs.txt"))
        size = sum(e.stat().st_size for e in os.scandir(images) if e.name.endswith(".jpg"))
        print(f"{count} photos ({len(known)} known near-duplicate pairs), "
              f"{size / (1 << 20):.0f} MiB, made in {time.perf_counter() - t0:.1f} s", flush=True)
        if "photos" in cases:
            photos_case(driver, images, known, count, similarity, features, work)
        if "raw" in cases:
            raw_case(driver, baselines, images, similarity, features, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
