#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target under tests/fuzz for a bounded time,
# each on its seeds (tests/fuzz/corpus/<target>/, never written to) and the inputs earlier runs
# found (build/fuzz/corpus/<target>/). An input that crashes a target, leaks or hangs is saved
# under build/fuzz/artifacts/ and the run fails. Usage: scripts/fuzz.sh [seconds per target]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
if [[ ! "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: expected a whole number of seconds per target, got '$seconds'" >&2
  exit 2
fi
"$root/scripts/build.sh" fuzz
cd "$root"
build=build/fuzz
mkdir -p "$build/artifacts"
failed=()
targets=0
for seeds in tests/fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  targets=$((targets + 1))
  found="$build/corpus/$target"
  log="$build/$target.log"
  mkdir -p "$found"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$build/artifacts/$target-")
  # The words of a target's input language, where it has a list of them.
  if [[ -f "tests/fuzz/$target.dict" ]]; then options+=(-dict="tests/fuzz/$target.dict"); fi
  # One input may take at most 10 s; the limits keep a run within what a CI machine has.
  if "$build/tests/fuzz/$target" "${options[@]}" "$found" "$seeds" >"$log" 2>&1; then
    verdict=ok
  else
    verdict=FAILED
    failed+=("$target")
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
  coverage="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 || true)"
  echo "fuzz $target: $verdict, ${runs:-?} inputs in ${seconds} s (${rate:-?}/s), ${coverage:-cov: ?}"
  if [[ "$verdict" != ok ]]; then
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|artifact_prefix|Test unit written)' "$log" | head -n 20 || true
    echo "  whole log: $log"
  fi
done
if ((${#failed[@]} > 0)); then
  echo "fuzz: failed: ${failed[*]}; the inputs are in $build/artifacts/" >&2
fi
echo "fuzz: $((targets - ${#failed[@]})) passed, ${#failed[@]} failed"
((${#failed[@]} == 0))
