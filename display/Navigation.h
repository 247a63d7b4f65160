// Which part of the picture the editing view shows, and at what magnification.
#pragma once

extern int MagnifyFactor; ///< screen pixels per picture pixel in the editing view
extern int Mag_min;       ///< smallest magnification: the whole picture fills the editing view
extern int Mag_max;       ///< largest magnification
extern int GridInPosX;    ///< picture column shown at the editing view's left edge
extern int GridInPosY;    ///< picture row shown at the editing view's top edge
extern int WheelBuf;      ///< mouse wheel position seen at the previous dispatcher tick

/// Picture column under the mouse pointer; in multicolour mode the left column of its wide pixel.
int GetDataX();
/// Picture row under the mouse pointer.
int GetDataY();
/// Offset within the view of the left edge of picture column x.
int GetDataScreenX(int x);
/// Offset within the view of the top edge of picture row y.
int GetDataScreenY(int y);
/// Keeps the view origin inside the picture.
void SetBackRange();
// The regions of the window the pointer can be over.
constexpr int NoRegion = -1, ViewRegion = 0, PreviewRegion = 1, ToolBarRegion = 2;

/// The region under the mouse pointer: ViewRegion, PreviewRegion, ToolBarRegion or NoRegion.
int CheckRange();
/// Sets MagnifyFactor, Mag_min and the sizes that follow from the magnification M.
void SetMagnification(int m);
