#!/usr/bin/env python3
"""Similar-image search: the engine against findimagedupes, side by side on one generated set.

Makes BENCH_IMAGES (default 2000) JPEG photos of about 1600 x 1200 in a temporary folder, a
fifth of them near-duplicates of others (resized, recompressed, slightly cropped or
brightened), warms the page cache, then runs the engine with the histogram and with the hash
algorithm (default settings: similarity 55, feature-point re-check on at 50) and findimagedupes
(default threshold). For each it prints the images loaded per second, comparisons per second,
the total time, and recall and precision of the pairs it reports against the known pairs, then
the ratio of each engine run's time to findimagedupes'.

Then the RAW case, once for each preview size of BENCH_RAW_PREVIEWS (default
1620x1080,4000x3000,6000x4000: a preview of a camera's display size, and two of a sensor's full
size): BENCH_RAWS (default 30) photos of that size, each near-duplicate beside its original,
wrapped as the previews of camera RAW files (DNGs with BENCH_RAW_SIZE of 16-bit Bayer data,
default 6000x4000: 48 MB each; see make_raw.py), scanned with the hash algorithm by this build and
by each of BENCH_BASELINE's builds in turn, BENCH_RUNS rounds (default 3), warm cache. For each
build it prints the medians of the time, of the bytes the process read and of its peak memory,
the groups it found, and a baseline's time over this build's (the median of the rounds' ratios).
Then each baseline's scores of the known pairs beside this build's: the largest difference of
their hash distances (0 or 1 keeps a pair's score, one step at most) and of their histogram
scores (at most 0.005). With BENCH_PIN (CPU numbers, "0" or "0,1"), every scan runs on those.

Then the large-preview RAW case: BENCH_BIGRAWS (default 6) photos of BENCH_BIGRAW_SIZE (default
8256x5504, as 45 Mpx cameras embed them) wrapped as the previews of DNGs of that sensor size, and
the HEIF case: BENCH_HEIFS (default 6) photos of BENCH_HEIF_SIZE (default 4032x3024) written as
HEIF files without a thumbnail and, separately, with a 320-pixel one. These run on a stand-in
for a share that answers every file call after BENCH_SHARE_MS (default 200; 0 reads the local
disk), by this build and each of BENCH_BASELINE's, as the RAW case does.

Environment: BENCH_IMAGES, BENCH_SEED (default 1), BENCH_SIMILARITY (default 55),
BENCH_FEATURES (default 50), BENCH_TMP (parent of the temporary folder; default $TMPDIR or /tmp),
BENCH_CASES (default photos,raw; also bigraw, heif), BENCH_RAWS, BENCH_RAW_PREVIEWS,
BENCH_RAW_SIZE, BENCH_BIGRAWS, BENCH_BIGRAW_SIZE, BENCH_HEIFS, BENCH_HEIF_SIZE, BENCH_SHARE_MS,
BENCH_RUNS, BENCH_PIN, BENCH_BASELINE (other builds' tessaro_similar_bench, separated by ":"; each
built with this driver, see README.md).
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


def pinned():
    """What runs in a scan's process before it starts: its CPUs bound to BENCH_PIN's."""
    cpus = {int(c) for c in os.environ.get("BENCH_PIN", "").split(",") if c.strip()}
    return (lambda: os.sched_setaffinity(0, cpus)) if cpus else None


def engine_env(work):
    env = dict(os.environ)
    for var in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
        env[var] = os.path.join(work, "engine-home", var.lower())
    env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def run_engine(driver, images, algorithm, similarity, features, work, pattern="*.jpg",
               delay_ms=0):
    out = os.path.join(work, f"engine-{algorithm}.txt")
    env = engine_env(work)
    t0 = time.perf_counter()
    args = [driver, "run", images, str(algorithm), str(similarity), str(features), "1", out,
            pattern] + ([str(delay_ms)] if delay_ms else [])
    res = subprocess.run(args, env=env, capture_output=True, text=True, preexec_fn=pinned())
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


def raw_case(driver, baselines, similarity, features, work, seed):
    count = int(os.environ.get("BENCH_RAWS", "30"))
    previews = os.environ.get("BENCH_RAW_PREVIEWS", "1620x1080,4000x3000,6000x4000").split(",")
    width, height = (int(v) for v in os.environ.get("BENCH_RAW_SIZE", "6000x4000").split("x"))
    runs = int(os.environ.get("BENCH_RUNS", "3"))
    for preview in previews:
        t0 = time.perf_counter()
        photos = os.path.join(work, f"photos-{preview}")
        # Two and a half times as many photos as RAW files: the first of them, each
        # near-duplicate beside its original, are pairs ("dup_00000", "img_00000", ...).
        subprocess.run([driver, "generate", photos, str(count * 5 // 2), str(seed), preview],
                       check=True)
        sources = sorted((os.path.join(photos, e) for e in os.listdir(photos)
                          if e.endswith(".jpg")), key=lambda p: (p.rsplit("_", 1)[-1], p))
        raws = os.path.join(work, f"raws-{preview}")
        subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "make_raw.py"),
                        raws, str(width), str(height)] + sources[:count], check=True)
        dng = lambda jpg: os.path.join(raws, os.path.basename(jpg)[:-4] + ".dng")
        pairs = [tuple(dng(p) for p in pair)
                 for pair in sorted(read_known(os.path.join(photos, "pairs.txt")))
                 if all(os.path.exists(dng(p)) for p in pair)]
        shutil.rmtree(photos)
        size = sum(e.stat().st_size for e in os.scandir(raws))
        print(f"\nRAW case: {count} DNGs of {width} x {height} with previews of {preview} "
              f"({len(pairs)} known pairs), {size / (1 << 20):.0f} MiB, made in "
              f"{time.perf_counter() - t0:.1f} s; {runs} rounds, warm cache", flush=True)
        subprocess.run(f"cat '{raws}'/*.dng > /dev/null", shell=True, check=True)
        compare_builds(driver, baselines, raws, "*.dng", similarity, features, work, runs)
        compare_scores(driver, baselines, pairs, work)
        shutil.rmtree(raws)


def pair_scores(program, pairs_path, work):
    """The hash distance and histogram score of each pair, as `program` reads the pictures."""
    res = subprocess.run([program, "scores", pairs_path], env=engine_env(work),
                         capture_output=True, text=True)
    if res.returncode != 0:
        sys.exit(f"scores failed ({res.returncode}): {res.stderr[-2000:]}")
    rows = [line.split("\t") for line in res.stdout.splitlines() if line.startswith("pair\t")]
    return {(a, b): (int(distance), float(histogram)) for _, a, b, distance, histogram in rows}


def compare_scores(driver, baselines, pairs, work):
    """Each baseline's scores of the pairs beside this build's: the largest differences."""
    if not pairs:
        return
    pairs_path = os.path.join(work, "raw-pairs.txt")
    with open(pairs_path, "w") as f:
        f.writelines(f"{a}\t{b}\n" for a, b in pairs)
    ours = pair_scores(driver, pairs_path, work)
    distances = [d for d, _ in ours.values()]
    print(f"scores of the {len(ours)} pairs: hash distances {min(distances)} to "
          f"{max(distances)}, histograms {min(h for _, h in ours.values()):.4f} to "
          f"{max(h for _, h in ours.values()):.4f}")
    for baseline in baselines:
        theirs = pair_scores(baseline, pairs_path, work)
        if theirs.keys() != ours.keys():
            print(f"{baseline[-44:]:44} scored other pairs ({len(theirs)})")
            continue
        hash_step = max(abs(ours[p][0] - theirs[p][0]) for p in ours)
        histogram = max(abs(ours[p][1] - theirs[p][1]) for p in ours)
        equal = sum(ours[p][0] == theirs[p][0] for p in ours)
        verdict = "kept" if hash_step <= 1 and histogram <= 0.005 else "CHANGED"
        print(f"{baseline[-44:]:44} hash equal in {equal} of {len(ours)}, at most {hash_step} "
              f"apart; histograms at most {histogram:.4f} apart: {verdict}", flush=True)


def compare_builds(driver, baselines, folder, pattern, similarity, features, work, runs,
                   delay_ms=0):
    """The hash scan of the folder by this build and each baseline in turn, `runs` rounds;
    prints the medians of the time, the bytes read and the peak memory, and the groups."""
    builds = [("this build", driver)] + [(b, b) for b in baselines]
    results = {name: [] for name, _ in builds}
    for _ in range(runs):
        for name, program in builds:
            figures, groups, wall = run_engine(program, folder, 2, similarity, features, work,
                                               pattern, delay_ms)
            results[name].append((wall, figures["read_bytes"], figures["peak_kib"], len(groups)))
    print(f"{'build':44} {'time s':>7} {'read MB':>9} {'peak MB':>8} {'groups':>6} "
          f"{'÷ this':>7}")
    ours = [row[0] for row in results["this build"]]
    for name, rows in results.items():
        med = [statistics.median(column) for column in zip(*rows)]
        ratio = statistics.median(row[0] / t for row, t in zip(rows, ours))
        print(f"{name[-44:]:44} {med[0]:7.2f} {med[1] / 1e6:9.1f} {med[2] / 1024:8.0f} "
              f"{int(med[3]):6d} {ratio:7.2f}", flush=True)


def large_photos(driver, work, name, count_var, size_var, default_size, seed):
    """`count` generated photos of the size asked for, each near-duplicate beside its original."""
    count = int(os.environ.get(count_var, "6"))
    size = os.environ.get(size_var, default_size)
    folder = os.path.join(work, name)
    subprocess.run([driver, "generate", folder, str(count), str(seed), size], check=True)
    photos = sorted((os.path.join(folder, e) for e in os.listdir(folder) if e.endswith(".jpg")),
                    key=lambda p: (p.rsplit("_", 1)[-1], p))
    return photos, size


def on_share(driver, baselines, folder, pattern, similarity, features, work):
    """compare_builds over the folder as a share that answers after BENCH_SHARE_MS."""
    runs = int(os.environ.get("BENCH_RUNS", "3"))
    delay = int(os.environ.get("BENCH_SHARE_MS", "200"))
    print(f"share answering after {delay} ms, {runs} rounds, warm cache", flush=True)
    subprocess.run(f"cat '{folder}'/{pattern} > /dev/null", shell=True, check=True)
    compare_builds(driver, baselines, folder, pattern, similarity, features, work, runs, delay)


def bigraw_case(driver, baselines, similarity, features, work, seed):
    t0 = time.perf_counter()
    photos, size = large_photos(driver, work, "bigphotos", "BENCH_BIGRAWS", "BENCH_BIGRAW_SIZE",
                                "8256x5504", seed)
    width, height = size.split("x")
    raws = os.path.join(work, "bigraws")
    subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "make_raw.py"), raws,
                    width, height] + photos, check=True)
    total = sum(e.stat().st_size for e in os.scandir(raws))
    preview = sum(os.path.getsize(p) for p in photos) / len(photos)
    print(f"\nLarge-preview RAW case: {len(photos)} DNGs of {size} with previews of {size} "
          f"({preview / 1e6:.1f} MB each), {total / (1 << 20):.0f} MiB, made in "
          f"{time.perf_counter() - t0:.1f} s")
    on_share(driver, baselines, raws, "*.dng", similarity, features, work)


def heif_case(driver, baselines, similarity, features, work, seed):
    t0 = time.perf_counter()
    photos, size = large_photos(driver, work, "heifphotos", "BENCH_HEIFS", "BENCH_HEIF_SIZE",
                                "4032x3024", seed)
    heifs = os.path.join(work, "heifs")
    subprocess.run([driver, "heif", heifs] + photos, check=True)
    print(f"\nHEIF case: {len(photos)} photos of {size} as HEIF, made in "
          f"{time.perf_counter() - t0:.1f} s")
    for kind, label in (("plain", "without a thumbnail"), ("thumb", "with a 320-pixel thumbnail")):
        folder = os.path.join(heifs, kind)
        total = sum(e.stat().st_size for e in os.scandir(folder))
        print(f"{label}: {total / 1e6:.1f} MB ({total / len(photos) / 1e6:.2f} MB a file); ",
              end="")
        on_share(driver, baselines, folder, "*.heic", similarity, features, work)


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

    work = tempfile.mkdtemp(prefix="tessaro-bench-similar-", dir=base)
    try:
        images = os.path.join(work, "images")
        if "photos" in cases:
            t0 = time.perf_counter()
            subprocess.run([driver, "generate", images, str(count), str(seed)], check=True)
            known = read_known(os.path.join(images, "pairs.txt"))
            size = sum(e.stat().st_size for e in os.scandir(images) if e.name.endswith(".jpg"))
            print(f"{count} photos ({len(known)} known near-duplicate pairs), "
                  f"{size / (1 << 20):.0f} MiB, made in {time.perf_counter() - t0:.1f} s",
                  flush=True)
        if "photos" in cases:
            photos_case(driver, images, known, count, similarity, features, work)
        if "raw" in cases:
            raw_case(driver, baselines, similarity, features, work, seed)
        if "bigraw" in cases:
            bigraw_case(driver, baselines, similarity, features, work, seed)
        if "heif" in cases:
            heif_case(driver, baselines, similarity, features, work, seed)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
