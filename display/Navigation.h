// Which part of the picture the editing view shows, and at what magnification.
#pragma once

extern int MagnifyFactor; ///< screen pixels per picture pixel in the editing view
extern int Mag_min;       ///< smallest magnification: the whole picture fills the editing view
extern int Mag_max;       ///< largest magnification
extern int GridInPosX;    ///< picture column shown at the editing view's left edge
extern int GridInPosY;    ///< picture row shown at the editing view's top edge
extern int WheelBuf;      ///< mouse wheel position seen at the previous dispatcher tick
