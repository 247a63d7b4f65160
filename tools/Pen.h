// The pen, the line and the pen stamp that every outline tool shares.
#pragma once

#include <atomic>

/// The tool the buttons draw with over the editing view.
enum class Tool : int { Pen, Line, Rectangle, Circle, Fill, Selection };

extern std::atomic<int> PenDiameter; ///< pen size, 4..32 in steps of 4; 4 is one pixel
extern std::atomic<int> DitherMode;  ///< 0 no dither, 1 and 2 the two checkerboard phases
extern std::atomic<int> Dither2Col;  ///< 1: the other checkerboard phase gets drawing colour 2
extern float pi;                     ///< used for angles
extern float rad;                    ///< degrees to radians
extern std::atomic<Tool> DrawMode;   ///< the tool chosen
extern std::atomic<int> PenBrush;    ///< 1: the pen is the brush (F12), stamping the clipboard; 0: round
extern int TempPosX2, TempPosY2;     ///< picture position of the previous pen tick
extern int TempStartX, TempStartY;   ///< picture position where the current drag started
extern int mousestartx, mousestarty; ///< screen position where the current drag started
extern int ShapeDrawn;               ///< 1 while a line, rectangle, circle or selection drag is under way
extern int ShapeRightButt;           ///< 1 when that drag, or the pen stroke, uses the right button

/// Whether the tool draws a line, a rectangle or a circle by a drag.
inline bool IsShapeTool(Tool tool) {
    return tool == Tool::Line || tool == Tool::Rectangle || tool == Tool::Circle;
}

/// Whether the tool draws with the pen, whose outline follows the pointer: the pen and the shape tools.
inline bool DrawsWithPen(Tool tool) {
    return tool == Tool::Pen || IsShapeTool(tool);
}

/// A stamp of the pen centred on picture position (x, y).
using PenStamp = void (*)(int x, int y, unsigned char colour);

/// One pen stamp centred on picture position (x, y): the round pen's, or the brush's (with the right button
/// the brush's shape in the colour).
void DrawBmpPixel(int x, int y, unsigned char colour);
/// One stamp of the round pen, a disc as large as the pen, with the dither; filled shapes use it always.
void RoundPenPixel(int x, int y, unsigned char colour);
/// The pen's stamp for a drawing of that many stamps, its mirror images included. A brush drawing that paints
/// many pixels takes long (each under the clash mode): its stamp shows how far the drawing is, as the
/// filled shapes do.
PenStamp CountedStamp(long stamps);
/// Stamps along the line from (x1, y1) to (x2, y2), both ends included.
void DrawBmpLine(int x1, int y1, int x2, int y2, unsigned char colour, PenStamp stamp = DrawBmpPixel);
/// One tick of the pen tool at picture position (x, y).
void DrawBmpData(int x, int y, unsigned char colour);
/// Commits the line from the drag start to the pointer.
void LineShape();
/// Draws the flashing pen outline (or the brush) over the editing view when the pointer or the flashing
/// colour changed.
void PenPreview();
/// Draws the pen outline or the brush at once, as it is now.
void ShowPenOutline();
/// Draws the rubber band of a line, rectangle or circle drag.
void ShapePreview();
