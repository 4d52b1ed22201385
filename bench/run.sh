#!/usr/bin/env bash
# Builds and runs the sheet, start-up and print benchmarks, then prints one table: a row for
# each sheet and variant ("409 view3") with the rows of its grid, the layout and fill on its
# first open after File / Open and again (warm), the raw read of the statements that first open
# runs, the ratio of the first open to it, and the window's first open (medians, ms; the CPU
# time beside, which a busy machine inflates less), and the targets it misses; then the growth
# of a few large sheets' first open from 80 to 640 ports; then the start-up
# beside a bare Qt window, every print benchmark and the bulk transfers against the simulator
# in its own process, each with its target; then what the technician waits for on the screen
# (bench_display: the sheet windows from the tree, the first after start-up, File / Open and the
# program's start, each from the key to the last drawing on the X display, min / median / max and
# the CPU time of the timed span; each sheet window beside a bare Qt table window of the same cells
# and the ratio, the start from exec beside a bare main window), the resident memory before File /
# Open, after its read-ahead and with ten sheets open, and the first open of every sheet of the tree
# after File / Open beside its later opens; every figure over its goal is flagged. Without a display it starts its own Xvfb at 1600x1000 (and
# installs it when missing); where none can run, bench_display runs offscreen and says so.
# A span that cannot be timed, and a benchmark a program did not reach because it ended, is told
# under the tables as not timed, with its reason; the run goes on to its tables. As the run goes,
# each benchmark's end is told on stderr (its name, how long it took, how far its program is).
#
# By default the sheets' benchmarks (bench_sheets' rows, bench_display's sheet windows and first
# and later opens) take a sample of the sheets, `default_sheets` below; --all takes every sheet.
#   bench/run.sh [--all] [build folder]   REPETITIONS=n (default 3), SHEETS=regex (the sheets
#                                      to run, over bench_sheets' names such as 409/view3 and
#                                      bench_display's SheetWindow/<mmc>; instead of the sample),
#                                      MIN_TIME=seconds each
#                                      repetition measures at least (default 0.05: a first
#                                      open's files are made afresh outside the measured time,
#                                      which a longer minimum multiplies), CORV_BENCH_SHEETS="mmc ..."
#                                      (the first and later opens of those sheets only)
set -euo pipefail

all=0
if [ "${1:-}" = --all ]; then
  all=1
  shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
repetitions=${REPETITIONS:-3}
min_time=${MIN_TIME:-0.05}

# The sample of the default run: in each range the sheets whose first open was slowest in a full
# run, the four timed after start-up (100 409 712 724), and a page, view or key variant of each
# kind; with them, every benchmark that is not of one sheet. Names as bench_sheets gives them.
default_sheets="100 108 109 125 210 212 222 303 309 401 409 409/view5 414 416 432 502 603 606 615 705 709/page0
  712 716/page1 722/48keys 724/page0 724/page11 747 749 806 841 845 853 4251 7511"
# What a run takes on 8 cores (minutes): the default beside a load average of 17 to 43 (measured
# 9 to 19), every sheet on a quiet machine (42, bench_display 23 of them).
expected_default_loaded=19
expected_all_quiet=42

sheet_kinds='(FirstOpen|LayoutAndFill|RawRead|WindowOpen)'
if [ -n "${SHEETS:-}" ]; then
  sheets_filter=$SHEETS
  display_filter=$SHEETS
  mmcs=""
elif [ "$all" = 1 ]; then
  sheets_filter=.
  display_filter=.
  mmcs=""
else
  names=$(echo $default_sheets | tr ' ' '|')
  mmcs=$(for name in $default_sheets; do echo "${name%%/*}"; done | sort -un | tr '\n' ' ')
  sheets_filter="^(${sheet_kinds}/(${names})(/manual_time)?|Growth/.*)$"
  display_filter="^(SheetWindow/($(echo $mmcs | tr ' ' '|'))/|[^S]|S[^h])"
fi
if [ -n "$mmcs" ] && [ -z "${CORV_BENCH_SHEETS:-}" ]; then
  export CORV_BENCH_SHEETS=$mmcs
fi

cmake --build "$build" --target bench_sheets bench_startup bench_print bench_bulk bench_display -j2 >/dev/null
# Every sheet and variant of bench_sheets, for what the sample leaves out.
sheet_count_all=$(QT_QPA_PLATFORM=offscreen "$build/bin/bench_sheets" --benchmark_list_tests --benchmark_filter='^FirstOpen/' 2>/dev/null |
                  grep -c '^FirstOpen/' || true)

results=$(mktemp -d)
# Qt's run-time folder, where the session has none (root, a plain shell): one of our own.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$results/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
xvfb=""
trap 'rm -rf "$results"; [ -z "$xvfb" ] || kill "$xvfb"' EXIT

# A display of our own at the program's screen size, on the first free number from 90.
startXvfb() {
  if ! command -v Xvfb >/dev/null; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq xvfb >/dev/null 2>&1 || return 1
  fi
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && { export DISPLAY=":$n"; return 0; }
    sleep 0.1
  done
  return 1
}
if [ -z "${DISPLAY:-}" ] && ! startXvfb; then
  echo "bench/run.sh: no X display and no Xvfb: bench_display runs offscreen, on the program's paint events" >&2
fi
screen=${DISPLAY:-offscreen}

run_started=$SECONDS
elapsed() { printf '%d:%02d' $(((SECONDS - run_started) / 60)) $(((SECONDS - run_started) % 60)); }
if [ -n "${SHEETS:-}" ]; then
  echo "bench/run.sh: the sheets SHEETS chooses ($SHEETS)" >&2
elif [ "$all" = 1 ]; then
  echo "bench/run.sh: every sheet; about $expected_all_quiet min on a quiet machine with 8 cores, over an hour beside a load" >&2
else
  echo "bench/run.sh: the default sample of $(echo $default_sheets | wc -w) of $sheet_count_all sheets (--all: every sheet);" \
       "up to $expected_default_loaded min on 8 cores beside a load average of 35" >&2
fi

# Runs one benchmark program into $results/NAME.json: its benchmarks listed first (their count for
# its progress lines, and what it did not reach if it ends early), its end noted in NAME.end.
runBench() {
  local bench=$1; shift
  "$build/bin/$bench" --benchmark_list_tests "$@" 2>/dev/null | grep -v '^QStandardPaths' >"$results/$bench.list" || true
  echo "$bench: $(wc -l <"$results/$bench.list") benchmarks, from $(elapsed) into the run" >&2
  local status=0
  CORV_BENCH_COUNT=$(wc -l <"$results/$bench.list") "$build/bin/$bench" --benchmark_format=json "$@" >"$results/$bench.json" ||
    status=$?
  [ "$status" -eq 0 ] || echo "$status" >"$results/$bench.end"
}

runBench bench_display --benchmark_repetitions="$repetitions" --benchmark_filter="$display_filter"

export QT_QPA_PLATFORM=offscreen
for bench in bench_sheets bench_startup bench_print; do
  filter=.
  [ "$bench" = bench_sheets ] && filter=$sheets_filter
  runBench "$bench" --benchmark_repetitions="$repetitions" --benchmark_filter="$filter" --benchmark_min_time="$min_time"
done
# One run each: a run is hundreds of mandated pauses, its own repetition.
runBench bench_bulk
echo "bench/run.sh: the benchmarks ended $(elapsed) into the run" >&2

# The medians as lines "run_name real_time_ms rows cpu_time_ms".
medians() {
  awk '
    /"run_name":/       { name = $2; gsub(/[",]/, "", name) }
    /"aggregate_name":/ { aggregate = $2; gsub(/[",]/, "", aggregate) }
    /"real_time":/      { time = $2 + 0 }
    /"cpu_time":/       { cpu = $2 + 0 }
    /"time_unit":/      { unit = $2; gsub(/[",]/, "", unit) }
    /"rows":/           { rows = $2 + 0 }
    /^ *}/ {
      if (aggregate == "median") {
        scale = unit == "us" ? 0.001 : unit == "ns" ? 0.000001 : unit == "s" ? 1000 : 1
        printf "%s %.3f %d %.3f\n", name, time * scale, rows, cpu * scale
      }
      name = ""; aggregate = ""; rows = 0
    }' "$1"
}

# A row per sheet and variant: the name after the kind, its slashes as spaces.
medians "$results/bench_sheets.json" | awk '
  $1 ~ /^Growth\// { next }
  { kind = $1; sub(/\/.*/, "", kind); sheet = $1; sub(/^[^\/]*\//, "", sheet); sub(/\/manual_time$/, "", sheet)
    gsub(/\//, " ", sheet); seen[sheet] = 1
    ms[kind, sheet] = $2; rows[kind, sheet] = $3; cpu[kind, sheet] = $4 }
  function has(kind, sheet) { return (kind SUBSEP sheet) in ms }
  function shown(kind, sheet) { return has(kind, sheet) ? sprintf("%.2f", ms[kind, sheet]) : "-" }
  END {
    printf "%-22s %6s %10s %6s %8s %8s %6s %10s %6s  %s\n", "sheet", "rows", "first ms", "(cpu)", "warm ms", "raw ms", "ratio", "window ms", "(cpu)", "misses"
    n = 0
    for (sheet in seen) list[++n] = sheet
    for (i = 2; i <= n; i++) for (j = i; j > 1 && (list[j - 1] + 0 > list[j] + 0 || (list[j - 1] + 0 == list[j] + 0 && list[j - 1] > list[j])); j--) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
    for (i = 1; i <= n; i++) {
      sheet = list[i]; first = ms["FirstOpen", sheet]; raw = ms["RawRead", sheet]
      ratio = raw > 0 ? first / raw : 0
      misses = ""
      if (has("FirstOpen", sheet) && first >= 20) misses = misses " first>20ms"
      if (raw > 0 && ratio >= 10) misses = misses " ratio>10"
      if (has("WindowOpen", sheet) && ms["WindowOpen", sheet] >= 50) misses = misses " window>50ms"
      printf "%-22s %6d %10s %6s %8s %8s %6s %10s %6s %s\n", sheet, rows["FirstOpen", sheet], shown("FirstOpen", sheet),
             has("FirstOpen", sheet) ? sprintf("%.2f", cpu["FirstOpen", sheet]) : "-", shown("LayoutAndFill", sheet),
             shown("RawRead", sheet), (raw > 0 ? sprintf("%.1f", ratio) : "-"), shown("WindowOpen", sheet),
             has("WindowOpen", sheet) ? sprintf("%.2f", cpu["WindowOpen", sheet]) : "-", misses
    }
  }'

# Growth: the first open at 80, 320 and 640 ports, and the time per 100 grid rows at each; the
# growth is linear while that stays level (a fixed part makes it fall). Flagged when the time
# per row at 640 ports is more than 1.5 times that at 320.
echo
medians "$results/bench_sheets.json" | awk '
  $1 ~ /^Growth\// { split($1, part, "/"); sheet = part[2]; ports = part[3]; seen[sheet] = 1; ms[sheet, ports] = $2; rows[sheet, ports] = $3 }
  function perRows(sheet, ports) { return rows[sheet, ports] > 0 ? 100 * ms[sheet, ports] / rows[sheet, ports] : 0 }
  END {
    n = 0
    for (sheet in seen) list[++n] = sheet
    if (n == 0) exit
    printf "%-8s %18s %24s %24s  %s\n", "growth", "rows 80/320/640", "first ms 80/320/640", "ms per 100 rows", "misses"
    for (i = 2; i <= n; i++) for (j = i; j > 1 && list[j - 1] + 0 > list[j] + 0; j--) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
    for (i = 1; i <= n; i++) {
      s = list[i]
      printf "%-8s %6d %5d %5d %8.2f %7.2f %7.2f %8.2f %7.2f %7.2f %s\n", s, rows[s, 80], rows[s, 320], rows[s, 640],
             ms[s, 80], ms[s, 320], ms[s, 640], perRows(s, 80), perRows(s, 320), perRows(s, 640),
             (perRows(s, 640) > 1.5 * perRows(s, 320) ? " faster than the rows" : "")
    }
  }'

echo
medians "$results/bench_startup.json" | awk '
  { name = $1; sub(/\/manual_time$/, "", name); ms[name] = $2; cpu[name] = $4 }
  function line(text, time, note, target, missed) {
    printf "%-46s %7.1f ms  %-22s %s%s\n", text, time, note, target, missed ? "  MISSED" : ""
  }
  END {
    bare = ms["BareProcessToMainWindow"]; process = ms["ProcessStartToMainWindow"]
    line("start-up to main window, in this process", ms["StartToMainWindow"], "(cpu " cpu["StartToMainWindow"] ")", "target 300 ms", ms["StartToMainWindow"] >= 300)
    line("start-up to main window, from a new process", process, "", "target 300 ms", process >= 300)
    line("bare Qt main window, from a new process", bare, "", "", 0)
    line("  the program beyond the bare window", process - bare, "", "target 150 ms", process - bare >= 150)
    line("File / Open of the fixture file to the tree", ms["FileOpenToTree"], "(cpu " cpu["FileOpenToTree"] ")", "target 100 ms", ms["FileOpenToTree"] >= 100)
  }'

medians "$results/bench_print.json" | awk '
  { name = $1; sub(/_.*/, "", name); printf "%-46s %7.1f ms  %-22s target 1000 ms%s\n", name " to PDF", $2, "(cpu " $4 ")", ($2 >= 1000 ? "  MISSED" : "") }'

# The bulk transfers, from the menu command to the end box: the whole, the run alone, the pauses
# the run must make, and the overhead of the whole beyond them.
awk '
  /"name":/         { name = $2; gsub(/[",]/, "", name); sub(/\/iterations.*/, "", name) }
  /"real_time":/    { time = $2 + 0 }
  /"run_ms":/       { run = $2 + 0 }
  /"pauses_ms":/    { pauses = $2 + 0 }
  /"overhead_pct":/ { overhead = $2 + 0 }
  /"error_occurred": true/ { name = "" }   # told under the tables
  /^ *}/ {
    if (name != "") {
      printf "%-46s %7.0f ms  run %6.0f ms, pauses %6.0f ms, overhead %5.1f %%  target 5 %%%s\n", "bulk " name, time, run, pauses, overhead,
             (overhead >= 5) ? "  MISSED" : ""
    }
    name = ""
  }' "$results/bench_bulk.json"

# On the screen: min / median / max of each span from the key to the last drawing, the median CPU
# time of the timed span beside, and the target the median misses.
echo
awk -v screen="$screen" '
  /"run_name":/       { name = $2; gsub(/[",]/, "", name); sub(/\/manual_time$/, "", name); sub(/\/iterations:1$/, "", name) }
  /"aggregate_name":/ { aggregate = $2; gsub(/[",]/, "", aggregate) }
  /"real_time":/      { time = $2 + 0 }
  /"cpu_ms":/         { cpu = $2 + 0 }
  /"bare_ms":/        { bareMs = $2 + 0 }
  /"time_unit":/      { unit = $2; gsub(/[",]/, "", unit) }
  /^ *}/ {
    if (aggregate != "") {
      scale = unit == "us" ? 0.001 : unit == "ns" ? 0.000001 : unit == "s" ? 1000 : 1
      if (!(name in seen)) { order[++n] = name; seen[name] = 1 }
      ms[name, aggregate] = time * scale; if (aggregate == "median") { cpuMs[name] = cpu; bareTable[name] = bareMs }
    }
    aggregate = ""; bareMs = 0
  }
  function target(name) {
    if (name ~ /^SheetWindow\//) return 40
    if (name ~ /^LaterSheetWindow\//) return 60
    if (name ~ /^FirstSheetWindow\//) return 100
    if (name ~ /^FileOpen\//) return 50
    return 0
  }
  END {
    printf "on the screen (%s)                       min     median        max      (cpu)  target     bare table  ratio\n", screen
    for (i = 1; i <= n; i++) {
      name = order[i]; limit = target(name); median = ms[name, "median"]
      if (name ~ /^(Memory|FirstAndLaterOpens)\//) continue
      missed = limit && median >= limit
      reference = ""
      if (bareTable[name] > 0) {
        ratio = median / bareTable[name]
        reference = sprintf("%10.1f  %5.2f", bareTable[name], ratio)
        missed = missed || ratio > 1.5
      }
      printf "%-36s %9.1f %10.1f %10.1f %10.1f  %-9s %s%s\n", name, ms[name, "min"], median, ms[name, "max"], cpuMs[name],
             limit ? "< " limit " ms" : "", reference, missed ? "  MISSED" : ""
    }
    bare = ms["BareMainWindow", "median"]; program = ms["StartToMainWindow", "median"]
    if (bare > 0 && program > 0)
      printf "%-36s %21.1f x the bare window       < 2.0 x%s\n", "  the program start from exec", program / bare,
             (program >= 2 * bare ? "  MISSED" : "")
    print "  (sheet windows: within 1.5 x the bare Qt table window of the same cells; the start: from exec to the"
    print "   last drawing of the main window, OK typed on the start window at its first drawing)"
  }' "$results/bench_display.json"

# Resident memory of a program started afresh: before File / Open of the 640-port file, after its
# read-ahead, and with ten sheets open (medians); the read-ahead within 1.2 x of before.
awk '
  /"run_name":/       { name = $2; gsub(/[",]/, "", name) }
  /"aggregate_name":/ { aggregate = $2; gsub(/[",]/, "", aggregate) }
  /"rss_before_mb":/      { before = $2 + 0 }
  /"rss_read_ahead_mb":/  { after = $2 + 0 }
  /"rss_sheets_open_mb":/ { sheets = $2 + 0 }
  /^ *}/ {
    if (name ~ /^Memory\// && aggregate == "median" && before > 0)
      printf "resident memory: %.1f MB before File / Open, %.1f MB after its read-ahead (%.2f x, < 1.2 x%s), %.1f MB with ten sheets open\n",
             before, after, after / before, (after >= 1.2 * before ? "  MISSED" : ""), sheets
    aggregate = ""
  }' "$results/bench_display.json"

# Every sheet of the tree opened once after File / Open and then once more, the whole cycle run
# several times (each sheet's medians over the cycles): the first open beside the later ones, and
# the minor page faults of each; a sheet is flagged when its first open is over 1.1 x by both wall
# and CPU. Beside it, the share of random splits of its opens that flag it too (chance), and under
# the table how many sheets the machine's spread alone would flag (their sum).
echo
awk '
  /"run_name":/       { name = $2; gsub(/[",]/, "", name) }
  /"(first|later|first_cpu|later_cpu|first_faults|later_faults|chance)\/[^"]*":/ {
    if (name ~ /^FirstAndLaterOpens\//) {   # run once: its counters are already medians
      key = $1; gsub(/[":]/, "", key); kind = key; sub(/\/.*/, "", kind); sheet = key; sub(/^[^\/]*\//, "", sheet)
      value[kind, sheet] = $2 + 0
      if (!(sheet in seen)) { seen[sheet] = 1; order[++n] = sheet }
    }
  }
  function ratio(a, b) { return b > 0 ? a / b : 0 }
  function sortValues(v, count,   i, j, t) {
    for (i = 2; i <= count; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
  }
  END {
    if (n == 0) exit
    printf "%-12s %10s %10s %6s %10s %10s %6s %8s %8s %7s\n", "first open", "first ms", "later ms", "ratio", "first cpu", "later cpu",
           "ratio", "faults", "later", "chance"
    over = 0
    for (i = 1; i <= n; i++) {
      s = order[i]
      wall = ratio(value["first", s], value["later", s]); cpu = ratio(value["first_cpu", s], value["later_cpu", s])
      walls[i] = wall; cpus[i] = cpu
      missed = wall > 1.1 && cpu > 1.1
      over += missed; either += wall > 1.1 || cpu > 1.1; byChance += value["chance", s]
      printf "%-12s %10.1f %10.1f %6.2f %10.1f %10.1f %6.2f %8d %8d %7.2f%s\n", s, value["first", s], value["later", s], wall,
             value["first_cpu", s], value["later_cpu", s], cpu, value["first_faults", s], value["later_faults", s],
             value["chance", s], missed ? "  MISSED" : ""
    }
    sortValues(walls, n); sortValues(cpus, n)
    printf "first / later, median of %d sheets: wall %.2f, cpu %.2f; %d sheets over 1.1 x by both (%d by either),\n", n,
           walls[int((n + 1) / 2)], cpus[int((n + 1) / 2)], over, either
    printf "  %.1f of them expected from the spread alone (random splits of each sheet'"'"'s opens)\n", byChance
  }' "$results/bench_display.json"

# What was not timed: each benchmark with repetitions that failed (how many of how many, and the
# first reason), then each benchmark a program did not reach because it ended before it.
echo
for bench in bench_display bench_sheets bench_startup bench_print bench_bulk; do
  [ -f "$results/$bench.json" ] || continue
  awk -v bench="$bench" '
    /"run_name":/       { name = $2; gsub(/[",]/, "", name); sub(/\/iterations:1/, "", name); sub(/\/manual_time$/, "", name) }
    /"run_type":/       { type = $2; gsub(/[",]/, "", type) }
    /"error_message":/  { told = $0; sub(/^[^:]*: *"/, "", told); sub(/",?$/, "", told) }
    /"label": "not timed: / { part = $0; sub(/^[^:]*: *"not timed: /, "", part); sub(/",?$/, "", part) }
    /^ *}/ {
      if (name != "" && type == "iteration") {
        if (!(name in runs)) order[++n] = name
        runs[name]++
        if (told != "") { failed[name]++; if (!(name in reason)) reason[name] = told }
        if (part != "") within[name] = part
      }
      name = ""; type = ""; told = ""; part = ""
    }
    END {
      for (i = 1; i <= n; i++) {
        if (failed[order[i]])
          printf "not timed  %-44s %d of %d (%s): %s\n", order[i], failed[order[i]], runs[order[i]], bench, reason[order[i]]
        if (order[i] in within)
          printf "not timed  %-44s spans within it (%s): %s\n", order[i], bench, within[order[i]]
      }
    }' "$results/$bench.json"
  if [ -f "$results/$bench.end" ]; then
    status=$(cat "$results/$bench.end")
    how="exit code $status"
    [ "$status" -gt 128 ] && how="signal $((status - 128)) ($(kill -l $((status - 128)) 2>/dev/null || echo '?'))"
    missing=$(grep -o '"run_name": "[^"]*"' "$results/$bench.json" | sed 's/.*: "//; s/"$//' | sort -u |
              comm -23 <(sort -u "$results/$bench.list") - || true)
    echo "not timed  $bench ended with $how; it did not reach $(echo "$missing" | grep -c . || true) of its benchmarks:"
    echo "$missing" | grep . | sed 's,/iterations:1,,; s,/manual_time$,,; s/^/             /' || true
  fi
done

if [ -n "${SHEETS:-}" ]; then
  echo "the run took $(elapsed); the sheets SHEETS chose ($SHEETS)"
elif [ "$all" = 1 ]; then
  echo "the run took $(elapsed), every sheet"
else
  echo "the run took $(elapsed); it left out the sheet benchmarks (bench_sheets' rows, sheet windows, first and later"
  echo "opens) of all but $(echo $default_sheets | wc -w) of $sheet_count_all sheets: bench/run.sh --all runs every sheet"
fi
