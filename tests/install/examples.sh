#!/usr/bin/env bash
# The command examples of the manual pages and the README, taken from the
# files themselves and run as a user would type them, in a home of their own,
# each checked for its exit status and for what it did.
#
# Every example block carries a mark just before it, which this test reads:
#   man pages:  .\" examples: run            (the line before .EX)
#   README:     <!-- examples: run -->        (the line before ```sh)
# or "examples: not run: WHY" for a block that starts the window, builds or
# installs. A block without a mark fails the test, so none is left unrun by
# oversight. The run blocks of one file share one home, in their order.
#   $1: the source folder   $2: the folder that holds versaloom-import
set -euo pipefail
source_dir=$1 bin_dir=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/versaloom-examples.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -x "$bin_dir/versaloom-import" ]] || fail "no versaloom-import in $bin_dir"

# ---- the examples, as the files hold them -----------------------------------

# Prints LINE<TAB>MARK<TAB>COMMAND for each line of each example block.
man_examples() {
    awk '
        /^\.\\" examples: / { mark = substr($0, length(".\\\" examples: ") + 1); next }
        /^\.EX/ { inside = 1; if (mark == "") mark = "UNMARKED"; next }
        /^\.EE/ { inside = 0; mark = ""; next }
        inside { print NR "\t" mark "\t" $0; next }
        { mark = "" }
    ' "$1"
}
readme_examples() {
    awk '
        /^<!-- examples: .* -->$/ { mark = $0; sub(/^<!-- examples: /, "", mark); sub(/ -->$/, "", mark); next }
        /^```sh$/ { inside = 1; if (mark == "") mark = "UNMARKED"; next }
        /^```/ && inside { inside = 0; mark = ""; next }
        inside { print NR "\t" mark "\t" $0; next }
        { mark = "" }
    ' "$1"
}

# A manual page's line as the reader sees it: roff's escapes undone. Any
# other escape would mean the page shows something this test does not know.
unroff() {
    local text=$1
    text=${text//\\-/-}
    text=${text//\\&/}
    text=${text//\\(ti/\~}
    text=${text//\\e/\\}
    [[ "$text" != *\\* ]] || return 1
    printf '%s' "$text"
}

# ---- what the installed modules are, read from their .conf files -------------

# The Bible text modules the importer is to find: each [Name] section of a
# .conf file in the module library that /etc/sword.conf names (Debian's is
# /usr/share/sword), with a Bible text driver. Printed as NAME<TAB>ABBREVIATION.
library=$(sed -n 's/^DataPath=//p' /etc/sword.conf 2>/dev/null | head -n 1)
library=${library:-/usr/share/sword}
installed_texts() {
    local conf
    for conf in "$library"/mods.d/*.conf; do
        [[ -f "$conf" ]] || continue
        awk '
            /^\[.*\]/ && !name { name = substr($0, 2, index($0, "]") - 2) }
            /^ModDrv=/ { driver = substr($0, 8) }
            /^Abbreviation=/ && abbreviation == "" { abbreviation = substr($0, 14) }
            END { if (driver ~ /^(z|Raw)Text4?\r?$/) print name "\t" abbreviation }
        ' "$conf" | tr -d '\r'
    done | LC_ALL=C sort
}
texts=$(installed_texts)
[[ -n "$texts" ]] || fail "no Bible text module in $library/mods.d (scripts/setup installs sword-text-kjv)"
# The module --module NAME means: by name, else by abbreviation.
module_named() {
    awk -F'\t' -v want="$1" '$1 == want { print $1; found = 1; exit }
        END { if (!found) exit 1 }' <<<"$texts" ||
        awk -F'\t' -v want="$1" '$2 == want { print $1; exit }' <<<"$texts"
}

# ---- running one example ------------------------------------------------------

home=""
new_home() {
    home=$(mktemp -d "$work/home.XXXXXX")
    mkdir -p "$home/.local/share" "$home/.config"
}

# run_example WHERE COMMAND: runs it in the home as the user's shell would,
# then checks what it did from what the command line asks for.
run_example() {
    local where=$1 command=$2
    local words
    read -ra words <<<"${command%%#*}"
    [[ "${words[0]}" == versaloom-import ]] ||
        fail "$where: this test does not know what \"$command\" does; teach it, or mark the block not run"
    # What the command names, before it runs.
    local out="" module="" force=no list=no tab=no help=no i
    for ((i = 1; i < ${#words[@]}; i++)); do
        case ${words[i]} in
        --out) out=${words[++i]} ;;
        --module) module=${words[++i]} ;;
        --force) force=yes ;;
        --list) list=yes ;;
        --tab-separated) tab=yes ;;
        --help) help=yes ;;
        *) fail "$where: \"$command\": an option this test does not know: ${words[i]}" ;;
        esac
    done
    out=${out/#\~/$home}
    local before_inode=""
    [[ -z "$out" || ! -e "$out" ]] || before_inode=$(stat -c %i "$out")

    local status=0
    (cd "$home" && env -u SWORD_PATH HOME="$home" XDG_DATA_HOME="$home/.local/share" \
        XDG_CONFIG_HOME="$home/.config" PATH="$bin_dir:$PATH" bash -c "$command") \
        >"$work/out" 2>"$work/err" || status=$?
    ((status == 0)) || fail "$where: \"$command\" ended with status $status: $(cat "$work/err")"

    if [[ $help == yes ]]; then
        head -n 1 "$work/out" | grep -q '^Usage: versaloom-import' || fail "$where: \"$command\" shows no usage"
    elif [[ $list == yes ]]; then
        # One line a module, every installed Bible text once.
        local listed
        if [[ $tab == yes ]]; then
            awk -F'\t' 'NF != 8 { exit 1 }' "$work/out" ||
                fail "$where: \"$command\" gives a line without 8 tab-separated fields: $(cat "$work/out")"
            listed=$(awk -F'\t' '{ print $1 "\t" $2 }' "$work/out" | LC_ALL=C sort)
            [[ "$listed" == "$texts" ]] ||
                fail "$where: \"$command\" lists other names and abbreviations than the .conf files:
$(diff <(echo "$texts") <(echo "$listed"))"
        else
            listed=$(awk '{ print $1 }' "$work/out" | LC_ALL=C sort)
            [[ "$listed" == "$(cut -f 1 <<<"$texts")" ]] ||
                fail "$where: \"$command\" lists other modules than the .conf files:
$(diff <(cut -f 1 <<<"$texts") <(echo "$listed"))"
        fi
    elif [[ -n "$out" ]]; then
        # A text folder of the module asked for, the KJV by default, made
        # afresh; with --force in the place of the one there before.
        local expected
        expected=$(module_named "${module:-KJV}") || fail "$where: no installed module is named ${module:-KJV}"
        [[ -s "$out/Bible.txt" ]] || fail "$where: \"$command\" made no Bible.txt in $out"
        grep -q '^1:1 ' "$out/genesis.txt" 2>/dev/null ||
            fail "$where: \"$command\" made no genesis.txt holding its first verse in $out"
        grep -qx "Module=$expected" "$out/.versaloom-import" 2>/dev/null ||
            fail "$where: \"$command\" imported $(sed -n 's/^Module=//p' "$out/.versaloom-import" 2>/dev/null), not $expected"
        if [[ $force == yes ]]; then
            [[ -n "$before_inode" ]] || fail "$where: \"$command\" replaces nothing: $out was not there"
            [[ "$(stat -c %i "$out")" != "$before_inode" ]] || fail "$where: \"$command\" left the folder there before"
        else
            [[ -z "$before_inode" ]] || fail "$where: \"$command\" ran on a folder that was there before"
        fi
    else
        fail "$where: \"$command\": this test does not know what to check"
    fi
    echo "ok: $where: $command"
}

# ---- every file ---------------------------------------------------------------

ran=0
check_file() {
    local file=$1 kind=$2 name
    name=${file#"$source_dir"/}
    local records
    records=$("${kind}_examples" "$file")
    new_home
    local line mark text command
    while IFS=$'\t' read -r line mark text; do
        [[ "$mark" != UNMARKED ]] ||
            fail "$name:$line: an example block without a mark (examples: run, or examples: not run: WHY)"
        [[ "$mark" == run ]] || continue
        if [[ $kind == man ]]; then
            command=$(unroff "$text") || fail "$name:$line: an escape this test does not know: $text"
        else
            command=$text
        fi
        [[ -n "${command// /}" && "$command" != \#* ]] || continue
        run_example "$name:$line" "$command"
        ran=$((ran + 1))
    done <<<"$records"
}
for page in "$source_dir"/packaging/*.1.in; do
    check_file "$page" man
done
check_file "$source_dir/README.md" readme
((ran > 0)) || fail "no example was marked to be run"
echo "PASS: $ran examples"
