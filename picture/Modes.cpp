/*
 * Builds the mode table at compile time. RowOf gives each PictureMode its ModeRules row, and Rows
 * lays the rows out in enum order so that RulesOf can index the table by the enum's value. Mode
 * holds the mode in force and changes only through SetPictureMode. ModeStoredAs maps the two
 * stored flags back to a mode by scanning the rows. Hires and AFLI share BestPairs as their best
 * conversion.
 */
#include "picture/Modes.h"

#include "picture/BestPair.h"
#include "picture/Budget.h"
#include "picture/Conversion.h"
#include "picture/Plotting.h"

// A program starts in hires until a mode is set.
PictureMode Mode = PictureMode::Hires;

namespace {
// The first of a mode's grid-mode names in the status texts; a row's gridTexts is one of these two
// offsets.
constexpr int GridTextsCells = 0;  // " OFF ", " ALL ", "BLOCK"
constexpr int GridTextsSlices = 4; // "OFF-A", "ALL-A", "SLICE"
constexpr const char *TwoColourLegend = "red clash, yellow +1, green +2";

// Hires, AFLI: the best pair of each unit; there is no background to keep.
void BestPairs(BITMAP *image, Dither dither, int, const UnitSet &units) {
    // The unnamed int is the background to keep, which the two-colour modes ignore.
    ConvBestPair(image, dither, units);
}

// The row of a mode: every mode has one, or the table below does not compile.
constexpr ModeRules RowOf(PictureMode mode) {
    // The switch has no default, so a mode left out falls through to the throw below.
    switch (mode) {
    case PictureMode::Hires:
        return {mode,
                "Hires mode",
                "",
                "cell",
                TwoColourLegend,
                "prg",
                1,
                8,
                8,
                0,
                BackgroundKind::None,
                2,
                {Place::Ink, Place::Paper},
                false,
                false,
                mode,
                GridTextsCells,
                PaintCellPixel,
                HiresUnitColours,
                CountHiresCell,
                TwoColourRoom,
                InspectTwoColourUnit,
                EncodeHiresCell,
                BestPairs};
    case PictureMode::AFLI:
        return {mode,
                "AFLI mode",
                "AFLI",
                "slice",
                TwoColourLegend,
                "prg",
                1,
                8,
                1,
                FLIstripWidth,
                BackgroundKind::None,
                2,
                {Place::Ink, Place::Paper},
                true,
                false,
                mode,
                GridTextsSlices,
                PaintSlicePixel,
                SliceColours,
                CountAFLICell,
                TwoColourRoom,
                InspectTwoColourUnit,
                EncodeAFLICell,
                BestPairs};
    case PictureMode::Multicolour:
        return {mode,
                "Multicolour mode",
                "MC",
                "cell",
                "red clash, yellow +1, green +2, blue +3",
                "koa",
                2,
                8,
                8,
                0,
                BackgroundKind::Picture,
                3,
                {Place::Background, Place::ScreenHigh, Place::ScreenLow, Place::ColourRAM},
                false,
                true,
                PictureMode::Hires,
                GridTextsCells,
                PaintWidePixel,
                MulticolourUnitColours,
                CountMulticolourCell,
                MulticolourRoom,
                InspectMulticolourCell,
                EncodeMCCell,
                ConvBestMulticolour};
    case PictureMode::Count:
        break;
    }
    // Rows() is evaluated for a constexpr variable, and a throw reached there is not a constant
    // expression, so a missing row stops compilation.
    throw "a picture mode without a row"; // in a constant expression: a compile error
}

constexpr std::array<ModeRules, NoOfModes> Rows() {
    std::array<ModeRules, NoOfModes> rows{};
    // Row m holds mode m, which is the order RulesOf relies on.
    for (int m = 0; m < NoOfModes; m++) rows[m] = RowOf(static_cast<PictureMode>(m));
    return rows;
}
} // namespace

constexpr std::array<ModeRules, NoOfModes> ModeTable = Rows();

void SetPictureMode(PictureMode mode) {
    Mode = mode;
}

PictureMode ModeStoredAs(bool afli, bool wide) {
    // An exact match of both flags comes first, e.g. (true, false) gives AFLI.
    for (const ModeRules &rules : ModeTable)
        if (rules.afliFlag == afli && rules.wideFlag == wide) return rules.mode;
    // With no exact match, the same afli flag without wide pixels is taken, e.g. (true, true)
    // gives AFLI.
    for (const ModeRules &rules : ModeTable)
        if (rules.afliFlag == afli && !rules.wideFlag) return rules.mode;
    // Reached only if no row has this afli flag without wide pixels.
    return PictureMode::Hires;
}
