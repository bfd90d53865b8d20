#!/usr/bin/env bash
# Gives one scenario an X server of its own and runs it there:
#   [E2E_SCREEN=800x600x24] xsession.sh SCENARIO [ARGS...]
#   xsession.sh --check
# E2E_SCREEN is the screen's size and depth, by default 1280x800x24.
# Sessions that start at the same moment (ctest -j) race for display numbers
# with `xvfb-run -a`, and the loser can be left believing it owns a display
# whose server refuses its cookie. So each attempt starts the search for a
# free number at a random place, and when the runner finds that the display
# is not its own, or no window manager comes up on it (status 75), the whole
# session is tried again on another display. -noreset: the server would
# otherwise reset whenever its last client leaves, and a client that
# connects meanwhile (openbox, right after our first probe) is turned away.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Without the X programs a session runs on, the scenario cannot run at all:
# status 77 has ctest report it skipped, with the reason, rather than failed.
# `xsession.sh --check` only tells (CMake asks it when it configures).
missing=()
for program in xvfb-run Xvfb xauth openbox xdotool wmctrl xclip xprop xwininfo import; do
    command -v "$program" >/dev/null 2>&1 || missing+=("$program")
done
if ((${#missing[@]})); then
    what=$([[ "$1" == --check ]] && echo "the end-to-end tests" || basename "$1" .sh)
    echo "SKIP: $what: running the program under Xvfb needs ${missing[*]}, not installed here" \
        "(scripts/setup installs them)"
    exit 77
fi
[[ "$1" != --check ]] || exit 0

for attempt in 1 2 3; do
    xvfb-run -n $((1000 + RANDOM % 8000)) -a -s "-screen 0 ${E2E_SCREEN:-1280x800x24} -noreset" \
        bash "$here/runner.sh" "$@"
    status=$?
    ((status == 75)) || exit "$status"
    echo "xsession.sh: attempt $attempt had no usable X display; trying another" >&2
done
exit 1
