#!/usr/bin/env bash
# Measures the converter against the bare tokenizer and the peer converters
# from Debian's packages, all in one run on the same files, and checks the
# speed, memory and linearity targets.
#
#   bench/compare.sh [file...]
#
# Without files it generates bench inputs of 10, 20 and 50 MB (gen_rtf.py,
# kept in build/bench/data) and adds the corpus files of at least 100 kB
# (VEXOLIN_CORPUS_DIR, default ../shared/corpus or /work/shared/corpus).
# Environment: REPEAT (our runs per file, default 5), PEER_TIMEOUT (seconds
# per peer run, default 600), PANDOC_MAX_MB (pandoc needs about 0.25 GB of
# memory per MB of RTF; larger files are left out, default 20), SIZES
# (generated sizes in MB, default "10 20 50").
# Peers: unrtf --html --nopict, pandoc -f rtf -t html, and
# soffice --headless --convert-to html when LibreOffice is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=build/bench
repeat=${REPEAT:-5}
peer_timeout=${PEER_TIMEOUT:-600}
pandoc_max=${PANDOC_MAX_MB:-20}
sizes=${SIZES:-"10 20 50"}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEXOLIN_BUILD_BENCH=ON -DVEXOLIN_BUILD_TESTS=OFF \
  -DVEXOLIN_BUILD_QT=OFF >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j 4 --target vexolin_bench vexolin_tokenizer >"$build.build.log" 2>&1 \
  || { tail -40 "$build.build.log"; exit 1; }
bench=$build/bench/vexolin_bench
tokenizer=$build/bench/vexolin_tokenizer

files=("$@")
generated=()
if [ ${#files[@]} -eq 0 ]; then
  mkdir -p "$build/data"
  for mb in $sizes; do
    f=$build/data/gen-${mb}MB.rtf
    [ -f "$f" ] || python3 bench/gen_rtf.py --size "$mb" "$f"
    generated+=("$f")
  done
  corpus=${VEXOLIN_CORPUS_DIR:-}
  for d in "$root/../shared/corpus" /work/shared/corpus; do
    [ -z "$corpus" ] && [ -d "$d" ] && corpus=$d
  done
  if [ -n "$corpus" ]; then
    while IFS= read -r f; do files+=("$f"); done < <(find "$corpus" -name '*.rtf' -size +99k | sort)
  fi
  files+=("${generated[@]}")
fi

have() { command -v "$1" >/dev/null 2>&1; }
have unrtf || echo "unrtf is not installed (apt-get install unrtf)" >&2
have pandoc || echo "pandoc is not installed (apt-get install pandoc)" >&2
soffice=$(command -v soffice || command -v libreoffice || true)

# Seconds of one peer run, or "-" when it failed or timed out.
peer_seconds() {  # command...
  if /usr/bin/time -f '%e' -o "$tmp/time" timeout "$peer_timeout" "$@" >/dev/null 2>"$tmp/peer.err"; then
    tail -1 "$tmp/time"
  else
    echo "peer failed or timed out: $*" >&2
    echo -
  fi
}
mbps() { awk -v b="$1" -v s="$2" 'BEGIN { if (s == "-" || s <= 0) print "-"; else printf "%.2f", b / 1e6 / s }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b <= 0) print "-"; else printf "%.1f", a / b }'; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '| file | MB | vexolin MB/s | peak MiB | tokenizer MB/s | x tokenizer | unrtf MB/s | x unrtf | pandoc MB/s | x pandoc |%s\n' \
  "$([ -n "$soffice" ] && echo ' soffice MB/s | x soffice |')"
printf '|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|%s\n' "$([ -n "$soffice" ] && echo '---:|---:|')"
declare -A secs
for f in "${files[@]}"; do
  bytes=$(stat -c %s "$f")
  read -r _ _ _ ours_s ours peak _ < <("$bench" --repeat "$repeat" "$f" | grep '^RESULT')
  read -r _ _ _ _ tok _ < <("$tokenizer" "$f" | grep '^RESULT')
  secs[$f]=$ours_s
  u_s=-; p_s=-; s_s=-
  have unrtf && u_s=$(peer_seconds unrtf --html --nopict "$f")
  if have pandoc && [ "$bytes" -le $((pandoc_max * 1010000)) ]; then
    p_s=$(peer_seconds pandoc -f rtf -t html "$f" -o "$tmp/pandoc.html")
  fi
  [ -n "$soffice" ] && s_s=$(peer_seconds "$soffice" --headless --convert-to html --outdir "$tmp" "$f")
  u=$(mbps "$bytes" "$u_s"); p=$(mbps "$bytes" "$p_s"); s=$(mbps "$bytes" "$s_s")
  line=$(printf '| %s | %.1f | %.1f | %.0f | %.0f | %s | %s | %s | %s | %s |' "$(basename "$f")" \
    "$(awk -v b="$bytes" 'BEGIN{print b/1e6}')" "$ours" "$peak" "$tok" "$(ratio "$ours" "$tok")" \
    "$u" "$(ratio "$ours" "$u")" "$p" "$(ratio "$ours" "$p")")
  [ -n "$soffice" ] && line="$line $s | $(ratio "$ours" "$s") |"
  echo "$line"
  echo "$f $bytes $ours $peak $tok $u" >>"$tmp/rows"
done

# Targets, on the generated documents (all of them text-heavy).
if [ ${#generated[@]} -gt 0 ]; then
  echo
  echo "Targets (generated documents):"
  largest=${generated[-1]}
  awk -v big="$largest" '
    { name=$1; bytes=$2; ours=$3; peak=$4; tok=$5; unrtf=$6 }
    name ~ /gen-/ {
      if (unrtf != "-") printf "  %s: %.0fx unrtf (target >= 100x), %.2f of the tokenizer (target >= 0.25)\n", name, ours/unrtf, ours/tok
      else printf "  %s: %.2f of the tokenizer (target >= 0.25)\n", name, ours/tok
      if (name == big) printf "  peak memory on %s: %.0f MiB, limit 4 x input + 20 MB = %.0f MiB\n", name, peak, (4*bytes + 20e6)/1048576
    }' "$tmp/rows"
  for ((i = 1; i < ${#generated[@]}; i++)); do
    a=${generated[i-1]}; b=${generated[i]}
    awk -v a="$a" -v b="$b" -v ta="${secs[$a]}" -v tb="${secs[$b]}" -v sa="$(stat -c %s "$a")" -v sb="$(stat -c %s "$b")" \
      'BEGIN { printf "  linearity %s -> %s: %.2fx input, %.2fx time (target: time ratio <= 1.1 x input ratio)\n", a, b, sb/sa, tb/ta }'
  done
fi
