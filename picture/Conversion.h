// Cells into C64 bitmap and colour bytes, with their colour counts.
#pragma once

/// Converts cell c (normal mode); returns the number of distinct colours in it.
int ConvertChr(int c);
/// Converts the slice holding pixel (x, y) (AFLI mode); returns its colours, 0 in the FLI strip.
int ConvertSlice(int x, int y);
/// Converts the eight slices of cell c (AFLI mode).
void ConvertAFLIchr(int c);
/// Converts every cell, refreshing all colour counts.
void DetectClashes();
