#!/usr/bin/env bash
# Runs the herd workload in the peer engine (Godot 3 headless with Bullet, the scene in
# shared/peers/godot) and in ours (herd-bench), back to back and alternating, and compares them.
#
#   bench/peer-compare.sh [ROUNDS] [Ns]      e.g. bench/peer-compare.sh 3 1000 10000
#
# ROUNDS is 3 by default; the animal counts N default to 0 100 1000 10000 100000. From
# OURS_ALONE_FROM (100000) up only ours runs: the peer would take minutes per run. Every run
# prints its line; then one line per N with both medians of mean_ms and the ratio peer / ours.
# The script fails when the two sides count beam enters of different orders (so the work was
# not the same), or when a run fails. WARMUP and FRAMES pass through to both sides; PEER_DIR
# names the peer's folder when it is not found beside the repository.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ROUNDS=${1:-3}
shift || true
NS=("$@")
[[ ${#NS[@]} -gt 0 ]] || NS=(0 100 1000 10000 100000)
OURS_ALONE_FROM=${OURS_ALONE_FROM:-100000}
WARMUP=${WARMUP:-120}
FRAMES=${FRAMES:-600}
[[ "$ROUNDS" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [ROUNDS] [Ns]: ROUNDS must be a positive number" >&2; exit 2; }
for n in "${NS[@]}"; do
  [[ "$n" =~ ^[0-9]+$ ]] || { echo "usage: $0 [ROUNDS] [Ns]: '$n' is not an animal count" >&2; exit 2; }
done

find_peer() {
  if [[ -n "${PEER_DIR:-}" ]]; then echo "$PEER_DIR"; return; fi
  # Beside the repository; a worktree finds it beside the main checkout.
  local common
  common="$(git -C "$root" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)"
  for candidate in "$root/../shared/peers/godot" "${common:+$common/../../shared/peers/godot}"; do
    if [[ -n "$candidate" && -x "$candidate/run.sh" ]]; then (cd "$candidate" && pwd); return; fi
  done
  echo "the peer's folder (shared/peers/godot) is not beside the repository; set PEER_DIR" >&2
  exit 1
}
PEER="$(find_peer)/run.sh"

if ! command -v godot3-server >/dev/null || [[ ! -x /usr/bin/time ]]; then
  echo "installing the peer engine: godot3-server and time" >&2
  sudo=()
  [[ "$(id -u)" -eq 0 ]] || sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y godot3-server time >/dev/null
fi

"$root/scripts/build.sh" release
OURS="$root/build/release/bench/herd-bench"

results="$(mktemp -t peer-compare.XXXXXX)"
trap 'rm -f "$results"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

run() {  # side N
  local line
  if [[ "$1" == peer ]]; then
    line="$(WARMUP="$WARMUP" FRAMES="$FRAMES" "$PEER" "$2")"
  else
    line="$("$OURS" "$2" warmup="$WARMUP" frames="$FRAMES")"
  fi
  printf '%-4s %s\n' "$1" "$line"
  printf '%s %s\n' "$1" "$line" >>"$results"
}

for ((round = 1; round <= ROUNDS; ++round)); do
  for n in "${NS[@]}"; do
    if ((n >= OURS_ALONE_FROM)); then
      run ours "$n"
    elif ((round % 2 == 1)); then
      run peer "$n"
      run ours "$n"
    else
      run ours "$n"
      run peer "$n"
    fi
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# The median of a field over the runs of one side at one N.
median() {  # side N field
  awk -v side="$1" -v n="N=$2" -v key="$3=" '
    $1 == side && $2 == n { for (i = 3; i <= NF; ++i) if (index($i, key) == 1) print substr($i, length(key) + 1) }' \
    "$results" | sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print ""; else if (NR % 2) print v[(NR + 1) / 2];
                                                     else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

status=0
for n in "${NS[@]}"; do
  ours_mean="$(median ours "$n" mean_ms)"
  ours_rss="$(median ours "$n" peak_rss_mb)"
  ours_enters="$(median ours "$n" enter_events)"
  if ((n >= OURS_ALONE_FROM)); then
    echo "N=$n ours_mean_ms=$ours_mean ours_peak_rss_mb=$ours_rss ours_enters=$ours_enters (ours alone)"
    continue
  fi
  peer_mean="$(median peer "$n" mean_ms)"
  peer_rss="$(median peer "$n" peak_rss_mb)"
  peer_enters="$(median peer "$n" enter_events)"
  ratio="$(awk -v p="$peer_mean" -v o="$ours_mean" 'BEGIN { if (o > 0) printf "%.1f", p / o; else print "inf" }')"
  echo "N=$n peer_mean_ms=$peer_mean ours_mean_ms=$ours_mean peer/ours=$ratio" \
       "peer_peak_rss_mb=$peer_rss ours_peak_rss_mb=$ours_rss peer_enters=$peer_enters ours_enters=$ours_enters"
  # Of the same order: within a factor of two, with some slack for the few enters of a small herd.
  if ! awk -v a="$peer_enters" -v b="$ours_enters" 'BEGIN {
         hi = a > b ? a : b; lo = a > b ? b : a; exit !(hi <= 2 * lo + 10) }'; then
    echo "N=$n: the beam's enters differ too much (peer $peer_enters, ours $ours_enters): not the same work" >&2
    status=1
  fi
done
exit $status
