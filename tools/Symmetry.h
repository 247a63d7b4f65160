// Symmetric drawing: the drawing tools paint their mirror images across a vertical axis, a horizontal
// axis or both.
#pragma once

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

extern std::atomic<int> SymmetryMode;  ///< 0 off, 1 left-right, 2 top-bottom, 3 four-way (bit 0 and bit 1)
extern std::atomic<int> SymmetryAxisX; ///< the vertical axis runs between this column and the next
extern std::atomic<int> SymmetryAxisY; ///< the horizontal axis runs between this row and the next

/// Runs the drawing once as it is, then once for each mirror that the symmetry asks for (left-right,
/// top-bottom, both), with the settings as they are at the call.
void DrawSymmetric(const std::function<void()> &draw);
/// Column x as the drawing under way sees it: mirrored across the vertical axis in a left-right pass.
int MirrorColumn(int x);
/// Row y as the drawing under way sees it: mirrored across the horizontal axis in a top-bottom pass.
int MirrorRow(int y);
/// Paints pixel (x, y), mirrored as the drawing under way asks, under the clash mode.
void MirroredPixel(int x, int y, unsigned char colour);
/// Picture point (x, y) and its mirror images, in the order they are drawn.
std::vector<std::pair<int, int>> SymmetricPoints(int x, int y);
/// Puts both axes after the pixel (x, y): in multicolour mode after its wide pixel.
void SetSymmetryAxes(int x, int y);
/// The symmetry's name as the notice line shows it.
const char *SymmetryName();
/// The axes' colour in the flash phase of now: magenta or a bright sky blue, near no grid line, mark or C64
/// colour.
int SymmetryAxisColour();
/// Draws the axes as flashing lines two screen pixels wide over the editing view and its grid while the
/// symmetry is on: each on the line between the columns (rows) it lies between and the last screen pixel
/// before that line.
void SymmetryAxesDrawer();
