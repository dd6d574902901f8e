/*
 * Hands the standard streams to RunCli, whose result becomes the exit status.
 */
#include <iostream>

#include "tools/cli/Cli.h"

int main(int argc, char** argv)
{
    return RunCli(argc, argv, std::cout, std::cerr);
}
