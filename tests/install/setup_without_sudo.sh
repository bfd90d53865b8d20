#!/usr/bin/env bash
# scripts/setup (which scripts/run and scripts/test begin with) for a user
# who is not root, on a PATH of the few programs it uses: with packages
# missing and no sudo, it names them and the command that installs them and
# exits with status 1, having run nothing, and so do scripts/run and
# scripts/test, before they build; with sudo, it installs them through
# it; with nothing missing, it asks sudo for nothing and says nothing. As
# root, it installs with apt-get itself. dpkg-query, apt-get and sudo are
# stand-ins that only report and record, so nothing is installed: the
# stand-in dpkg-query says the first two packages it is asked about are
# missing (or none), and the test learns their names from it.
# Run as root, the test makes a user of its own for the runs that are not
# root's, and removes it at the end; where it cannot, it reports itself
# skipped (status 77).
#   $1: the scripts folder
set -euo pipefail
scripts=$(cd "$1" && pwd)
setup=$scripts/setup
work=$(mktemp -d "${TMPDIR:-/tmp}/versaloom-setup.XXXXXX")
user=""
cleanup() {
    [[ -z "$user" ]] || userdel "$user" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }

# Who runs the cases that are not root's: this user, or one made for them.
as_user=()
if (($(id -u) == 0)); then
    command -v setpriv >/dev/null || skip "running as root, and setpriv is not there to run as another user"
    user=vl-setup-$$
    # Another program may hold the user database's lock for a moment.
    for attempt in 1 2 3 4 5; do
        ! useradd --system --no-create-home --user-group --shell /usr/sbin/nologin "$user" \
            >"$work/useradd.log" 2>&1 || break
        ((attempt < 5)) || { user=""; skip "running as root, and no user could be made to run as: $(cat "$work/useradd.log")"; }
        sleep 1
    done
    as_user=(setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --clear-groups --)
    # The user reads the script and writes the stand-ins' records.
    chmod 755 "$work"
    [[ "$("${as_user[@]}" /usr/bin/head -c 2 "$setup" 2>/dev/null)" == "#!" ]] ||
        skip "the user $user cannot read $setup"
fi

# bin_with NAME STAND_INS...: a folder for PATH holding the real programs
# scripts/setup runs and the stand-ins named (dpkg-query, apt-get, sudo).
bin_with() {
    local bin=$work/$1
    shift
    mkdir -p "$bin"
    local program
    for program in bash env id dirname; do
        ln -s "$(command -v "$program")" "$bin/$program"
    done
    for program in "$@"; do
        case $program in
        dpkg-query | dpkg-query-all)
            # Asked -W -f='${Status}' PACKAGE, as scripts/setup asks; the
            # second kind finds every package installed.
            cat >"$bin/dpkg-query" <<EOF
#!$(command -v bash)
package=\${!#}
echo "\$package" >>"$work/records/asked"
mapfile -t asked <"$work/records/asked" # a builtin: PATH holds no wc
if [[ "$program" == dpkg-query ]] && (( \${#asked[@]} <= 2 )); then
    echo "dpkg-query: no packages found matching \$package" >&2
    exit 1
fi
printf 'install ok installed'
EOF
            ;;
        apt-get | sudo)
            cat >"$bin/$program" <<EOF
#!$(command -v bash)
echo "\$*" >>"$work/records/$program"
[[ "$program" != sudo ]] || exec "\$@"
EOF
            ;;
        esac
        chmod 755 "$bin/${program%-all}"
    done
    echo "$bin"
}

# run_setup AS BIN [SCRIPT]: scripts/setup (or SCRIPT) with only BIN on
# PATH, as the user or as root; sets status, and the records of the
# stand-ins in $work/records.
run_setup() {
    local as=$1 bin=$2 script=${3:-$setup}
    rm -rf "$work/records"
    mkdir -m 777 "$work/records"
    local run=()
    [[ $as == root ]] || run=("${as_user[@]}")
    status=0
    "${run[@]}" /usr/bin/env -i PATH="$bin" HOME="$work" VERSALOOM_BUILD_DIR="$work/build" "$script" \
        >"$work/records/out" 2>"$work/records/err" || status=$?
}
record() { cat "$work/records/$1" 2>/dev/null || true; }
missing_names() { head -n 2 "$work/records/asked" | tr '\n' ' ' | sed 's/ $//'; }

# ---- no sudo, two packages missing -------------------------------------------
run_setup user "$(bin_with no-sudo dpkg-query apt-get)"
((status == 1)) || fail "without sudo, scripts/setup ended with status $status, not 1: $(record err)"
names=$(missing_names)
[[ "$(wc -w <<<"$names")" == 2 ]] || fail "the stand-in dpkg-query was asked about no two packages: $(record asked)"
grep -qF "these Debian packages are missing: $names" "$work/records/err" ||
    fail "without sudo, the message does not name the packages $names: $(record err)"
grep -qF "apt-get install --no-install-recommends $names" "$work/records/err" ||
    fail "without sudo, the message gives no command that installs $names: $(record err)"
! grep -q "command not found" "$work/records/err" || fail "without sudo: $(record err)"
[[ -z "$(record apt-get)" ]] || fail "without sudo, apt-get was run: $(record apt-get)"
echo "without sudo: status 1, and:"
sed 's/^/    /' "$work/records/err"
said=$(record err)
for script in run test; do
    run_setup user "$work/no-sudo" "$scripts/$script"
    ((status == 1)) || fail "without sudo, scripts/$script ended with status $status, not 1: $(record err)"
    [[ "$(record err)" == "$said" ]] || fail "without sudo, scripts/$script said: $(record err)"
    [[ -z "$(record apt-get)" && ! -e "$work/build" ]] || fail "without sudo, scripts/$script went on"
done

# ---- sudo there, the same packages missing -------------------------------------
run_setup user "$(bin_with with-sudo dpkg-query apt-get sudo)"
((status == 0)) || fail "with sudo, scripts/setup ended with status $status: $(record err)"
grep -qE "^apt-get .*install .*$(missing_names)\$" <<<"$(record sudo)" ||
    fail "with sudo, it did not install $(missing_names) through sudo: $(record sudo)"
[[ "$(record sudo | sed 's/^apt-get //')" == "$(record apt-get)" ]] ||
    fail "apt-get ran other than through sudo: $(record apt-get)"

# ---- nothing missing: no sudo asked for, nothing said -------------------------
run_setup user "$(bin_with all-there dpkg-query-all apt-get sudo)"
((status == 0)) || fail "with nothing missing, scripts/setup ended with status $status: $(record err)"
[[ -z "$(record sudo)$(record apt-get)" ]] ||
    fail "with nothing missing, sudo or apt-get was run: $(record sudo) $(record apt-get)"
[[ -z "$(record out)$(record err)" ]] || fail "with nothing missing, scripts/setup said: $(record out) $(record err)"

# ---- root, without sudo: apt-get itself -----------------------------------------
if (($(id -u) == 0)); then
    run_setup root "$(bin_with root dpkg-query apt-get)"
    ((status == 0)) || fail "as root, scripts/setup ended with status $status: $(record err)"
    grep -qE "^install .*$(missing_names)\$" <<<"$(record apt-get)" ||
        fail "as root, apt-get did not install $(missing_names): $(record apt-get)"
fi
echo "PASS"
