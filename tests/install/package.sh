#!/usr/bin/env bash
# The Debian package, as scripts/package makes it in a build folder of its
# own: named for the version and the machine, with its library dependencies
# computed, the SWORD front end that libsword recommends, the files of an
# install under /usr and nothing else, a program that reads its icon from
# /usr, the description of packaging/description, AppStream data that
# validate as Debian's tools check them (the network check too), and no
# error or warning from lintian.
#   $1: scripts/package   $2: the build folder   $3: the version   $4: files.txt
#   $5: packaging/description
set -euo pipefail
package_script=$1 build=$2 version=$3 files=$4 description=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/versaloom-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

deb=$("$package_script" "$build" | tail -n 1)
[[ "$(basename "$deb")" == "versaloom_${version}_$(dpkg --print-architecture).deb" ]] ||
    fail "the package is named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
echo "Depends: $depends"
for library in libc6 libqt6widgets6 libqt6core6 libsword; do
    [[ "$depends" == *"$library"* ]] || fail "Depends does not name $library"
done
[[ "$(field Recommends)" == "sword-text-kjv, sword-dict-strongs-greek, sword-dict-strongs-hebrew" ]] ||
    fail "Recommends: $(field Recommends)"
# Its icons go into the hicolor theme.
[[ ", $depends," == *", hicolor-icon-theme,"* ]] || fail "Depends does not name hicolor-icon-theme"
[[ "$(field Provides)" == sword-frontend ]] || fail "Provides: $(field Provides)"

# libsword recommends a sword-frontend, and apt, installing Recommends, takes
# this package for it: installing it brings in no other, neither on this
# machine nor on one with nothing installed yet (an empty dpkg status).
frontends=$(apt-cache showpkg sword-frontend | sed -n '/^Reverse Provides:/,$p' | tail -n +2 |
    awk '{print $1}' | { grep -vx versaloom || true; } | LC_ALL=C sort -u)
for status in /var/lib/dpkg/status /dev/null; do
    apt-get -s -o Dir::State::status="$status" install "$deb" >"$work/apt.log" 2>&1 ||
        fail "apt-get -s install with the dpkg status $status failed: $(tail -n 5 "$work/apt.log")"
    pulled=$(awk '$1 == "Inst" {print $2}' "$work/apt.log" | LC_ALL=C sort -u)
    grep -qx versaloom <<<"$pulled" || fail "apt-get -s install with the dpkg status $status installs no versaloom"
    other=$(LC_ALL=C comm -12 <(echo "$frontends") <(echo "$pulled"))
    [[ -z "$other" ]] ||
        fail "installing the package with the dpkg status $status brings in another sword-frontend: $other"
    echo "apt-get -s install with the dpkg status $status: $(grep -c '^Inst' "$work/apt.log") packages"
done

# The control file's form of packaging/description: the summary, then each
# line of the long description indented by one space, a blank line as " .".
expected=$(awk 'NR == 1 { print; next } /^$/ { print " ."; next } { print " " $0 }' "$description")
[[ "$(field Description)" == "$expected" ]] || fail "the package's description is not packaging/description's:
$(diff <(echo "$expected") <(field Description))"
echo "Description: $(field Description | head -n 1)"

packaged=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)
expected=$(sed 's|^|usr/|' "$files" | LC_ALL=C sort)
[[ "$packaged" == "$expected" ]] || fail "the package does not hold the expected files:
$(diff <(echo "$expected") <(echo "$packaged"))"

dpkg-deb -x "$deb" "$work/root"
# grep reads to the end (no -q): stopping at the match would leave strings
# writing into a closed pipe, which pipefail counts as a failure.
strings -el "$work/root/usr/bin/versaloom" | grep -Fx /usr/share/versaloom/blackbible.ico >/dev/null ||
    fail "the packaged program does not read its icon from /usr/share/versaloom/blackbible.ico"

# Without --no-net, as Debian's tools run it: an address in the data that
# cannot be reached (a screenshot, say) fails it, here where there is no
# network as anywhere else. --strict fails on warnings too; pedantic hints
# are shown and pass.
metainfo=$work/root/usr/share/metainfo/org.versaloom.Versaloom.metainfo.xml
report=$(appstreamcli validate --pedantic --explain --strict "$metainfo" 2>&1) ||
    fail "appstreamcli validate: $report"
echo "appstreamcli validate: $(tail -n 1 <<<"$report")"

# Errors and warnings fail; notes are shown.
status=0
lintian --fail-on error,warning --info "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
((status == 0)) || fail "lintian found errors or warnings in $deb (status $status)"
echo "PASS: $(basename "$deb"), $(stat -c %s "$deb") bytes"
