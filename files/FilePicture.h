// A picture as a file holds it: a reader fills one completely before the editor's picture changes.
#pragma once

#include "picture/Picture.h"

struct FilePicture {
    unsigned char pixels[FieldSizeX][FieldSizeY]; ///< colour index 0..15 of pixel (x, y)
    unsigned char border;                         ///< border colour 0..15
    unsigned char fliCol[3];                      ///< FLI strip colours 0..15 of columns 0-7, 8-15, 16-23
    unsigned char multicolour; ///< 1 for a multicolour picture, which switches the editor to that mode
    unsigned char background;  ///< multicolour: the background colour B 0..15
    bool operator==(const FilePicture &) const = default;
};

/// The editor's picture, border and FLI strip colours as a file picture; without the pixels (left as they
/// are) when a tick may be painting them.
void TakePicture(FilePicture &picture, bool withPixels = true);
/// Puts a completely read file picture into the editor's picture, border and FLI strip colours; a
/// multicolour one also switches the editor to multicolour mode with its B, any other leaves that mode.
void StorePicture(const FilePicture &picture);
