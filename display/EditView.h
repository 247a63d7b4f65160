// The zoomed, gridded editing view, rendered into DrawGrid and copied to the screen.
#pragma once

#include <atomic>

struct BITMAP;

extern int GridMode;         ///< 0 no grid, 1 cells and (when zoomed in) pixels, 2 cells only
extern int Grid_treshold;    ///< pixel grid lines and brightness compensation need more zoom than this
extern int EnableBriGrid;    ///< 1 when the brightness compensation for the pixel grid is on
extern float GridBrightness; ///< factor applied to every channel of every drawn pixel
extern int GridCol;          ///< colour of the lines between pixels
extern int ChrRangeCol;      ///< colour of the lines between cells
extern unsigned char BorderColWidth; ///< width of the border-colour frames
extern int Brightness;               ///< brightness slider, 0..255, 128 neutral
extern int CRTmode;                  ///< television look: 0 off, 1 preview, 2 both, 3 editing view only
extern int CRTemu_treshold;          ///< the editing view looks like a television only up to this zoom
extern int PALblur;                  ///< horizontal smear strength, 0..255
extern int BlinkOn;                  ///< 1 in the bright phase of the clash blink
extern int BlinkStrength;            ///< how much marked pixels brighten in the blink phase
constexpr int FlashBright = 0xe0e0e0, FlashDark = 0x101010; ///< the two phases of FlashingColor
extern int FlashingColor;                     ///< colour of the outlines drawn over the editing view
extern int colbuf;                            ///< FlashingColor at the previous tick
extern std::atomic<unsigned char> Displaying; ///< 1 while a full redraw of the editing view is under way
extern std::atomic<bool> BudgetWash;          ///< the colour-budget wash over the editing view is on

/// Full redraw of the editing view; the argument is ignored.
void GridDrawer(int unused);
/// Shows how far a long paint is, near the editing view's lower right corner.
void ShowProgress(int percent);
/// Copies DrawGrid to the screen unchanged.
void GridBlitter();
/// Fills the border-colour frames around the editing view and the preview.
void BorderDrawer();
/// Renders the picture pixels into DrawGrid.
void BmpDrawer();
/// Draws the grid lines into the given bitmap.
void DrawGridLines(BITMAP *bitmap);
/// A colour brightened by GridBrightness, each channel limited to 255.
int BrightComp(int colour);
/// The colour of a pixel marked as a clash, brightened in the blink phase.
int ClashCol(int colour);
/// Alpha of the brightness slider's translucent fill: 0 at 128, up to 127 towards either end.
int BrightnessAlpha();
/// Colour of that fill: white above 128, black below.
unsigned BrightnessColour();
/// A colour with the brightness slider's fill blended over it, exactly as a translucent fill draws it.
int BrightnessShade(int colour);
/// A colour under the colour-budget wash of a unit with this room: red for BrokenRule, a light colour of
/// its own for room 1, 2 and 3, none for a full unit.
int Washed(int colour, int room);
/// Television rendering: colour A mixed with its neighbour B by the PAL blur.
int MixCol(int a, int b);
/// Television rendering: every channel of a colour halved (the dark scan line).
int HalfCol(int colour);
