// What every decoder run must show, whatever the bytes: the status the format's rules give, a refused
// input leaving the file picture untouched, an accepted one giving colour indices 0..15 only; and the
// library started once for the image decoders.
#pragma once

#include "files/FilePicture.h"
#include "files/FileStatus.h"

#include <allegro.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

constexpr unsigned char Untouched = 0xEE; ///< what the file picture holds before a decoder runs

/// A file picture whose every byte is Untouched, its mode too, and whose caption says so.
inline const FilePicture &UntouchedPicture() {
    static const FilePicture untouched = [] {
        FilePicture picture;
        std::memset(picture.pixels, Untouched, sizeof picture.pixels);
        picture.mode = static_cast<PictureMode>(Untouched);
        picture.border = picture.background = Untouched;
        std::memset(picture.fliCol, Untouched, sizeof picture.fliCol);
        picture.caption = "untouched";
        return picture;
    }();
    return untouched;
}

/// Fills the file picture with Untouched.
inline void FillUntouched(FilePicture &picture) {
    picture = UntouchedPicture();
}

/// Whether every pixel, the border and each given FLI strip colour is a colour index, each FLI strip colour
/// not given is still Untouched, the mode is one (or Untouched), B is a colour in a multicolour picture and
/// Untouched in any other, and the caption is untouched.
inline bool ColoursValid(const FilePicture &picture, bool givesFliCols) {
    const unsigned char *pixel = &picture.pixels[0][0];
    for (int i = 0; i < FieldSizeX * FieldSizeY; i++)
        if (pixel[i] > 15) return false;
    for (const unsigned char colour : picture.fliCol)
        if (givesFliCols ? colour > 15 : colour != Untouched) return false;
    const bool multicolour = picture.mode == PictureMode::Multicolour;
    if (picture.mode > PictureMode::Multicolour && picture.mode != static_cast<PictureMode>(Untouched))
        return false;
    if (multicolour ? picture.background > 15 : picture.background != Untouched) return false;
    return picture.border <= 15 && picture.caption == "untouched";
}

/// Whether the file picture holds nothing but Untouched.
inline bool AllUntouched(const FilePicture &picture) {
    return picture == UntouchedPicture();
}

/// Stops the fuzzer when the decoder's status differs from the expected one or its result breaks the rules.
inline void CheckDecoded(FileStatus status, FileStatus expected, bool givesFliCols,
                         const FilePicture &picture) {
    const bool valid = status == FileOk ? ColoursValid(picture, givesFliCols) : AllUntouched(picture);
    if (status != expected || !valid) std::abort();
}

/// Starts Allegro once without a display, at the 24-bit depth the image readers decode to.
inline void StartAllegroOnce() {
    static bool started = false;
    if (started) return;
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(24);
    started = true;
}
