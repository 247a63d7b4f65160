// pixolith-convert: Pixolith's pictures, C64 files and images converted from the command line, without a
// window.
#include "shell/Convert.h"

#include <iostream>

int main(int argc, char *argv[]) {
    return RunConvert(argc, argv, std::cout, std::cerr);
}
