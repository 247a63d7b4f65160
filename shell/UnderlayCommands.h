// The tracing underlay's commands: loading it through the file selector, its opacity, its reload at start.
#pragma once

#include "files/FileStatus.h"
#include "shell/Startup.h"

#include <string>

extern char UnderlayPath[PathSize]; ///< the underlay's image file, empty while there is none

/// u: transparent paste on or off; with Shift load an underlay, with Alt step its opacity.
int UKey();
/// Shift+u: the file selector, then the BMP or PNG image chosen becomes the underlay (shown at 50% when it
/// was hidden); an image that cannot be read gets an alert and the underlay stays as it was.
int LoadUnderlay();
/// Alt+u: the underlay's opacity steps 0, 25, 50, 75, 0 % and the notice line says it; without an underlay
/// it says "No underlay".
void StepUnderlayOpacity();
/// What the notice line says of the underlay: "Underlay 50%", "Underlay hidden" or "No underlay".
std::string UnderlayText();
/// Reads a BMP or PNG file (by its extension) as the underlay and keeps its path; anything but FileOk says
/// why it cannot be read, and the underlay stays as it was.
FileStatus ReadUnderlay(const char *path);
/// At start: the underlay of the last session from UnderlayPath; a file that cannot be read (missing, too
/// large for the memory) leaves no underlay and no path, and a notice names it and the reason.
void OpenStartUnderlay();
