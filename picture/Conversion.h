// Cells into C64 bitmap and colour bytes: the editor's cells with their colour counts, and any picture's
// cells as values for the file writers.
#pragma once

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
/// Hires cell c of the pixels: two colours, the 1-bits' in the colour byte's high nybble, the 0-bits' in the
/// low one, the lower colour first; a cell all in the colour of the picture's top-left pixel is 0-bits
/// only, a cell of one other colour 1-bits with that colour in both nybbles.
CellBytes EncodeHiresCell(const PixelColumns &pixels, int c);
/// AFLI cell c of the pixels, slice by slice as a hires cell's rows; in the FLI strip the 1-bits are
/// colour 15 and the 0-bits the strip colour of the column.
CellBytes EncodeAFLICell(const PixelColumns &pixels, int c, const unsigned char stripCols[3]);
/// Multicolour cell c of the pixels over the background: its free colours in ascending order take the bit
/// pairs 01, 10 and 11 (a fourth or later one 11 too), the background 00; wide pixel 0 of a row in bits
/// 7-6. The screen byte holds the colours of 01 (high nybble) and 10, the colour-RAM byte that of 11;
/// unused slots hold colour 0.
CellBytes EncodeMCCell(const PixelColumns &pixels, unsigned char background, int c);

/// Converts cell c (normal mode); returns the number of distinct colours in it.
int ConvertChr(int c);
/// Converts the slice holding pixel (x, y) (AFLI mode); returns its colours, 0 in the FLI strip.
int ConvertSlice(int x, int y);
/// Converts the eight slices of cell c (AFLI mode).
void ConvertAFLIchr(int c);
/// Multicolour: whether cell c breaks the rule: more than three free colours, or a wide pixel whose two
/// pixels differ; its count (3 for a clash, else 1) goes to the clash counts.
bool ConvertMCChr(int c);
/// Converts every cell, refreshing all colour counts.
void DetectClashes();
/// Multicolour: the free colours of the cell at (cellX, cellY) of the pixels (its distinct wide-pixel
/// colours other than the background) in ascending order; returns how many there are.
int FreeColours(const PixelColumns &pixels, unsigned char background, int cellX, int cellY,
                unsigned char free[16]);
/// The same for the editor's picture and B.
int FreeColours(int cellX, int cellY, unsigned char free[16]);
