#!/usr/bin/env bash
# Side by side on one core: the whole analyses at n = 8000 (BM_*Analysis/8000)
# and survreg's fit of the same file inside R (bench/survreg_fit.R --time), in
# processor time, with the ratio of the medians. The file is
# scripts/output-snapshot.sh's BIG8000.DAT.
# usage: bench/analysis_vs_survreg.sh [BUILD_DIR] [CPU]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cpu=${2:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The generator of scripts/output-snapshot.sh, gen 8000 11.
awk -v n=8000 -v seed=11 'BEGIN {
  s = seed
  for (i = 1; i <= n; i++) {
    s = (s * 1103515245 + 12345) % 2147483648
    u = (s + 0.5) / 2147483648
    x = 50 + 400 * (-log(1 - u)) ^ (1 / 2.3)
    if (i % 5 == 0) x = -x
    printf "%.2f\n", x
  }
}' >"$work/BIG8000.DAT"

taskset -c "$cpu" "$build/velmora_bench" \
  --benchmark_filter='^BM_(Weibull|Normal|Lognormal)Analysis/8000$' \
  --benchmark_repetitions=11 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null >"$work/ours.csv"

for pair in Weibull:weibull Lognormal:lognormal Normal:gaussian; do
  name=${pair%%:*} dist=${pair##*:}
  r=$(taskset -c "$cpu" Rscript "$here/bench/survreg_fit.R" "$work/BIG8000.DAT" "$dist" --time)
  echo "survreg $dist: ${r//$'\n'/; }"
  # The CSV's cpu_time is in us.
  ours=$(awk -F, -v key="\"BM_${name}Analysis/8000_median\"" '$1 == key { print $4 / 1000 }' \
         "$work/ours.csv")
  theirs=$(awk '$1 == "median" && $2 == "fit" { print $3 }' <<<"$r")
  awk -v n="$name" -v a="$ours" -v r="$theirs" \
    'BEGIN { printf "%-9s analysis %.3f ms  survreg %.3f ms  ratio %.1fx\n", n, a, r, r / a }'
done
