// Which part of the picture the editing view shows, and at what magnification.
#pragma once

extern int MagnifyFactor; ///< screen pixels per picture pixel in the editing view
extern int Mag_min;       ///< smallest magnification: the whole picture fills the editing view
extern int Mag_max;       ///< largest magnification
extern int GridInPosX;    ///< picture column shown at the editing view's left edge
extern int GridInPosY;    ///< picture row shown at the editing view's top edge
extern int WheelBuf;      ///< mouse wheel position seen at the previous dispatcher tick

/// Picture column under the mouse pointer.
int GetDataX();
/// Picture row under the mouse pointer.
int GetDataY();
/// Offset within the view of the left edge of picture column x.
int GetDataScreenX(int x);
/// Offset within the view of the top edge of picture row y.
int GetDataScreenY(int y);
/// Keeps the view origin inside the picture.
void SetBackRange();
/// Applies a changed wheel position: zooms the view or the preview.
void Zoomer();
/// The action of a navigation key (Allegro scan code); the commands below run it with the dispatcher stopped.
void NavigationKey(int key);
/// Keypad plus: zoom in one step.
int Pluser();
/// Keypad minus: zoom out one step.
int Minuser();
/// Space: switch between the whole picture and the largest zoom.
int Spacer();
/// Home: view to the left edge.
int Homer();
/// End: view to the right edge.
int Ender();
/// Page Up: view to the top.
int PageUp();
/// Page Down: view to the bottom.
int PageDn();
/// Left: view one cell left.
int Lefter();
/// Right: view one cell right.
int Righter();
/// Up: view one cell up.
int Upper();
/// Down: view one cell down.
int Downer();
