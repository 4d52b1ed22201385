#!/usr/bin/env bash
# The first open of each named sheet beside its later open, in instructions (callgrind, which a
# busy machine does not change) and minor page faults (a run without valgrind): a line per sheet
# with both counts and the ratios, flagged over 1.1; with --bare, each later open beside the bare
# Qt table window of its cells. The callgrind dumps stay in the folder it
# names, for callgrind_annotate.
#   bench/first_open.sh [--pairs] [--all] [--bare] mmc...   BUILD=folder (default build); under callgrind
#     IDLE_MS and QUIET_MS (the least wait after the start and File / Open, and the quiet that ends
#     the read-ahead's, default 5000 and 10000), SETTLE_MS (the wait before each Return, 3000)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
program=$build/bin/bench_first_open
[ -n "${NO_BUILD:-}" ] || cmake --build "$build" --target bench_first_open >/dev/null

out=$(mktemp -d /tmp/first_open.XXXXXX)
"$program" "$@" >"$out/faults.txt"
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/callgrind.out" \
  "$program" --idle-ms="${IDLE_MS:-5000}" --quiet-ms="${QUIET_MS:-10000}" --settle-ms="${SETTLE_MS:-3000}" "$@" >"$out/callgrind.txt" 2>"$out/valgrind.log"

# "which/mmc instructions" from each dump's trigger and its total.
for dump in "$out"/callgrind.out.*; do
  awk '/^desc: Trigger: Client Request: / { name = $NF } /^(summary|totals):/ { total = $2 }
       END { if (name != "") print name, total }' "$dump"
done >"$out/instructions.txt"

awk '
  FNR == 1 { file++ }
  file == 1 && $2 == "faults" { split($1, p, "/"); faults[p[1], p[2]] = $3; seen[p[2]] = 1; order[++n] = p[2] }
  file == 2 { split($1, p, "/"); ir[p[1], p[2]] = $2 }
  END {
    printf "%-6s %14s %14s %6s %8s %8s %6s\n", "sheet", "first Ir", "later Ir", "ratio", "faults1", "faults2", "ratio"
    for (i = 1; i <= n; i++) {
      s = order[i]; if (done[s]++) continue
      r = ir["later", s] > 0 ? ir["first", s] / ir["later", s] : 0
      f = faults["later", s] > 0 ? faults["first", s] / faults["later", s] : 0
      printf "%-6s %14d %14d %6.3f %8d %8d %6.2f%s\n", s, ir["first", s], ir["later", s], r,
             faults["first", s], faults["later", s], f, (r > 1.1 ? "  over 1.1" : "")
    }
    for (i = 1; i <= n; i++) {
      s = order[i]; if (!ir["bare", s] || shown[s]++) continue
      if (!header++) printf "\n%-6s %14s %14s %6s\n", "sheet", "later Ir", "bare Ir", "ratio"
      printf "%-6s %14d %14d %6.3f\n", s, ir["later", s], ir["bare", s], ir["later", s] / ir["bare", s]
    }
  }' "$out/faults.txt" "$out/instructions.txt"
echo "dumps: $out"
