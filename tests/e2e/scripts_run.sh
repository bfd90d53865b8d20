# scripts/run on a machine where the user has no text yet: it builds, imports
# the King James text into the user's data folder and starts the program
# there.   $1: scripts/run   $2: the build folder it is to use
export XDG_DATA_HOME=$work/data
export VERSALOOM_BUILD_DIR=$2
kjv=$XDG_DATA_HOME/versaloom/kjv

# The first build of its folder takes minutes; later ones are quick.
start_program "$work" 1500 "$1"
[[ -f "$kjv/genesis.txt" && -f "$kjv/Bible.txt" ]] ||
    fail "scripts/run did not import into $kjv: $(ls "$kjv" 2>&1 | head)"
[[ "$(readlink "/proc/$program_pid/cwd")" == "$kjv" ]] ||
    fail "the program runs in $(readlink "/proc/$program_pid/cwd"), not in $kjv"
expect_scratch_file_empty "$kjv" "while the program waits"

wmctrl -F -c Versaloom
wait_program_end 0 "closing the main window"
