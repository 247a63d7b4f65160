// The command-line converter, pixolith-convert: a picture read as "Load Picture" reads it, written as the
// save, the two C64 exports or the PNG export write it, with Allegro started without a display.
#pragma once

#include <iosfwd>

/// Runs `pixolith-convert [options] INPUT OUTPUT` (argv[0] is the program's name). Returns 0 when OUTPUT
/// was written (or --help or --version answered on out); 1 when a file cannot be read or written, with one
/// line on err naming the file and the reason; 2 on a usage error, with the fault and a usage line on err.
/// Once the options are read it starts the editor without a window (StartWithoutDisplay: single-byte text,
/// a memory screen, the preview's bitmaps) with the settings of an editor that has no configuration file
/// (the palette in force stays unless --palette is given); the picture, the settings and the bitmaps stay
/// as the conversion leaves them.
int RunConvert(int argc, char **argv, std::ostream &out, std::ostream &err);
