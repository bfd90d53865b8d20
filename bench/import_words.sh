#!/usr/bin/env bash
# Times the import of a module with its words' Strong's numbers and the
# dictionaries' entries, beside an importer that keeps neither: each run
# writes a fresh folder, the two importers in turn so that the machine's load
# falls on both alike; the medians of the wall times and their ratio. Run by
# hand:
#   bench/import_words.sh OLD_IMPORTER [NEW_IMPORTER]
# NEW_IMPORTER defaults to build/tools/import/versaloom-import; IMPORT_MODULE
# (default KJV) and IMPORT_RUNS (default 9) choose the module and the runs.
# The new importer keeps the dictionaries it rendered in a cache (one of the
# bench's own, filled by a first import that is not timed); with
# IMPORT_COLD=1 every run starts with an empty cache, as the first import on
# a machine does.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
old=$(realpath "${1:?usage: bench/import_words.sh OLD_IMPORTER [NEW_IMPORTER]}")
new=$(realpath "${2:-$root/build/tools/import/versaloom-import}")
module=${IMPORT_MODULE:-KJV}
runs=${IMPORT_RUNS:-9}
for p in "$old" "$new"; do
    [[ -x "$p" ]] || { echo "import_words.sh: no importer at $p" >&2; exit 2; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/versaloom-import-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# One import into a folder of its own; its wall time in milliseconds.
timed() {
    local importer=$1 out=$2 start end
    start=$(date +%s%N)
    "$importer" --out "$out" --module "$module" >/dev/null 2>"$tmp/err" ||
        { echo "import_words.sh: $importer failed: $(cat "$tmp/err")" >&2; exit 1; }
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

export XDG_CACHE_HOME=$tmp/cache
[[ "${IMPORT_COLD:-0}" == 1 ]] || { timed "$new" "$tmp/warm" >/dev/null; rm -rf "$tmp/warm"; }
old_times=() new_times=()
for ((run = 0; run < runs; run++)); do
    [[ "${IMPORT_COLD:-0}" != 1 ]] || rm -rf "$XDG_CACHE_HOME"
    old_times+=("$(timed "$old" "$tmp/old-$run")")
    new_times+=("$(timed "$new" "$tmp/new-$run")")
    rm -rf "$tmp/old-$run"
    [[ -s "$tmp/new-$run/.versaloom-words" ]] || { echo "import_words.sh: the new import kept no words" >&2; exit 1; }
    sizes="words $(stat -c %s "$tmp/new-$run/.versaloom-words") bytes, dictionary $(stat -c %s "$tmp/new-$run/.versaloom-dictionary" 2>/dev/null || echo none)"
    rm -rf "$tmp/new-$run"
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
old_median=$(median "${old_times[@]}")
new_median=$(median "${new_times[@]}")
echo "import of $module, wall time, ms ($runs runs each, in turn, $([[ "${IMPORT_COLD:-0}" == 1 ]] && echo "the dictionaries' cache empty" || echo "the dictionaries cached"); load: $(cut -d' ' -f1-3 /proc/loadavg)):"
echo "  without numbers  median $old_median   runs: ${old_times[*]}"
echo "  with numbers     median $new_median   runs: ${new_times[*]}"
echo "  ratio $(awk -v a="$new_median" -v b="$old_median" 'BEGIN { printf "%.2f", a / b }')   ($sizes)"
