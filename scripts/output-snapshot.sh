#!/usr/bin/env bash
# Runs a fixed set of headless passes over the bundled samples and two generated
# large samples, and keeps everything each pass writes (screen logs, graph PNGs,
# plot files, kept copies, screen saves, printed pages) in OUT/<case>/.
# Two snapshots of two builds are compared with:
#   diff -r --exclude='*.svg' --exclude='*.pdf' OLD NEW
#
# usage: scripts/output-snapshot.sh OUT [VELMORA_BINARY]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: output-snapshot.sh OUT [VELMORA_BINARY]}
bin=${2:-$here/build/velmora}
[ -x "$bin" ] || { echo "no program at $bin" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

# Deterministic large samples: Weibull-like lifetimes, every fifth unit suspended.
gen() {  # gen COUNT SEED
  awk -v n="$1" -v seed="$2" 'BEGIN {
    s = seed
    for (i = 1; i <= n; i++) {
      s = (s * 1103515245 + 12345) % 2147483648
      u = (s + 0.5) / 2147483648
      x = 50 + 400 * (-log(1 - u)) ^ (1 / 2.3)
      if (i % 5 == 0) x = -x
      printf "%.2f\n", x
    }
  }'
}

# Samples in name order: BEARINGS 1, BIG1000 2, BIG8000 3, CENSORED 4, FIVE 5,
# MIXED 6, PRERANK 7, STRENGTH 8.
prepare() {
  local dir=$1
  mkdir -p "$dir"
  cp "$here"/samples/*.DAT "$dir"/
  gen 1000 7 >"$dir/BIG1000.DAT"
  gen 8000 11 >"$dir/BIG8000.DAT"
}

# run NAME KEYS [ARGS...]: one headless session in a fresh folder.
run() {
  local name=$1 keys=$2
  shift 2
  local dir="$out/$name"
  rm -rf "$dir"
  prepare "$dir"
  printf '%s\n' "$keys" >"$dir/.keys"
  (cd "$dir" && "$bin" --headless --keys=.keys --screen-log=screen.log "$@" </dev/null >stdout.txt 2>stderr.txt;
   echo "exit $?" >>stdout.txt) || true
  rm -f "$dir"/*.DAT "$dir/.keys"
}

splash="<Enter> <Enter>"
graphs="<A-W> <A-T> <A-B> <PrtSc> H PROB.PLT <F2> B PROBSHOT <F2> <Esc> <A-W> <A-T> <A-B> H CDF.PLT <F2> <Esc>"

# pass MENU DIST LOCATION [CONF PCT]: a plain pass with every graph key.
for spec in \
  "1 W 0" "1 W 10" "1 L 0" "1 L 10" "1 N -" \
  "4 W 0" "4 L 0" "4 N -" "5 W 0" "5 L 0" "5 N -" "6 W 1" "6 L 1" "6 N -" \
  "108 W 100" "108 L 0" "108 N -" \
  "102 W 0" "102 L 0" "102 N -" "103 W 0" "103 L 0" "103 N -" "103 W 40"; do
  read -r menu dist loc <<<"$spec"
  case $menu in 1|4|5|6) form="<F2>" ;; *) form="" ;; esac
  [ "$loc" = - ] && answer="" || answer="$loc <Enter>"
  run "pass_${menu}_${dist}_${loc}" \
    "$splash $menu <Enter> $dist <Tab> 90 <Tab> 10 <F2> $form $answer <Enter> $graphs 0 <Enter>"
done

# Option variants on BEARINGS: defaults, extra suspended units, right-censor value and
# percentile, confidence 50 (no bands), AutoPrint T and G.
run opt_defaults "$splash 1 <Enter> <F2> <F2> 0 <Enter> <Enter> $graphs 0 <Enter>"
run opt_extra "$splash 1 <Enter> W <Tab> 95 <Tab> 01 <Tab> 5 <Tab> 200 <F2> <F2> 0 <Enter> <Enter> $graphs 0 <Enter>"
run opt_rightcensor "$splash 1 <Enter> L <Tab> 80 <Tab> 50 <Tab> <Tab> <Tab> 100 <F2> <F2> 0 <Enter> <Enter> $graphs 0 <Enter>"
run opt_rightpct "$splash 1 <Enter> N <Tab> 99 <Tab> 20 <Tab> <Tab> <Tab> <Tab> 60 <F2> <F2> <Enter> $graphs 0 <Enter>"
run opt_conf50 "$splash 1 <Enter> W <Tab> 50 <F2> <F2> 0 <Enter> <Enter> $graphs 0 <Enter>"
run opt_autoT "$splash 6 <Enter> W <Tab> <Tab> <Tab> <Tab> <Tab> <Tab> <Tab> T <F2> <F2> 0 <Enter> 0 <Enter>"
run opt_autoG "$splash 1 <Enter> N <Tab> <Tab> <Tab> <Tab> <Tab> <Tab> <Tab> G <F2> <F2> 0 <Enter>"
run opt_prerank_W "$splash 107 <Enter> W <Tab> <Tab> <Tab> 1 <Tab> <Tab> <Tab> <Tab> X <F2> 0 <Enter> <Enter> $graphs 0 <Enter>"
run opt_prerank_N0 "$splash 107 <Enter> N <Tab> <Tab> <Tab> 0 <Tab> <Tab> <Tab> <Tab> X <F2> <Enter> $graphs 0 <Enter>"
run opt_prerank_L "$splash 107 <Enter> L <Tab> 95 <Tab> <Tab> 1 <Tab> <Tab> <Tab> <Tab> X <F2> 0 <Enter> <Enter> $graphs 0 <Enter>"

# Other adapters.
run adapter_cga "$splash 1 <Enter> W <F2> <F2> 0 <Enter> <Enter> $graphs 0 <Enter>" --adapter=cga
run adapter_hercules "$splash 1 <Enter> L <F2> <F2> 0 <Enter> <Enter> $graphs 0 <Enter>" --adapter=hercules
run adapter_none "$splash 1 <Enter> N <F2> <F2> <Enter> 0 <Enter>" --adapter=none
run colours "$splash 4 <Enter> W <F2> <F2> 0 <Enter> <Enter> $graphs 0 <Enter>" '(00,07,02,04,05,03)'

# Batch commands: every format, the option variants, CSV input, pre-ranked points, plots,
# a file that cannot be analysed, and import.
batch() {  # batch NAME ARGS...: velmora analyze in a fresh folder
  local name=$1
  shift
  local dir="$out/batch_$name"
  rm -rf "$dir"
  prepare "$dir"
  printf 'value,state,count\n17.88,F\n28.92,F\n33.0,S,2\n41.52,F\n' >"$dir/parts.csv"
  printf '5\nabc\n7\n' >"$dir/BAD.DAT"
  printf 'start,end,count\n,6.12,5\n6.12,19.92,16\n19.92,19.92,1\n19.92,29.64,12\n63.48,,73\n' >"$dir/wheels.csv"
  (cd "$dir" && "$bin" "$@" </dev/null >stdout.txt 2>stderr.txt; echo "exit $?" >>stdout.txt) || true
  rm -f "$dir"/*.DAT "$dir/parts.csv" "$dir/wheels.csv"
}
all="BEARINGS.DAT CENSORED.DAT FIVE.DAT MIXED.DAT STRENGTH.DAT BIG1000.DAT BIG8000.DAT parts.csv BAD.DAT"
for fmt in text json csv; do
  batch "${fmt}_all" analyze $all --dist=all --format=$fmt --jobs=1
  batch "${fmt}_search" analyze $all --dist=all --xo=search --format=$fmt --jobs=1
done
batch text_xo analyze BEARINGS.DAT MIXED.DAT --dist=all --xo=10
batch text_options analyze BEARINGS.DAT --confidence=95 --percentile=1 --extra=5 --censor-value=200
batch json_options analyze BEARINGS.DAT --dist=all --confidence=80 --percentile=50 --right-censor=100 --format=json
batch text_rightpct analyze BEARINGS.DAT FIVE.DAT --dist=all --right-censor-pct=60
batch json_prerank analyze PRERANK.DAT --dist=all --pre-ranked --format=json
batch text_prerank analyze PRERANK.DAT --dist=all --pre-ranked --extra=1 --xo=search
batch plots analyze BEARINGS.DAT CENSORED.DAT --dist=all --plots=plots --format=json
batch plots_search analyze BIG1000.DAT --dist=weibull --xo=search --plots=plots
batch bad_option analyze BEARINGS.DAT --dist=weibul
# The exact fit's questions: lives, reliabilities, likelihood-ratio and one-sided bounds,
# Weibayes, Exponential, and inspection data.
for fmt in text json csv; do
  batch "${fmt}_questions" analyze BEARINGS.DAT CENSORED.DAT wheels.csv --dist=all --life=1,10,50 --at=20,100 --format=$fmt --jobs=1
  batch "${fmt}_lr" analyze BEARINGS.DAT MIXED.DAT wheels.csv --dist=all --bounds=lr --sides=lower --confidence=90 --format=$fmt --jobs=1
  batch "${fmt}_weibayes" analyze BEARINGS.DAT CENSORED.DAT wheels.csv --dist=weibull --shape=2 --life=10 --format=$fmt --jobs=1
  batch "${fmt}_exponential" analyze BEARINGS.DAT FIVE.DAT wheels.csv --dist=exponential --xo=search --at=50 --format=$fmt --jobs=1
done
batch plots_wheels analyze wheels.csv --dist=all --plots=plots --format=json
batch import import parts.csv
batch import_name import parts.csv PART2

echo "snapshot in $out: $(find "$out" -type f | wc -l) files"
