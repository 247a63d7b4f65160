// The picture being worked on as one value: what its file holds and what the editor keeps beside it. The
// recovery file writes it, and whatever copies or compares the picture's state takes it whole, so that a
// new field is one line here.
#pragma once

#include "files/FilePicture.h"

#include <string>

struct PictureState {
    FilePicture picture;              ///< pixels, mode, border, FLI strip colours, B and caption
    unsigned char drawCol1, drawCol2; ///< the drawing colours of the left and the right button
    std::string path;                 ///< the file the picture belongs to; empty for a new picture
    bool saved = true;                ///< the picture is what its file held when last loaded or saved
    bool operator==(const PictureState &) const = default;
};
