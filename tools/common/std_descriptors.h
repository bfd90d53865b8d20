#pragma once

// The standard descriptors 0, 1 and 2 of a program started with one of them
// closed (`prog <&-`, or by a parent that closed them). Until they are made
// valid, the next file the program opens gets that number: a library then
// takes its configuration for standard input (and so for no file at all), or
// what is printed for the user goes into a text file.
namespace std_descriptors {

// Opens /dev/null onto each of 0, 1 and 2 that is closed; the others stay as
// they are. Called first thing in main, before anything opens a file.
void make_valid();

} // namespace std_descriptors
