// Start-up, configuration, window layout and shutdown.
#pragma once

#include "files/FileStatus.h"

#include <atomic>
#include <string>

constexpr int PathSize = 480;       ///< size of every path buffer, terminating zero included
extern char ConfigPath[PathSize];   ///< full path of the configuration file
extern const char ConfigFile[];     ///< name of the configuration file, beside the executable
extern char SAVEpath[PathSize];     ///< path of the current picture, proposed by loading and saving
extern char VPLpath[PathSize];      ///< path of the palette file
extern const char DefaultVPLpath[]; ///< the palette file of a first start: the built-in colours
extern const char *IniPath;         ///< the string the configuration reader returned last

extern std::atomic<int> CloseButtState; ///< non-zero after the window's close button was pressed
extern std::atomic<int> PrevRightClick; ///< 1 when the preview was right-clicked: the main loop exports a PNG

extern const char *PixolithIcon[]; ///< the 32 x 32 window icon in XPM form

/// Why the library could not start: its own error text, or when that is empty what the X display setting
/// (the DISPLAY variable, null when unset) tells.
std::string StartFailureReason(const char *allegroError, const char *display);

/// Starts Allegro once without a display (the null system driver), with single-byte text and 24-bit colour
/// packed 0xRRGGBB like the X11 window, and aims `screen` at a memory bitmap of w x h pixels, replacing any
/// earlier one and the off-screen bitmaps with it: for the command-line converter, the unit tests and the
/// benchmarks.
void StartWithoutDisplay(int w, int h);
/// Makes the library take file names as the byte strings they are, as the system calls do (it would
/// otherwise convert them from the single-byte text format to UTF-8).
void UseFileNamesAsBytes();
/// Magnification the editing view gets on a desktop of W x H pixels: 4, 3 or 2.
int ChooseMagnification(int desktopW, int desktopH);
/// The layout for the magnification chosen: where the television look starts and the place of every element
/// of the panel (ComputePlaces).
void ComputeLayout();
/// Moves the control panel's buttons and sliders to their places in the layout.
void PlacePanelObjects();
/// Magnification search, window and layout.
void SizeGUI();

/// Creates the configuration file with its comment lines when it does not exist yet.
void CreateConfigIfMissing(const char *path);
/// Makes the configuration file the current one (created when missing): its text is read once, never
/// from a FIFO, a device or a file larger than any configuration; anything but FileOk says why it is not
/// used (the settings then start from their defaults and it is not written).
FileStatus OpenConfigFile(const char *path);
/// Makes a configuration text the current one, as if a file held it.
void UseConfigText(const std::string &text);
/// Reads the settings and paths from the current configuration, clamping values into their ranges.
void ReadConfig();
/// Writes the settings and paths into the configuration text and it to the file, safely (a link of its
/// name is replaced, never written through); the keys keep their lines, the rest of the text stays as it
/// was. Anything but FileOk says why it was not written.
FileStatus WriteConfig(const char *path);
/// Copies a path into a path buffer, cut to 479 characters.
void CopyPath(char *buffer, const char *path);

/// Calls the file selector with a 480-byte path buffer.
int FileSelector(const char *message, char *path, const char *extensions, int size, int w, int h);
/// Window close-button callback: only raises CloseButtState.
void CloseButton();
/// The quit question; 1 closes the control panel.
int Quit();
