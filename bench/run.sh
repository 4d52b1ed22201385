#!/usr/bin/env bash
# Builds and runs the sheet, start-up and print benchmarks, then prints one table: for each sheet the
# rows of its grid and records of its table, the layout and fill, the raw read of the table,
# their ratio and the window's open (medians, ms; the CPU time beside, which a busy machine
# inflates less), the targets it misses; then the start-up and the print of MMC 102.
#   bench/run.sh [build folder]        REPETITIONS=n (default 3)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
repetitions=${REPETITIONS:-3}

cmake --build "$build" --target bench_sheets bench_startup bench_print -j4 >/dev/null

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
export QT_QPA_PLATFORM=offscreen
for bench in bench_sheets bench_startup bench_print; do
  "$build/bin/$bench" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$results/$bench.json"
done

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

medians "$results/bench_sheets.json" | awk '
  { split($1, part, "/"); mmc = part[2]; kind = part[1]; seen[mmc] = 1
    ms[kind, mmc] = $2; rows[kind, mmc] = $3; cpu[kind, mmc] = $4 }
  END {
    printf "%-5s %9s %8s %15s %6s %8s %7s %10s %6s  %s\n", "MMC", "grid rows", "records", "layout+fill ms", "(cpu)", "raw ms", "ratio", "window ms", "(cpu)", "misses"
    n = 0
    for (mmc in seen) list[++n] = mmc + 0
    for (i = 2; i <= n; i++) for (j = i; j > 1 && list[j - 1] > list[j]; j--) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
    for (i = 1; i <= n; i++) {
      mmc = list[i]; fill = ms["LayoutAndFill", mmc]; raw = ms["RawRead", mmc]; window = ms["WindowOpen", mmc]
      ratio = raw > 0 ? fill / raw : 0
      misses = ""
      if (fill >= 20) misses = misses " fill>20ms"
      if (ratio >= 10) misses = misses " ratio>10"
      if (window >= 50) misses = misses " window>50ms"
      printf "%-5d %9d %8d %15.2f %6.2f %8.3f %7.1f %10.2f %6.2f %s\n", mmc, rows["LayoutAndFill", mmc], rows["RawRead", mmc], fill, cpu["LayoutAndFill", mmc], raw, ratio, window, cpu["WindowOpen", mmc], misses
    }
  }'

echo
medians "$results/bench_startup.json" | awk '
  { name = $1; sub(/\/manual_time$/, "", name); ms[name] = $2; cpu[name] = $4 }
  END {
    line = "%-46s %7.1f ms  %-18s target %d ms\n"
    printf line, "start-up to main window, in this process", ms["StartToMainWindow"], "(cpu " cpu["StartToMainWindow"] ")", 300
    printf line, "start-up to main window, from a new process", ms["ProcessStartToMainWindow"], "", 300
    printf line, "File / Open of the fixture file to the tree", ms["FileOpenToTree"], "(cpu " cpu["FileOpenToTree"] ")", 100
  }'

medians "$results/bench_print.json" | awk '
  $1 ~ /^GridCopyToPdf\// {
    mmc = $1; sub(/^GridCopyToPdf\//, "", mmc)
    printf "%-46s %7.1f ms  %-18s target %d ms\n", "MMC " mmc " on 640 ports, grid copy to PDF", $2, "(cpu " $4 ")", 1000
  }
  $1 ~ /^SheetToPdf\// {
    mmc = $1; sub(/^SheetToPdf\//, "", mmc); sub(/_.*/, "", mmc)
    printf "%-46s %7.1f ms  %-18s target %d ms\n", "MMC " mmc " full sheet, grid copy to PDF", $2, "(cpu " $4 ")", 1000
  }'
