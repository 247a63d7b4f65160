// The clipboard as the pen's brush: stamped along strokes and outlines, flipped and turned in place.
#pragma once

constexpr int BrushOwnColours = -1; ///< a stamp in the clipboard's own colours rather than one colour

/// One stamp of the brush with the clipboard's pixel (w / 2, h / 2) on picture point (x, y), in multicolour
/// mode both rounded down to a wide pixel. Every pixel goes through the clash mode, in the clipboard's own
/// colours or, with shapeColour 0..15, all in that colour; pixels that transparent paste leaves out are not
/// stamped. A mirror pass of the symmetry stamps the mirror image: the flipped clipboard.
void StampBrush(int x, int y, int shapeColour);
/// Flips the clipboard left to right, or top to bottom; in multicolour mode by wide pixels.
void FlipClipboard(bool topToBottom);
/// Turns the clipboard by 90 degrees, clockwise or anticlockwise; in multicolour mode a clipboard of
/// w x h wide pixels becomes h x w. False, with the clipboard unchanged, when the turn would not fit.
bool TurnClipboard(bool clockwise);
/// Draws the brush centred on the pointer over the editing view: its pixels and a flashing frame.
void BrushPreview();
