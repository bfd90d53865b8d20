# "exit()" typed into the search box and searched ends the program at once.
texts=$work/texts
make_text_folder "$texts"
start_program "$texts" "$1"

type_text 'exit()'
keys Return
wait_program_end 0 'searching "exit()"'
expect_scratch_file_empty "$texts" 'after "exit()" ended the program'
