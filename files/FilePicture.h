// A picture as a file holds it: a reader fills one completely before the editor's picture changes, and a
// writer encodes one without looking at the editor.
#pragma once

#include "picture/Picture.h"

#include <string>

struct FilePicture {
    unsigned char pixels[FieldSizeX][FieldSizeY]; ///< colour index 0..15 of pixel (x, y)
    PictureMode mode = PictureMode::Hires;        ///< the mode the file holds; a reader of a format that
                                                  ///< does not tell hires from AFLI leaves it as it was
    unsigned char border;                         ///< border colour 0..15
    unsigned char fliCol[3];                      ///< FLI strip colours 0..15 of columns 0-7, 8-15, 16-23
    unsigned char background;                     ///< multicolour: the background colour B 0..15
    std::string caption; ///< the caption of the C64 program, at most 24 characters shown
    bool operator==(const FilePicture &) const = default;
};

/// The B and FLI strip colours the picture's C64 bytes depend on.
ColourSources SourcesOf(const FilePicture &picture);
/// The editor's picture with its mode, colours and caption as a file picture; without the pixels (left as
/// they are) when a tick may be painting them.
void TakePicture(FilePicture &picture, bool withPixels = true);
/// A picture about to be read over from a file: a multicolour one starts as hires, as only a multicolour file
/// makes it multicolour (hires and AFLI stay as they are: no file tells them apart).
void StartReading(FilePicture &picture);
/// Puts a completely read file picture into the editor's picture, border and FLI strip colours; a
/// multicolour one also switches the editor to multicolour mode with its B, a hires one leaves that mode
/// (AFLI mode stays as it is, whatever the file). The caption stays as it is; so do the pixels when
/// withPixels is false.
void StorePicture(const FilePicture &picture, bool withPixels = true);
