#include "picture/Budget.h"

#include "picture/Conversion.h"
#include "picture/Picture.h"

#include <algorithm>

namespace {
// Adds n pixels of a colour at a place to the report, merged with an entry of the same colour and place.
void Add(UnitReport &report, unsigned char colour, Place place, int n) {
    for (int i = 0; i < report.count; i++)
        if (report.colours[i].colour == colour && report.colours[i].place == place) {
            report.colours[i].pixels += n;
            return;
        }
    report.colours[report.count++] = {colour, place, n};
}

// Units of a cell row and of a cell column.
int UnitsAcross() {
    return FieldSizeX / Rules().unitColumns;
}
} // namespace

signed char TwoColourRoom(int c, int k) {
    const int n = ClashCnt[c * 8 + k];
    return static_cast<signed char>(BreaksRule(n) ? BrokenRule : (n == 1 ? 1 : 0));
}

signed char MulticolourRoom(int c, int) {
    if (BreaksRule(ClashCnt[c * 8])) return BrokenRule;
    unsigned char free[16];
    return static_cast<signed char>(Rules().ownColours - FreeColours(SelChrPosX(c), SelChrPosY(c), free));
}

void InspectTwoColourUnit(UnitReport &report, int x, int y, const UnitColours &unit) {
    const int x0 = x - x % ChrSizeX, y0 = y - y % Rules().unitRows;
    for (int r = 0; r < Rules().unitRows; r++)
        for (int b = 0; b < ChrSizeX; b++) {
            const unsigned char colour = ShownColour(x0 + b, BmpPixel(x0 + b, y0 + r)) & 15;
            const bool ink = unit.inkRows[r] & pow2[b];
            Add(report, colour, ink ? Place::Ink : (colour == unit.paper ? Place::Paper : Place::Lost), 1);
        }
}

void InspectMulticolourCell(UnitReport &report, int x, int y, const UnitColours &) {
    const int c = CellOf(x, y);
    const CellBytes bytes = EncodeMCCell(EditorPixels(), EditorSources(), c);
    const unsigned char held[4] = {BackgroundCol, static_cast<unsigned char>(bytes.colours[0] >> 4),
                                   static_cast<unsigned char>(bytes.colours[0] & 15), bytes.colourRAM};
    Add(report, BackgroundCol, Place::Background, 0); // B is the cell's even where no pixel shows it
    const int x0 = SelChrPosX(c), y0 = SelChrPosY(c);
    for (int r = 0; r < ChrSizeY; r++)
        for (int k = 0; k < 4; k++) { // wide pixel 0 in bits 7-6
            const int pair = bytes.bitmap[r] >> (6 - 2 * k) & 3;
            const unsigned char colour = BmpPixel(x0 + 2 * k, y0 + r) & 15;
            const Place place = colour == held[pair] ? Rules().places[pair] : Place::Lost;
            Add(report, colour, place, 1);
        }
}

int UnitCount() {
    return UnitsAcross() * (FieldSizeY / UnitRows());
}

int UnitOf(int x, int y) {
    return y / UnitRows() * UnitsAcross() + x / Rules().unitColumns;
}

void UnitCentre(int u, int &x, int &y) {
    x = u % UnitsAcross() * Rules().unitColumns + Rules().unitColumns / 2;
    y = u / UnitsAcross() * UnitRows() + UnitRows() / 2;
}

int UnitRows() {
    return Rules().unitRows;
}

UnitSet AllUnits() {
    return UnitSet(UnitCount(), true);
}

UnitSet UnitsTouching(int x0, int y0, int x1, int y1) {
    const int left = std::clamp(std::min(x0, x1), 0, FieldSizeX - 1),
              right = std::clamp(std::max(x0, x1), 0, FieldSizeX - 1);
    const int top = std::clamp(std::min(y0, y1), 0, FieldSizeY - 1),
              bottom = std::clamp(std::max(y0, y1), 0, FieldSizeY - 1);
    UnitSet units(UnitCount(), false);
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x += ChrSizeX - x % ChrSizeX) units[UnitOf(x, y)] = true;
    return units;
}

UnitSet ClashingUnits(const UnitSet &units) {
    const int count = static_cast<int>(units.size());
    std::vector<bool> cells(NoOfChrX * NoOfChrY, false); // the cells of the chosen units, each refreshed once
    for (int u = 0; u < count; u++) {
        if (!units[u]) continue;
        int x, y;
        UnitCentre(u, x, y);
        cells[CellOf(x, y)] = true;
    }
    for (int c = 0; c < NoOfChrX * NoOfChrY; c++)
        if (cells[c]) ConvertCell(c);
    UnitSet clashing(units.size(), false);
    for (int u = 0; u < count; u++) {
        if (!units[u]) continue;
        int x, y;
        UnitCentre(u, x, y);
        clashing[u] = CountedClash(x, y);
    }
    return clashing;
}

int UnitsChosen(const UnitSet &units) {
    return static_cast<int>(std::count(units.begin(), units.end(), true));
}

void WorkOutRooms(signed char rooms[NoOfUnits], int x0, int y0, int x1, int y1) {
    for (int row = y0 / ChrSizeY; row <= y1 / ChrSizeY; row++)
        for (int column = x0 / ChrSizeX; column <= x1 / ChrSizeX; column++) {
            const int c = column + row * NoOfChrX;
            ConvertCell(c);
            for (int k = 0; k < ChrSizeY / UnitRows(); k++) rooms[c * 8 + k] = Rules().room(c, k);
        }
}

int NextClashUnit(int from, int step) {
    DetectClashes();
    const int count = UnitCount();
    if (from < 0 || from >= count) from = step > 0 ? count - 1 : 0;
    for (int i = 1; i <= count; i++) {
        const int u = ((from + step * i) % count + count) % count;
        int x, y;
        UnitCentre(u, x, y);
        if (CountedClash(x, y)) return u;
    }
    return -1;
}

UnitReport InspectUnit(int x, int y) {
    UnitReport report{};
    report.column = x / ChrSizeX;
    report.row = y / ChrSizeY;
    report.line = UnitRows() == 1 ? y % ChrSizeY : -1;
    const UnitColours unit = Rules().unitColours(x, y);
    report.clash = BreaksRule(unit.counted);
    Rules().inspect(report, x, y, unit);
    // in the order of the encoding: by place, then by colour
    std::sort(report.colours, report.colours + report.count, [](const UnitColour &a, const UnitColour &b) {
        return a.place != b.place ? a.place < b.place : a.colour < b.colour;
    });
    return report;
}
