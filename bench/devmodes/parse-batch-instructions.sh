#!/bin/sh
# What --parse-batch spends on a line, in instructions (callgrind), beside the
# warm parse of the same lines in one process (ParseCorpusBatch/Warm of
# bench_parsing). The batch reads the 2,300 lines of
# bench/parsing/quickadd-corpus.tsv once and three times over, at the
# benchmark's moment (4 March 2026 10:00, Europe/Amsterdam): "once" is its
# whole run a line, with the twenty vocabularies and every pattern made on
# the way; "after" is a line once all that is made, the difference of the two
# runs over the 4,600 lines more. Needs valgrind and faketime.
#   bench/devmodes/parse-batch-instructions.sh [build folder, default build/release]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../program.sh"
trap 'rm -rf "$home"' EXIT INT TERM
for tool in valgrind callgrind_annotate faketime; do
    command -v "$tool" > /dev/null || { echo "$tool is needed: apt-get install valgrind faketime" >&2; exit 1; }
done
bench="$build/bench/parsing/bench_parsing"
[ -x "$bench" ] || { echo "no $bench; build it first (make build-release)" >&2; exit 1; }
mkdir -p "$home/reminders" "$home/config"
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" TAVLIN_REMINDERS_DIR="$home/reminders" \
    QT_QPA_PLATFORM=offscreen TZ=Europe/Amsterdam QT_HASH_SEED=0
corpus="$here/../parsing/quickadd-corpus.tsv"
lines=$(wc -l < "$corpus")
cat "$corpus" "$corpus" "$corpus" > "$home/thrice.tsv"

# The instructions that the callgrind run the arguments make counted.
counted() {
    "$@" > /dev/null 2>&1
    callgrind_annotate "$home/out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }'
}

# faketime stands outside valgrind, which would otherwise count faketime.
batch() {
    counted faketime -f '@2026-03-04 10:00:00' valgrind --tool=callgrind --callgrind-out-file="$home/out" \
        --toggle-collect='tavlin::devmodes::parseBatch(tavlin*' "$tavlin" --parse-batch "$1"
}
warm() {
    counted valgrind --tool=callgrind --callgrind-out-file="$home/out" \
        --toggle-collect='tavlin::parsing::QuickAddParser::parse*' "$bench" --benchmark_filter='ParseCorpusBatch/Warm' \
        --benchmark_min_time=0.000001 --benchmark_repetitions="$1"
}

once=$(batch "$corpus")
thrice=$(batch "$home/thrice.tsv")
warm1=$(warm 1)
warm3=$(warm 3)
# Each repetition of Warm parses the lines twice; three less one leave four.
awk -v once="$once" -v thrice="$thrice" -v w1="$warm1" -v w3="$warm3" -v n="$lines" 'BEGIN {
    warm = (w3 - w1) / 4 / n
    after = (thrice - once) / 2 / n
    printf "warm parse:                 %.1f k a line\n", warm / 1000
    printf "--parse-batch, once:        %.1f k a line (%.2f x the warm parse)\n", once / n / 1000, once / n / warm
    printf "--parse-batch, after that:  %.1f k a line (%.2f x the warm parse)\n", after / 1000, after / warm
}'
