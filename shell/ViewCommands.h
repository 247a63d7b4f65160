// Zooming and scrolling the editing view and the preview by the wheel and the keys; with Ctrl or Alt the
// navigation keys move the selection's edges.
#pragma once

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
