// Cells into C64 bitmap and colour bytes: the editor's cells with their colour counts, and any picture's
// cells as values for the file writers.
#pragma once

#include "picture/Modes.h"

/// A picture's pixels as the cell encoders read them: column-major, the colour index of pixel (x, y) at
/// columns[x * columnSize + y].
struct PixelColumns {
    const unsigned char *columns;
    int columnSize;
    const unsigned char &At(int x, int y) const { return columns[x * columnSize + y]; }
};

/// One cell's C64 bytes: the bitmap byte of each pixel row (bit 7 the leftmost pixel) and the colour bytes:
/// hires and multicolour one for the cell in colours[0] (multicolour: the screen byte), AFLI one per row;
/// multicolour also the colour-RAM byte.
struct CellBytes {
    unsigned char bitmap[8];
    unsigned char colours[8];
    unsigned char colourRAM;
};

/// The editor's picture as pixel columns.
PixelColumns EditorPixels();
/// The editor's B and FLI strip colours.
ColourSources EditorSources();
/// Hires cell c of the pixels: two colours, the 1-bits' in the colour byte's high nybble, the 0-bits' in the
/// low one, the lower colour first; a cell all in the colour of the picture's top-left pixel is 0-bits
/// only, a cell of one other colour 1-bits with that colour in both nybbles.
CellBytes EncodeHiresCell(const PixelColumns &pixels, const ColourSources &sources, int c);
/// AFLI cell c of the pixels, slice by slice as a hires cell's rows; in the FLI strip the 1-bits are
/// colour 15 and the 0-bits the strip colour of the column.
CellBytes EncodeAFLICell(const PixelColumns &pixels, const ColourSources &sources, int c);
/// Multicolour cell c of the pixels over the background: its free colours in ascending order take the bit
/// pairs 01, 10 and 11 (a fourth or later one 11 too), the background 00; wide pixel 0 of a row in bits
/// 7-6. The screen byte holds the colours of 01 (high nybble) and 10, the colour-RAM byte that of 11;
/// unused slots hold colour 0.
CellBytes EncodeMCCell(const PixelColumns &pixels, const ColourSources &sources, int c);

/// The editor's hires cell holding pixel (x, y): its colours counted and its two lowest as ink and paper.
UnitColours HiresUnitColours(int x, int y);
/// The editor's AFLI slice holding pixel (x, y): the same; in the FLI strip 0 colours, 15 and the strip's.
UnitColours SliceColours(int x, int y);
/// The editor's multicolour cell holding pixel (x, y): counted 3 when it breaks the rule (more than three
/// free colours, or a wide pixel whose two pixels differ), else 1.
UnitColours MulticolourUnitColours(int x, int y);
/// The clash counts of the editor's cell c in each mode: a hires cell's, an AFLI cell's eight slices', a
/// multicolour cell's.
void CountHiresCell(int c, unsigned char counts[8]);
void CountAFLICell(int c, unsigned char counts[8]);
void CountMulticolourCell(int c, unsigned char counts[8]);
/// Clash detection of cell c under the mode's rule: refreshes its clash counts.
void ConvertCell(int c);
/// Clash detection of every cell, refreshing all clash counts.
void DetectClashes();
/// Whether a unit counted with this many colours breaks the rule (a multicolour cell that does counts 3).
inline bool BreaksRule(int count) {
    return count > 2;
}
/// Whether the unit holding picture pixel (x, y) broke the rule when the colour counts were last refreshed.
bool CountedClash(int x, int y);
/// Multicolour: the free colours of the cell at (cellX, cellY) of the pixels (its distinct wide-pixel
/// colours other than the background) in ascending order; returns how many there are.
int FreeColours(const PixelColumns &pixels, unsigned char background, int cellX, int cellY,
                unsigned char free[16]);
/// The same for the editor's picture and B.
int FreeColours(int cellX, int cellY, unsigned char free[16]);
