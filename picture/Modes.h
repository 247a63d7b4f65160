// The picture modes as one table of rules. A row says how the C64 shows a picture in its mode (the pixels'
// width, the unit that holds one choice of colours, the FLI strip, the background) and holds the mode's own
// behaviour, one entry each. Code asks the row of the mode in force; a new mode is a new row.
#pragma once

#include <array>
#include <vector>

struct BITMAP;
struct PixelColumns;
struct CellBytes;
struct UnitReport;
enum class Dither;

/// How the C64 shows the picture: the colour rule and the pixels' width.
enum class PictureMode : unsigned char {
    Hires,       ///< two colours a cell
    AFLI,        ///< two colours a slice (8 x 1), the FLI strip left of column 24
    Multicolour, ///< wide pixels, three colours a cell besides the background colour B
    Count        ///< the number of modes: every mode above it has a row
};
constexpr int NoOfModes = static_cast<int>(PictureMode::Count); ///< rows of the table

/// The background colour a unit may show besides its own colours.
enum class BackgroundKind : unsigned char {
    None,   ///< every colour is the unit's own
    Picture ///< one colour for the whole picture, B
};

/// Where the C64 keeps a colour of a unit; Lost for a colour it has no room for.
enum class Place : unsigned char {
    Ink,        ///< hires, AFLI: the 1-bits, the screen byte's high nybble
    Paper,      ///< hires, AFLI: the 0-bits, the low nybble
    Background, ///< multicolour: bits 00, $D021
    ScreenHigh, ///< multicolour: bits 01, the screen byte's high nybble
    ScreenLow,  ///< multicolour: bits 10, its low nybble
    ColourRAM,  ///< multicolour: bits 11, colour RAM
    Lost        ///< no place: the unit breaks the rule
};

/// The colours kept beside a picture's pixels that its C64 bytes depend on.
struct ColourSources {
    unsigned char background; ///< B, where the mode has one
    unsigned char strip[3];   ///< the FLI strip's colours of columns 0-7, 8-15 and 16-23
};

/// One unit of the editor's picture as its conversion finds it.
struct UnitColours {
    unsigned char counted;    ///< what the clash counts keep for it: its colours (the FLI strip 0); for a
                              ///< multicolour cell 3 when it breaks the rule, else 1
    unsigned char ink, paper; ///< two colours a unit: the 1-bits' colour and the 0-bits' (a unit of one
                              ///< colour has it twice, one of more its lowest two)
    unsigned char
        inkRows[8]; ///< two colours a unit: the 1-bits of each of its pixel rows, bit 7 the leftmost
};

/// One mode's rules.
struct ModeRules {
    PictureMode mode;
    const char *notice;        ///< what the editor says when it switches to the mode
    const char *label;         ///< its toggle's caption on the panel; hires has none
    const char *unitName;      ///< what its unit is called: "cell" or "slice"
    const char *washLegend;    ///< what the budget wash's colours mean
    const char *exportFormat;  ///< the --format name of the file "Export C64bmp" writes
    int pixelWidth;            ///< picture columns of a pixel: 1, or 2 for a wide pixel
    int unitColumns, unitRows; ///< picture columns and rows of a unit
    int stripWidth;            ///< columns of the FLI strip at the left edge, 0 for none
    BackgroundKind background; ///< the colour units share
    int ownColours;            ///< the colours a unit may show besides the background
    Place places[4];           ///< where a unit keeps its colours, in the order of the encoding
    bool afliFlag, wideFlag;   ///< the two flags the configuration and the recovery file store it as
    PictureMode untoldAs;      ///< the mode a file that does not tell its mode reads into in this mode
    int gridTexts;             ///< the first of its grid modes' names in the status texts

    /// Paints picture pixel (x, y) (inside the picture) with a colour 0-15 as the clash mode allows.
    void (*paint)(int x, int y, unsigned char colour);
    /// Converts the editor's unit holding picture pixel (x, y), changing nothing.
    UnitColours (*unitColours)(int x, int y);
    /// The clash counts of cell c's units, in counts[0] (a cell) or counts[0..7] (its slices).
    void (*countCell)(int c, unsigned char counts[8]);
    /// The colours unit k of cell c may still take, its cell's counts being fresh: 0 up to ownColours.
    signed char (*room)(int c, int k);
    /// Fills in what the unit holding pixel (x, y) holds and where each colour is kept.
    void (*inspect)(UnitReport &report, int x, int y, const UnitColours &unit);
    /// Cell c of the pixels as the C64 bytes of the mode.
    CellBytes (*encodeCell)(const PixelColumns &pixels, const ColourSources &sources, int c);
    /// Converts a raster into the chosen units by the best colours of each unit; background is the B to keep,
    /// -1 for the best of all 16, where the mode has one.
    void (*bestConversion)(BITMAP *image, Dither dither, int background, const std::vector<bool> &units);
};

extern PictureMode Mode; ///< the picture's mode, changed only by SetPictureMode
extern const std::array<ModeRules, NoOfModes> ModeTable; ///< the row of each mode, in the order of the enum

/// The row of a mode.
inline const ModeRules &RulesOf(PictureMode mode) {
    return ModeTable[static_cast<int>(mode)];
}

/// The row of the mode in force.
inline const ModeRules &Rules() {
    return RulesOf(Mode);
}

/// Switches the picture's mode; no pixel changes.
void SetPictureMode(PictureMode mode);
/// The mode stored as these two flags (the configuration's, a recovery file's); one not stored by any mode
/// is hires with AFLI when afli is set, as the modes exclude each other.
PictureMode ModeStoredAs(bool afli, bool wide);
/// The index of unit (x, y)'s entry among its cell's eight clash counts: 0 for a cell, the row for a slice.
inline int UnitEntry(int y) {
    return y % 8 / Rules().unitRows;
}
