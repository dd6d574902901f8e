#pragma once
// The inspection tool: shows what the viewer makes of a simulation's output
// file (the store after reading, and any time step whole), as text for a
// person or as JSON for scripts.
#include <ostream>

// Runs one command line. Output goes to out, messages to err. Returns the
// exit status: 0 success, 1 usage or output error, 2 a refused file.
int RunCli(int argc, char** argv, std::ostream& out, std::ostream& err);
