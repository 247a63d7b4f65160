// The file commands of the control panel: load, save and the two C64 exports, with the file selector,
// the overwrite question, the caption editor and an alert for every file that cannot be read or written.
#pragma once

#include "files/FileStatus.h"
#include "files/Formats.h"

#include <allegro.h>

extern DIALOG EditCaption[5]; ///< the caption editor of the executable export

/// Load Picture (l): the file selector, the question "Load anyway?" when the picture is not saved, then the
/// picture chosen; the view goes back to the whole picture.
int Load();
/// Loads the file the path names, by its extension, as one undo step that undo takes back with the path
/// and the saved state; the path becomes the current one. A file that cannot be read gets an alert,
/// changes nothing and gives false; a missing file only becomes the current path. An image converted on
/// loading counts as unsaved: no file holds the picture yet.
bool LoadFile(const char *path);
/// The picture of the command line (an argument or null), else the one saved last when it still exists. A
/// file that cannot be read is not kept as the current one, so the next start does not stumble over it
/// again; an argument too long for a path is refused with an alert.
void OpenStartPicture(const char *argument);
/// Save Picture (s): the native picture file; with Shift the preview as PNG.
int Save();
/// Ctrl+S: the picture saved to its own native file at once, without the selector or "Overwrite?"; a
/// picture whose file is no native one, or is not there yet, gets Save Picture's selector instead.
int QuickSave();
/// Shift+Save or a right click on the preview: the preview as a PNG image.
int SavePNG();
/// Writes the preview, 320 x 200, as a PNG file, safely: the emulated one when CRTmode is not 0, else the
/// plain one.
FileStatus SavePNGfile(const char *path);
/// Load Palette (p): the file selector, then the palette chosen; everything is redrawn in it.
int LoadVPL();
/// Reads the palette file VPLpath names into the colours and the palette buttons; a file that cannot be
/// read gets an alert, the palette stays and the result is false; a missing file changes nothing without a
/// word.
bool LoadPalette();
/// Export C64bmp: the hires or AFLI data file of the current mode; in multicolour mode the Koala file.
int ExportC64();
/// Export C64exe: the caption editor, then the self-displaying program of the current mode.
int ExportExe();

/// Writes the editor's picture as a file of the format, safely (PNG: the preview as SavePNGfile writes it);
/// nothing in the editor changes.
FileStatus WriteEditorPicture(const Format &format, const char *path);
/// Reads a picture file chosen by its extension (compared case-sensitively) into the editor's picture: on
/// success one undo step, the executable's caption emptied, the picture replaced (an extension no reader
/// claims replaces nothing); on failure nothing changes. A multicolour file sets multicolour mode, any other
/// picture file leaves it.
FileStatus LoadPictureFile(const char *path);
/// Whether a reader (or the image import) claims the path's extension, compared case-sensitively.
bool PictureExtensionRead(const char *path);
/// Replaces (or adds) the extension of a path buffer of PathSize bytes; false when the result would not fit.
bool SetExtension(char *path, const char *extension);
/// Appends ".extension" unless the path already ends in exactly that extension: "pic.PXB" becomes
/// "pic.PXB.pxb". False when the result would not fit the buffer.
bool ForceExtension(char *path, const char *extension);
/// Tells the user in an alert that a file could not be read or written ("Cannot load \"name\""), why, and
/// an optional third line.
void FileAlert(const char *what, const char *path, FileStatus status, const char *detail = nullptr);
/// An empty caption becomes the file name of the current path, at most 24 characters.
void DefaultCaption();
