#!/usr/bin/env python3
"""Local duplicate scan: the engine against the duplicate finders people use today.

For each tree (a, b, c; see make_tree.py) it builds the tree in a temporary folder (tree r is a
real one, /usr/share, taken as it is), warms the page cache, and runs side by side, three rounds
each, alternating: the engine through its controller with
the full-content method and with the sampled method (similar images off), the peers jdupes -r,
rmlint, fdupes -r and rdfind, and a bare reference finder of our own (reference_dupes.cpp: a
parallel walk, size groups, a 4 KiB prefix hash, a full hash of what is left). It prints the
median wall time and peak memory of each, the engine's scan alone (startScan to onAllComplate,
process start-up left out), the process start-up itself (the engine scanning an empty folder),
the ratios and the targets. The engine's full-content groups must equal jdupes' groups exactly,
or the run fails.

On the many small files of tree b and on the real tree, where the time per file decides, the
engine's whole process must take no longer than the reference's (PER_FILE_TARGET): a lock or a
time-zone look-up per file shows there first.

Environment: BENCH_SCALE (default 1) shrinks the made trees for quick runs, BENCH_TREES (default
"abcr") picks trees, BENCH_REAL_TREE the real tree (default /usr/share), BENCH_RUNS (default 3)
the rounds, BENCH_TMP the parent of the temporary folder (default $TMPDIR or /tmp),
BENCH_PEERS the peers to run ("none", or names separated by commas; default all; without
jdupes the groups are not checked), BENCH_BASELINE another build's tessaro_scan_bench to time
beside this one ("baseline full", full content), e.g. the previous release.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PEERS = ["jdupes", "rmlint", "fdupes", "rdfind"]
# The engine's scan alone against the reference's whole run, and the start-up of an empty scan.
SCAN_ALONE_TARGET = 1.30
STARTUP_TARGET_S = 0.10
# The engine's whole process against the reference's on the trees where the time per file
# decides (many small files, a real tree).
PER_FILE_TARGET = 1.00
PER_FILE_TREES = "br"
# Bytes each tree needs at scale 1, with head room, checked before it is made.
TREE_BYTES = {"a": 5 << 30, "b": 3 << 30, "c": 11 << 30}
REAL_TREE = "r"


def run_timed(cmd, cwd, env=None, stdout=None):
    """Wall seconds, peak resident KiB and, for the engine, the scan's own seconds (start-up
    of the process left out; None for the peers), or raise on failure."""
    tfile = os.path.join(cwd, "time.out")
    full = ["/usr/bin/time", "-f", "%M", "-o", tfile] + cmd
    out = open(stdout, "wb") if stdout else subprocess.DEVNULL
    t0 = time.perf_counter()
    rc = subprocess.run(full, cwd=cwd, env=env, stdout=out, stderr=subprocess.PIPE)
    wall = time.perf_counter() - t0
    if stdout:
        out.close()
    if rc.returncode != 0:
        raise RuntimeError(f"{cmd[0]} failed ({rc.returncode}): {rc.stderr.decode()[-2000:]}")
    with open(tfile) as f:
        peak = int(f.read().split()[-1])
    scan = re.search(rb"scan seconds: ([0-9.]+)", rc.stderr)
    return wall, peak, float(scan.group(1)) if scan else None


def warm(root):
    """Reads every file once so every tool starts from the same warm cache. A real tree may
    hold files no one may read; they are left as they are."""
    subprocess.run(["sh", "-c", 'find "$1" -type f -print0 | xargs -0 -r cat > /dev/null',
                    "warm", root], stderr=subprocess.DEVNULL, check=False)


def read_groups(path):
    """Groups as printed by jdupes and by the engine driver: blank-line separated blocks."""
    groups, cur = set(), []
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        for line in f:
            line = line.rstrip("\n")
            if line:
                cur.append(line)
            elif cur:
                groups.add(frozenset(cur))
                cur = []
    if cur:
        groups.add(frozenset(cur))
    return groups


def tools(driver, root, work, reference, peers=PEERS, baseline=None):
    engine_env = dict(os.environ)
    for var in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
        engine_env[var] = os.path.join(work, "engine-home", var.lower())
    engine_env["QT_QPA_PLATFORM"] = "offscreen"
    table = {
        "engine full": (
            [driver, "--method", "2", "--out", os.path.join(work, "engine-full.txt"), root],
            engine_env, None),
        "engine sampled": (
            [driver, "--method", "0", "--out", os.path.join(work, "engine-sampled.txt"), root],
            engine_env, None),
        "reference": ([reference, root], None, os.path.join(work, "reference.txt")),
        "jdupes": (["jdupes", "-r", "-q", root], None, os.path.join(work, "jdupes.txt")),
        "rmlint": (["rmlint", "-T", "df", "-o", "fdupes:" + os.path.join(work, "rmlint.txt"),
                    root], None, None),
        "fdupes": (["fdupes", "-r", "-q", root], None, os.path.join(work, "fdupes.txt")),
        "rdfind": (["rdfind", "-outputname", os.path.join(work, "rdfind.txt"), root], None,
                   None),
    }
    if baseline:
        table["baseline full"] = (
            [baseline, "--method", "2", "--out", os.path.join(work, "baseline-full.txt"), root],
            engine_env, None)
    return {name: tool for name, tool in table.items() if name not in PEERS or name in peers}


def check_same_as_jdupes(work, tree):
    ours = read_groups(os.path.join(work, "engine-full.txt"))
    theirs = read_groups(os.path.join(work, "jdupes.txt"))
    if read_groups(os.path.join(work, "reference.txt")) != theirs:
        print(f"tree {tree}: note: the reference finder's groups differ from jdupes'",
              file=sys.stderr)
    if ours == theirs:
        print(f"tree {tree}: full-content groups equal jdupes' groups ({len(ours)} groups)")
        return True
    print(f"\n!!! tree {tree}: FULL-CONTENT GROUPS DIFFER FROM JDUPES !!!", file=sys.stderr)
    print(f"    engine {len(ours)} groups, jdupes {len(theirs)} groups", file=sys.stderr)
    for label, extra in (("only engine", ours - theirs), ("only jdupes", theirs - ours)):
        for g in sorted(extra, key=lambda g: sorted(g))[:5]:
            print(f"    {label}: {sorted(g)}", file=sys.stderr)
    return False


def median(values):
    return statistics.median(values)


def bench_tree(tree, driver, reference, base, scale, runs, peers, baseline, real_root):
    work = tempfile.mkdtemp(prefix=f"tessaro-bench-{tree}-", dir=base)
    try:
        if tree == REAL_TREE:
            root = real_root
            entries = list(walk(root))
            files = len(entries)
            print(f"tree {tree}: {root} as it is, {files} files, "
                  f"{sum(e.stat(follow_symlinks=False).st_size for e in entries) / (1 << 20):.0f}"
                  f" MiB", flush=True)
        else:
            need = int(TREE_BYTES[tree] * max(scale, 0.01))
            free = shutil.disk_usage(base).free
            if free < need:
                sys.exit(f"tree {tree}: needs about {need >> 20} MiB free under {base}, "
                         f"{free >> 20} MiB left")
            root = os.path.join(work, "tree")
            t0 = time.perf_counter()
            files = int(subprocess.run(
                [sys.executable, os.path.join(HERE, "make_tree.py"), tree, root, "--scale",
                 str(scale)], check=True, capture_output=True, text=True).stdout)
            print(f"tree {tree}: {files} files, "
                  f"{sum(e.stat().st_size for e in walk(root)) / (1 << 20):.0f} MiB, "
                  f"made in {time.perf_counter() - t0:.1f} s", flush=True)
        warm(root)
        table = tools(driver, root, work, reference, peers, baseline)
        samples = {name: [] for name in table}
        for r in range(runs):
            for name, (cmd, env, out) in table.items():
                samples[name].append(run_timed(cmd, work, env, out))
            print(f"  round {r + 1}: " + ", ".join(
                f"{n} {samples[n][-1][0]:.2f}s" for n in table), flush=True)
        ok = check_same_as_jdupes(work, tree) if "jdupes" in table else True
        result = {n: (median(s[0] for s in v), median(s[1] for s in v),
                      median(s[2] for s in v) if v[0][2] is not None else None)
                  for n, v in samples.items()}
        return files, result, ok
    finally:
        shutil.rmtree(work, ignore_errors=True)


def walk(root):
    stack = [root]
    while stack:
        try:
            with os.scandir(stack.pop()) as it:
                for e in it:
                    if e.is_dir(follow_symlinks=False):
                        stack.append(e.path)
                    elif e.is_file(follow_symlinks=False):
                        yield e
        except OSError:
            continue


def idle_run(driver, base, runs):
    """The engine scanning an empty folder: its start-up (median wall seconds) and its idle
    size (median peak KiB)."""
    work = tempfile.mkdtemp(prefix="tessaro-bench-idle-", dir=base)
    try:
        empty = os.path.join(work, "empty")
        os.makedirs(empty)
        cmd, env, _ = tools(driver, empty, work, "")["engine full"]
        samples = [run_timed(cmd, work, env) for _ in range(max(runs, 3))]
        return median(s[0] for s in samples), median(s[1] for s in samples)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def report(all_results, idle_s, idle_kib):
    print()
    print(f"engine start-up (empty folder, whole process): {idle_s:.3f} s "
          f"(target <= {STARTUP_TARGET_S:.2f}) {'met' if idle_s <= STARTUP_TARGET_S else 'MISSED'}, "
          f"idle size {idle_kib / 1024:.1f} MiB")
    hdr = f"{'tree':4} {'tool':15} {'wall s':>8} {'scan s':>7} {'peak MiB':>9} " \
          f"{'/fastest':>9} {'/reference':>11} {'mem/fastest':>12}"
    print(hdr)
    print("-" * len(hdr))
    verdicts = []
    for tree, (files, res) in all_results.items():
        ran = [p for p in PEERS if p in res]
        fastest = min(ran, key=lambda p: res[p][0]) if ran else "reference"
        fw, fm, _ = res[fastest]
        rw = res["reference"][0]
        for name, (wall, peak, own) in res.items():
            mark = " *" if name == fastest and ran else ""
            own_text = f"{own:7.2f}" if own is not None else f"{'':7}"
            print(f"{tree:4} {name:15} {wall:8.2f} {own_text} {peak / 1024:9.1f} "
                  f"{wall / fw:9.2f} {wall / rw:11.2f} {peak / fm:12.2f}{mark}")
        full, _, full_own = res["engine full"]
        if ran:
            verdicts.append(
                f"tree {tree}: whole process, full content {full:.2f}s vs fastest peer {fastest} "
                f"{fw:.2f}s = {full / fw:.2f} (target <= 0.50) "
                f"{'met' if full <= 0.5 * fw else 'MISSED'}")
        if tree in PER_FILE_TREES:
            verdicts.append(
                f"tree {tree}: whole process, full content {full:.3f}s vs the reference's "
                f"{rw:.3f}s = {full / rw:.2f} (target <= {PER_FILE_TARGET:.2f}) "
                f"{'met' if full <= PER_FILE_TARGET * rw else 'MISSED'}")
        if "baseline full" in res:
            bw = res["baseline full"][0]
            verdicts.append(
                f"tree {tree}: baseline build, whole process {bw:.3f}s = {bw / rw:.2f} x the "
                f"reference; this build {full / rw:.2f} x, {full / bw:.2f} x the baseline")
        verdicts.append(
            f"tree {tree}: scan alone, full content {full_own:.2f}s vs the reference's whole "
            f"run {rw:.2f}s = {full_own / rw:.2f} (target <= {SCAN_ALONE_TARGET:.2f}) "
            f"{'met' if full_own <= SCAN_ALONE_TARGET * rw else 'MISSED'}")
        own = res["engine sampled"][2]
        verdicts.append(f"tree {tree}: sampled method, scan alone {own:.2f}s, whole process "
                        f"{res['engine sampled'][0]:.2f}s")
        if tree == "b":
            per_file = (res["engine full"][1] - idle_kib) * 1024 / max(files, 1)
            verdicts.append(
                f"tree b: peak above idle {per_file:.0f} bytes per scanned file "
                f"(target <= 1024) {'met' if per_file <= 1024 else 'MISSED'}")
    print("(* = fastest peer; the reference is ours, not a peer)\n")
    for v in verdicts:
        print(v)


def main():
    driver = os.environ.get("BENCH_SCAN_DRIVER") or sys.argv[1]
    reference = os.environ.get("BENCH_SCAN_REFERENCE") or sys.argv[2]
    scale = float(os.environ.get("BENCH_SCALE", "1"))
    trees = os.environ.get("BENCH_TREES", "abcr")
    runs = int(os.environ.get("BENCH_RUNS", "3"))
    base = os.environ.get("BENCH_TMP") or tempfile.gettempdir()
    real_root = os.environ.get("BENCH_REAL_TREE", "/usr/share")
    baseline = os.environ.get("BENCH_BASELINE") or None
    wanted = os.environ.get("BENCH_PEERS", "all")
    peers = PEERS if wanted == "all" else [p for p in wanted.split(",") if p in PEERS]
    if baseline and not os.access(baseline, os.X_OK):
        sys.exit(f"BENCH_BASELINE: {baseline} is no program")
    for tool in peers + ["/usr/bin/time"]:
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: run scripts/install-deps.sh")
    for tree in trees:
        if tree not in TREE_BYTES and tree != REAL_TREE:
            sys.exit(f"unknown tree {tree} (have: {''.join(TREE_BYTES)}{REAL_TREE})")
    print(f"scan benchmark: trees {trees}, scale {scale}, {runs} rounds, under {base}")
    idle_s, idle_kib = idle_run(driver, base, runs)
    all_results, all_ok = {}, True
    for tree in trees:
        files, res, ok = bench_tree(tree, driver, reference, base, scale, runs, peers,
                                    baseline, real_root)
        all_results[tree] = (files, res)
        all_ok &= ok
    report(all_results, idle_s, idle_kib)
    if not all_ok:
        print("\nFAILED: the full-content method and jdupes disagree (see above)",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
