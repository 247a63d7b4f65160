/*
 * Tests how a cell or AFLI slice becomes its colour count, ink and paper colours, bitmap rows and
 * colour byte. ConvertCell writes counts into ClashCnt: entry c * 8 for a hires cell, c * 8 + row
 * for an AFLI slice. Rules().unitColours and Rules().encodeCell read the same picture and must
 * agree with those counts. The fixture saves the mode, DrawCol2 and the three strip colours and
 * restores them afterwards. StartPicture refills ClashCnt with 0xAA, so an entry that still holds
 * it was never written.
 */
#include "CellColours.h"

#include "picture/Conversion.h"
#include "picture/Picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

namespace {
class Conversion : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order here is the order TearDown reads back by index; a new saved value needs a new
        // slot in both places.
        saved = {static_cast<unsigned char>(Mode), DrawCol2, FLIbugCol1, FLIbugCol2, FLIbugCol3};
        // These strip colours come back as the low nybble of the strip cells' colour bytes: 0xF6,
        // 0xF7 and 0xF8 for cells 0, 1 and 2, with 15 in the high nybble.
        FLIbugCol1 = 6;
        FLIbugCol2 = 7;
        FLIbugCol3 = 8;
        DrawCol2 = 0;
    }
    void TearDown() override {
        SetPictureMode(static_cast<PictureMode>(saved[0]));
        DrawCol2 = saved[1];
        FLIbugCol1 = saved[2];
        FLIbugCol2 = saved[3];
        FLIbugCol3 = saved[4];
    }
    // A picture of colour 0 (the FLI strip 15 in AFLI mode) with clash counts full of rubbish.
    void StartPicture(int afli) {
        SetPictureMode((afli) ? PictureMode::AFLI : PictureMode::Hires);
        InitBmp();
        // 0xAA is no colour count, so any entry conversion writes stands out from it.
        std::memset(ClashCnt, 0xAA, sizeof ClashCnt);
    }
    std::array<unsigned char, 5> saved{};
};

TEST_F(Conversion, CellsAndSlicesGiveMasksColourBytesAndCounts) {
    struct Case {
        const char *name;
        int afli, cell;
        // Pixel (0, 0) is written before the cell is painted, so in cell 0 the painted rows
        // overwrite it.
        unsigned char topLeft; // colour of picture pixel (0, 0) when it lies outside the cell
        const char *rows[8];
        unsigned char masks[8];  // slot 0's mask of each row
        unsigned char bytes[8];  // colour byte: the cell's in [0], or each slice's
        unsigned char counts[8]; // colours counted: the cell's in [0], or each slice's
    };
    // Slot 0 holds the lower colour number, and its mask has a 1 where that colour lies. In the
    // first case, colours 3 and 9 give byte 0x39, and row "99933333" gives mask 0x1F.
    const Case cases[] = {
        {"40 pixels of 3 and 24 of 9",
         0,
         41,
         0,
         {"99933333", "99333339", "93333399", "33333999", "33339993", "33399933", "33999333", "39993333"},
         {0x1F, 0x3E, 0x7C, 0xF8, 0xF1, 0xE3, 0xC7, 0x8F},
         {0x39},
         {2}},
        {"colours 2, 5 and 7: a clash, the 7s show as 5",
         0,
         41,
         0,
         {"25555555", "72555555", "77255555", "77725555", "77772555", "77777255", "77777725", "77777772"},
         {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
         {0x25},
         {3}},
        {"single colour shared with pixel (0, 0): all 0-bits",
         0,
         41,
         6,
         {"66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666"},
         {0, 0, 0, 0, 0, 0, 0, 0},
         {0x66},
         {1}},
        {"single colour not shared with pixel (0, 0): all 1-bits, both nybbles the colour",
         0,
         41,
         0,
         {"66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666"},
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         {0x66},
         {1}},
        {"cell 0 of one colour always takes the single-colour rule",
         0,
         0,
         0,
         {"44444444", "44444444", "44444444", "44444444", "44444444", "44444444", "44444444", "44444444"},
         {0, 0, 0, 0, 0, 0, 0, 0},
         {0x44},
         {1}},
        {"FLI strip columns 0..7: 1-bits for colour 15, count 0 whatever the colours",
         1,
         0,
         15,
         {"ff000000", "ffffffff", "f1230000", "00000000", "0f0f0f0f", "f0f0f0f0", "12345678", "0000000f"},
         {0xC0, 0xFF, 0x80, 0x00, 0x55, 0xAA, 0x00, 0x01},
         {0xF6, 0xF6, 0xF6, 0xF6, 0xF6, 0xF6, 0xF6, 0xF6},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"FLI strip columns 8..15",
         1,
         1,
         15,
         {"0000ffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "12121212"},
         {0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00},
         {0xF7, 0xF7, 0xF7, 0xF7, 0xF7, 0xF7, 0xF7, 0xF7},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"FLI strip columns 16..23",
         1,
         2,
         15,
         {"f0000000", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff"},
         {0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         {0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"slices beyond the strip: own colour pairs, no single-colour rule",
         1,
         44,
         15,
         {"11441144", "02020202", "55567777", "ffffffff", "01234567", "89abcdef", "fedcba98", "00000001"},
         {0xCC, 0xAA, 0xE0, 0xFF, 0x80, 0x80, 0x01, 0xFE},
         {0x14, 0x02, 0x56, 0xFF, 0x01, 0x89, 0x89, 0x01},
         {2, 2, 3, 1, 8, 8, 8, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StartPicture(c.afli);
        // This must come before PaintCell, so that a case painting cell 0 wins over topLeft.
        BmpPixel(0, 0) = c.topLeft;
        const int x0 = SelChrPosX(c.cell);
        const int y0 = SelChrPosY(c.cell);
        PaintCell(x0, y0, c.rows);
        ConvertCell(c.cell);
        const CellBytes bytes = Rules().encodeCell(EditorPixels(), EditorSources(), c.cell);
        for (int r = 0; r < 8; r++) {
            // A hires cell has one entry for all eight rows; an AFLI slice's entry is its own row.
            const int k = c.afli ? r : 0; // the unit's entry: the cell's, or the slice's
            // (x0 + r, y0 + r) stays inside the cell, since r < 8, and in AFLI it picks slice r.
            const UnitColours unit = Rules().unitColours(x0 + r, y0 + r);
            EXPECT_EQ(unit.counted, c.counts[k]) << "row " << r;
            EXPECT_EQ(unit.ink * 16 + unit.paper, c.bytes[k]) << "row " << r;
            // inkRows counts from the unit's first row: row r of a hires cell, but row 0 of a
            // one-row slice.
            EXPECT_EQ(unit.inkRows[r - k], c.masks[r]) << "row " << r;
            EXPECT_EQ(ClashCnt[c.cell * 8 + k], c.counts[k]) << "row " << r;
            EXPECT_EQ(bytes.colours[k], c.bytes[k]) << "row " << r;
            EXPECT_EQ(bytes.bitmap[r], c.masks[r]) << "row " << r;
        }
    }
}

TEST_F(Conversion, DetectClashesCountsEveryCellOrSlice) {
    StartPicture(0);
    BmpPixel(40, 0) = 1; // cell 5: colours 0, 1, 2
    BmpPixel(47, 7) = 2;
    BmpPixel(319, 199) = 3; // cell 999: colours 0, 3, 4
    BmpPixel(312, 192) = 4;
    BmpPixel(100, 100) = 5; // cell 492: two colours
    DetectClashes();
    for (int c = 0; c < 1000; c++) {
        // Cells are numbered x / 8 + (y / 8) * 40. For example, (100, 100) gives 12 + 12 * 40 =
        // 492, and (319, 199) gives 39 + 24 * 40 = 999.
        const int expected = (c == 5 || c == 999) ? 3 : (c == 492 ? 2 : 1);
        ASSERT_EQ(ClashCnt[c * 8], expected) << "cell " << c;
    }

    StartPicture(1);
    BmpPixel(3, 0) = 1; // FLI strip slice with colours 15, 1, 2: never a clash
    BmpPixel(4, 0) = 2;
    BmpPixel(33, 11) = 1; // cell 44, slice 3: colours 0, 1, 2
    BmpPixel(34, 11) = 2;
    BmpPixel(33, 12) = 1; // cell 44, slice 4: two colours
    DetectClashes();
    for (int c = 0; c < 1000; c++)
        for (int r = 0; r < 8; r++) {
            // Cells starting left of x 24 form the strip and count 0. Each other slice of the
            // blank picture holds one colour. Cell 44 starts at (32, 8), so y 11 is its slice 3.
            int expected = SelChrPosX(c) < 24 ? 0 : 1;
            if (c == 44 && r == 3) expected = 3;
            if (c == 44 && r == 4) expected = 2;
            ASSERT_EQ(ClashCnt[c * 8 + r], expected) << "cell " << c << " row " << r;
        }
    // The 320 entries after the 8000 for the picture must stay untouched by DetectClashes.
    for (int i = 8000; i < 8320; i++)
        ASSERT_EQ(ClashCnt[i], 0xAA) << "the row below the picture is left alone";
}

// Slots of rows r0 .. r0 + rows - 1 of the cell at (x0, y0) found colour by colour, the plain way:
// masks[s][r] and colours[s] for the n colours present, lowest first; returns n.
int PlainSlots(int x0, int y0, int r0, int rows, unsigned char masks[16][8], unsigned char colours[16]) {
    // n grows only when colour j is present. Masks written for an absent colour are overwritten by
    // the next colour's scan.
    int n = 0;
    for (int j = 0; j < 16; j++) {
        bool found = false;
        for (int r = r0; r < r0 + rows; r++) {
            masks[n][r] = 0;
            for (int b = 0; b < 8; b++)
                if (BmpPixel(x0 + b, y0 + r) == j) masks[n][r] |= 0x80 >> b;
            found = found || masks[n][r];
        }
        if (found) colours[n++] = static_cast<unsigned char>(j);
    }
    return n;
}

TEST_F(Conversion, RandomCellsMatchAColourByColourScan) {
    // A fixed seed makes a failing cell repeatable.
    std::mt19937 random(1234);
    for (int afli = 0; afli < 2; afli++) {
        SCOPED_TRACE(afli ? "AFLI" : "normal");
        StartPicture(afli);
        // Each cell draws from its own few colours, so that counts from 1 to 8 all occur.
        for (int c = 0; c < 1000; c++) {
            unsigned char choice[8];
            // Between 1 and 8 entries are drawn from, but entries may repeat, so a cell can hold
            // fewer colours than kinds.
            const int kinds = 1 + random() % 8;
            for (unsigned char &colour : choice) colour = static_cast<unsigned char>(random() % 16);
            for (int b = 0; b < 8; b++)
                for (int r = 0; r < 8; r++)
                    BmpPixel(SelChrPosX(c) + b, SelChrPosY(c) + r) = choice[random() % kinds];
        }
        unsigned char masks[16][8], colours[16];
        for (int c = 0; c < 1000; c++) {
            const int x0 = SelChrPosX(c), y0 = SelChrPosY(c);
            ConvertCell(c);
            const int rows = afli ? 1 : 8;
            for (int r0 = 0; r0 < 8; r0 += rows) {
                // Strip cells follow their own rule, checked in the table above.
                if (afli && x0 < 24) continue;
                SCOPED_TRACE("cell " + std::to_string(c) + " row " + std::to_string(r0));
                const int n = PlainSlots(x0, y0, r0, rows, masks, colours);
                const UnitColours unit = Rules().unitColours(x0, y0 + r0);
                // With rows 8, r0 is only ever 0, so the index is c * 8. With rows 1, it is c * 8
                // + r0.
                ASSERT_EQ(ClashCnt[c * 8 + r0 / rows], n);
                ASSERT_EQ(unit.counted, n);
                ASSERT_EQ(unit.ink, colours[0]);
                // With one colour, paper equals ink.
                ASSERT_EQ(unit.paper, colours[n > 1 ? 1 : 0]);
                // For a single colour, hires masks depend on pixel (0, 0), as the table cases
                // show, so masks are compared only when two or more colours are present.
                for (int r = 0; r < rows; r++)
                    if (n > 1) ASSERT_EQ(unit.inkRows[r], masks[0][r0 + r]);
            }
        }
    }
}

TEST_F(Conversion, OutOfRangeValuesNeverReachTheTables) {
    StartPicture(0);
    for (int b = 0; b < 8; b++)
        for (int r = 0; r < 8; r++) BmpPixel(8 + b, r) = b < 4 ? 0x13 : 0xF9; // read as colours 3 and 9
    const UnitColours cell = HiresUnitColours(8, 0);
    EXPECT_EQ(cell.counted, 2);
    EXPECT_EQ(cell.ink * 16 + cell.paper, 0x39);
    EXPECT_EQ(cell.inkRows[0], 0xF0);

    StartPicture(1);
    // 0x2E keeps its low nybble E next to 15 in the high one, giving 0xFE.
    FLIbugCol1 = 0x2E; // only the nybble reaches the colour byte
    EXPECT_EQ(EncodeAFLICell(EditorPixels(), EditorSources(), 0).colours[0], 0xFE);

    // Cells outside the picture count nothing.
    StartPicture(0);
    // -1 lies before the first cell and 1000 and 1040 lie past the last, so no entry may change,
    // including the 320 after the picture.
    for (const int c : {-1, 1000, 1040}) ConvertCell(c);
    for (unsigned char count : ClashCnt) ASSERT_EQ(count, 0xAA);
}
} // namespace
