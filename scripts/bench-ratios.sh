#!/usr/bin/env bash
# Runs every benchmark program of a build and prints one table of time ratios:
# the median real time of each <Work>_Kulisse<Variant>/<args> divided by that
# of each <Work>_Yardstick<Tool>/<args> of the same program. Names that find
# no partner are listed after the table. A ratio never fails the run; a
# benchmark program that fails does.
#   scripts/bench-ratios.sh [--repetitions N] [--bench-dir DIR] [-- benchmark options...]
# Defaults: 5 repetitions, the Release tree's build/rel/bench (configure it
# with -DCMAKE_BUILD_TYPE=Release and build it first). Options after -- go to
# every program, e.g. --benchmark_filter=Send or --benchmark_min_time=0.01.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
repetitions=5
bench_dir="$top/build/rel/bench"
extra=()
usage() { sed -n '2,10s/^# \{0,1\}//p' "$0" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --repetitions) [ $# -ge 2 ] || usage; repetitions="$2"; shift 2 ;;
    --bench-dir) [ $# -ge 2 ] || usage; bench_dir="$2"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) usage ;;
  esac
done
[[ "$repetitions" =~ ^[1-9][0-9]*$ ]] || usage

programs=()
for program in "$bench_dir"/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] && programs+=("$program")
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "bench-ratios: no benchmark programs in $bench_dir" >&2
  exit 1
fi

# With one repetition Google Benchmark reports the single run and no median.
options=(--benchmark_format=json "--benchmark_repetitions=$repetitions")
[ "$repetitions" -eq 1 ] || options+=(--benchmark_report_aggregates_only=true)

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
for program in "${programs[@]}"; do
  name=$(basename "$program")
  echo "--- $name" >&2
  if ! "$program" "${options[@]}" "${extra[@]}" >"$out/$name.json" 2>"$out/$name.err"; then
    cat "$out/$name.err" >&2
    echo "bench-ratios: $name failed" >&2
    failed=1
    rm -f "$out/$name.json"
  fi
done

python3 - "$out" <<'EOF'
import json
import os
import re
import sys

# Parts Google Benchmark appends to a benchmark's own name.
RUN_OPTION = re.compile(r"^(real_time|manual_time|process_time|(iterations|repeats):\d+|min_(warmup_)?time:[0-9.e+-]+s?)$")
AGGREGATE = re.compile(r"_(mean|median|stddev|cv)$")
TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def plain_name(entry):
    name = entry.get("run_name") or AGGREGATE.sub("", entry["name"])
    return "/".join(part for part in name.split("/") if not RUN_OPTION.match(part))


def split_pair(name):
    """(work, args, side) for a paired name, or None."""
    base, _, args = name.partition("/")
    for side in ("_Kulisse", "_Yardstick"):
        at = base.rfind(side)
        if at > 0:
            return base[:at], args, side[1:]
    return None


def medians(path):
    """Median real time in ns of each benchmark, in the program's order. A
    filter that matches nothing in a program leaves its output empty."""
    with open(path) as f:
        text = f.read()
    entries = json.loads(text)["benchmarks"] if text.strip() else []
    aggregated = any(e.get("run_type") == "aggregate" for e in entries)
    times, errors = {}, []
    for e in entries:
        name = plain_name(e)
        if e.get("error_occurred"):
            errors.append(name)
            continue
        if aggregated and e.get("aggregate_name") != "median":
            continue
        times.setdefault(name, e["real_time"] * TO_NS[e.get("time_unit", "ns")])
    return times, errors


def show_time(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


folder = sys.argv[1]
rows, unpaired, errored = [], [], []
for file in sorted(f for f in os.listdir(folder) if f.endswith(".json")):
    program = file[: -len(".json")]
    times, errors = medians(os.path.join(folder, file))
    errored += [f"{program}: {n}" for n in errors]
    groups = {}
    for name in times:
        pair = split_pair(name)
        if pair is None:
            unpaired.append(f"{program}: {name}")
            continue
        work, args, side = pair
        groups.setdefault((work, args), {"Kulisse": [], "Yardstick": []})[side].append(name)
    for (work, args), sides in groups.items():
        if not sides["Kulisse"] or not sides["Yardstick"]:
            unpaired += [f"{program}: {n}" for n in sides["Kulisse"] + sides["Yardstick"]]
            continue
        for ours in sides["Kulisse"]:
            for theirs in sides["Yardstick"]:
                rows.append((program, ours, theirs, times[ours], times[theirs]))

header = ("program", "kulisse", "yardstick", "kulisse", "yardstick", "ratio")
table = [header] + [(p, o, t, show_time(a), show_time(b), f"{a / b:.2f}") for p, o, t, a, b in rows]
widths = [max(len(r[i]) for r in table) for i in range(len(header))]
for r in table:
    print("  ".join(c.rjust(w) if i >= 3 else c.ljust(w) for i, (c, w) in enumerate(zip(r, widths))).rstrip())
if not rows:
    print("(no pairs)")
if unpaired:
    print("\nnot paired:")
    print("\n".join(f"  {n}" for n in unpaired))
if errored:
    print("\nskipped with an error:")
    print("\n".join(f"  {n}" for n in errored))
EOF
exit "$failed"
