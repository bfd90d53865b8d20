# The program started from a terminal in a folder that is no text folder (a
# home folder, and an empty one): a message says so and how to open a text,
# the same words go to stderr, Return ends it with status 1, and the folder
# is as it was, not even the scratch file made in it.
listing() {
    find "$1" -printf '%P %y %m %s %T@ %C@ %l\n' | LC_ALL=C sort
    find "$1" -type f -exec md5sum {} + | LC_ALL=C sort
}
home=$work/home empty=$work/empty
mkdir -p "$home/Documents" "$empty"
echo "alias ll='ls -l'" >"$home/.bashrc"
echo 'Dear all,' >"$home/Documents/letter.txt"
ln -s Documents "$home/docs"
for folder in "$home" "$empty"; do
    before=$(listing "$folder")
    start_program "$folder" "$1"
    keys Return
    wait_program_end 1 "answering the message in $folder"
    grep -qF "there is no \"$whole_text\" in the folder \"$folder\"" "$work/program.err" &&
        grep -qF versaloom-start "$work/program.err" &&
        grep -qF '"versaloom-import --out DIR"' "$work/program.err" ||
        fail "the message does not say how to open a text: $(cat "$work/program.err")"
    [[ "$(listing "$folder")" == "$before" ]] ||
        fail "the start changed $folder:
$(diff <(echo "$before") <(listing "$folder"))"
done
