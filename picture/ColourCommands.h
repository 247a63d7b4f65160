// Choosing drawing colours and replacing colours in a cell.
#pragma once

/// Drawing colour 1 becomes the colour of the picture pixel under the pointer.
int PickColor1();
/// Replaces, in the cell under the pointer, the colour under the pointer by the given colour;
/// in the FLI strip it sets the strip colour instead.
void SetBlockCol(unsigned char colour);
