#!/usr/bin/env bash
# Runs every libFuzzer target of a KULISSE_FUZZ build side by side within one
# shared wall-clock budget. Targets run in rounds of as many as there are
# cores; the budget is split between the rounds. Fails when a target finds a
# crash; its input is kept under <build>/fuzz/artifacts/.
#   scripts/fuzz.sh <build dir> [budget seconds, default 300]
set -euo pipefail
build="$1"
budget="${2:-300}"
list="$build/fuzz/targets.txt"
mapfile -t targets < <(grep -v '^\s*$' "$list" || true)
count=${#targets[@]}
if [ "$count" -eq 0 ]; then
  echo "fuzz: no targets"
  exit 0
fi
slots=$(nproc)
rounds=$(( (count + slots - 1) / slots ))
seconds=$(( budget / rounds ))
[ "$seconds" -ge 10 ] || seconds=10
work="$build/fuzz/work"
artifacts="$build/fuzz/artifacts"
rm -rf "$work"
mkdir -p "$work" "$artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"

failed=0
for ((start = 0; start < count; start += slots)); do
  pids=()
  names=()
  for ((i = start; i < start + slots && i < count; ++i)); do
    IFS='|' read -r name binary corpus extra <<<"${targets[$i]}"
    mkdir -p "$work/$name"
    seeds=()
    [ -d "$corpus" ] && seeds+=("$corpus")
    IFS=':' read -r -a folders <<<"${extra:-}"
    for folder in "${folders[@]}"; do
      [ -d "$folder" ] && seeds+=("$folder")
    done
    "$binary" "$work/$name" "${seeds[@]}" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
      >"$work/$name.log" 2>&1 &
    pids+=($!)
    names+=("$name")
  done
  for j in "${!pids[@]}"; do
    if wait "${pids[$j]}"; then
      runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/${names[$j]}.log" | grep -o '[0-9]*$' || echo "?")
      echo "fuzz ${names[$j]}: ok, ${runs} runs in ${seconds} s"
    else
      echo "fuzz ${names[$j]}: FAILED"
      tail -n 40 "$work/${names[$j]}.log"
      failed=1
    fi
  done
done
exit "$failed"
