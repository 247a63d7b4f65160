#include "picture/BestPair.h"

#include "picture/Budget.h"
#include "picture/Picture.h"

#include <allegro.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {
constexpr int NoOfPixels = FieldSizeX * FieldSizeY; ///< pixels of the picture
constexpr int CellPixels = ChrSizeX * ChrSizeY;     ///< pixels of a cell, the largest unit
constexpr float WhiteX = 0.95047f;                  ///< X of the D65 white (Y is 1)
constexpr float WhiteZ = 1.08883f;                  ///< Z of the D65 white
constexpr int MixSteps = 16; ///< a pair's mixes are weighed in sixteenths, the levels of the 4 x 4 pattern
/// Bayer's 4 x 4 ordered dither matrix: the rank 0..15 of pixel (x mod 4, y mod 4), as [y mod 4][x mod 4].
constexpr int Bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// The two colour indices a unit draws from.
struct Pair {
    unsigned char first, second;
};

// A unit's summed pixel differences to a pair's nearer colour, then to both colours; the second sum only
// tells apart pairs whose first sums tie, as when one colour is the nearer for every pixel.
struct PairCost {
    float nearer, both;
    bool operator<(const PairCost &other) const {
        return nearer < other.nearer || (nearer == other.nearer && both < other.both);
    }
};

// The raster's pixels and the palette's colours, each converted once.
struct Colours {
    std::vector<LabColour> lab; // pixel (x, y) at y * 320 + x
    LinearRGB paletteLight[16];
    LabColour paletteLab[16];
    LabColour mixes[16][16][MixSteps + 1]; // [i][j][k]: (MixSteps - k) parts of colour i, k of j, in light
};

LinearRGB operator+(const LinearRGB &p, const LinearRGB &q) {
    return {p.r + q.r, p.g + q.g, p.b + q.b};
}

LinearRGB operator-(const LinearRGB &p, const LinearRGB &q) {
    return {p.r - q.r, p.g - q.g, p.b - q.b};
}

LinearRGB operator*(float share, const LinearRGB &p) {
    return {share * p.r, share * p.g, share * p.b};
}

float Dot(const LinearRGB &p, const LinearRGB &q) {
    return p.r * q.r + p.g * q.g + p.b * q.b;
}

// Linear light of `share` parts of b mixed with 1 - share of a.
LinearRGB Mix(const LinearRGB &a, const LinearRGB &b, float share) {
    return a + share * (b - a);
}

// sRGB's decoding of an 8-bit channel value into linear light.
float DecodeChannel(int value) {
    const float c = static_cast<float>(value) / 255;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// CIE's function of a tristimulus value over the white's: a cube root, straight near black.
float LabF(float t) {
    constexpr float delta = 6.0f / 29;
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0f / 29;
}

// Reads the raster's top-left 320 x 200 pixels (getpixel gives -1, white, beyond its edges) and the palette.
void ReadColours(BITMAP *image, Colours &colours) {
    colours.lab.resize(NoOfPixels);
    for (int y = 0; y < FieldSizeY; y++)
        for (int x = 0; x < FieldSizeX; x++) colours.lab[y * FieldSizeX + x] = ToLab(getpixel(image, x, y));
    for (int c = 0; c < 16; c++) {
        colours.paletteLight[c] = ToLinear(C64Palette[c]);
        colours.paletteLab[c] = ToLab(colours.paletteLight[c]);
    }
    for (int i = 0; i < 16; i++)
        for (int j = 0; j < 16; j++)
            for (int k = 0; k <= MixSteps; k++)
                colours.mixes[i][j][k] = ToLab(
                    Mix(colours.paletteLight[i], colours.paletteLight[j], static_cast<float>(k) / MixSteps));
}

// Sum over a unit's n pixels of the nearer of two colours' differences p[k] and q[k]; a sum per pixel column
// first, which the compiler keeps in one vector.
float NearerSum(const float *p, const float *q, int n) {
    float columns[ChrSizeX] = {};
    for (int k = 0; k < n; k += ChrSizeX)
        for (int b = 0; b < ChrSizeX; b++) columns[b] += std::min(p[k + b], q[k + b]);
    float sum = 0;
    for (const float column : columns) sum += column;
    return sum;
}

// The pair of least cost for the unit whose top-left pixel is (x0, y0); the first such pair, i < j, wins.
Pair BestPairOf(const Colours &colours, int x0, int y0, int rows) {
    float distance[16][CellPixels]; // [colour][pixel p of the unit, row by row]
    float total[16] = {};           // [colour]: summed over the unit's pixels
    const int n = ChrSizeX * rows;
    for (int p = 0; p < n; p++) {
        const LabColour &lab = colours.lab[(y0 + p / ChrSizeX) * FieldSizeX + x0 + p % ChrSizeX];
        for (int c = 0; c < 16; c++) total[c] += distance[c][p] = DeltaE76(lab, colours.paletteLab[c]);
    }
    Pair best = {0, 0};
    PairCost bestCost = {std::numeric_limits<float>::infinity(), 0};
    for (int i = 0; i < 16; i++)
        for (int j = i + 1; j < 16; j++) {
            const PairCost cost = {NearerSum(distance[i], distance[j], n), total[i] + total[j]};
            if (cost < bestCost) {
                best = {static_cast<unsigned char>(i), static_cast<unsigned char>(j)};
                bestCost = cost;
            }
        }
    return best;
}

// AFLI: a slice in the FLI strip shows light grey for colour 15 and the strip colour for any other index.
Pair StripPair(int x0) {
    return {15, static_cast<unsigned char>(ShownColour(x0, 0) & 15)};
}

// The pair of each chosen unit, numbered as UnitOf counts; the others' are not worked out.
std::vector<Pair> ChoosePairs(const Colours &colours, const UnitSet &units) {
    const int rows = UnitRows();
    std::vector<Pair> pairs;
    for (int y0 = 0; y0 < FieldSizeY; y0 += rows)
        for (int x0 = 0; x0 < FieldSizeX; x0 += ChrSizeX)
            if (!units[UnitOf(x0, y0)])
                pairs.push_back({0, 0});
            else if (x0 < Rules().stripWidth)
                pairs.push_back(StripPair(x0));
            else
                pairs.push_back(BestPairOf(colours, x0, y0, rows));
    return pairs;
}

// The pair's colour nearer to the pixel in L*a*b*; the first on a tie.
unsigned char Nearer(const Colours &colours, Pair pair, const LabColour &lab) {
    const float toFirst = DeltaE76(lab, colours.paletteLab[pair.first]);
    return DeltaE76(lab, colours.paletteLab[pair.second]) < toFirst ? pair.second : pair.first;
}

// Of 0 to count - 1, the first k of least difference(k).
template <typename Difference> int FirstLeast(int count, Difference difference) {
    int best = 0;
    float bestDifference = difference(0);
    for (int k = 1; k < count; k++) {
        const float candidate = difference(k);
        if (candidate < bestDifference) {
            best = k;
            bestDifference = candidate;
        }
    }
    return best;
}

// The sixteenths of the pair's second colour in the mix whose light lies nearest to the pixel in L*a*b*; the
// fewest on a tie.
int MixLevel(const Colours &colours, Pair pair, const LabColour &lab) {
    const LabColour *mixes = colours.mixes[pair.first][pair.second];
    return FirstLeast(MixSteps + 1, [&](int k) { return DeltaE76(lab, mixes[k]); });
}

// The ordered dither: the second colour where the pixel's mix level is above the Bayer rank of (x, y).
unsigned char OrderedPick(Pair pair, int mixLevel, int x, int y) {
    return mixLevel > Bayer4[y % 4][x % 4] ? pair.second : pair.first;
}

// Floyd-Steinberg error diffusion in linear light, row by row. A pixel wants the light of its mix level plus
// the error passed to it, takes the nearer colour of its pair to that, and passes on what it missed along the
// way between the two (the rest no colour of the pair could make up): 7/16 to the right, 3/16 down left,
// 5/16 down, 1/16 down right. Errors cross unit borders; those leaving the picture are dropped. In
// multicolour x counts wide pixels.
class Diffusion {
  public:
    unsigned char Take(const Colours &colours, Pair pair, int mixLevel, int x) {
        const LinearRGB &a = colours.paletteLight[pair.first], &b = colours.paletteLight[pair.second];
        const float level = static_cast<float>(mixLevel) / MixSteps;
        const float place = PlaceBetween(a, b, Mix(a, b, level) + thisRow[x + 1]);
        const unsigned char chosen = place > 0.5f ? pair.second : pair.first;
        const float missed = std::clamp(place, 0.0f, 1.0f) - (chosen == pair.second ? 1.0f : 0.0f);
        const LinearRGB error = missed * (b - a);
        thisRow[x + 2] = thisRow[x + 2] + 7.0f / 16 * error;
        nextRow[x] = nextRow[x] + 3.0f / 16 * error;
        nextRow[x + 1] = nextRow[x + 1] + 5.0f / 16 * error;
        nextRow[x + 2] = nextRow[x + 2] + 1.0f / 16 * error;
        return chosen;
    }
    void NextRow() {
        thisRow.swap(nextRow);
        std::fill(nextRow.begin(), nextRow.end(), LinearRGB{0, 0, 0});
    }

  private:
    // Where light lies on the way from a (0) to b (1), measured along that way; 0 when a and b are the same.
    static float PlaceBetween(const LinearRGB &a, const LinearRGB &b, const LinearRGB &light) {
        const float length2 = Dot(b - a, b - a);
        return length2 > 0 ? Dot(light - a, b - a) / length2 : 0;
    }
    // Error waiting for pixel x of this row and the next at x + 1; one spare entry at each end.
    std::vector<LinearRGB> thisRow = std::vector<LinearRGB>(FieldSizeX + 2, LinearRGB{0, 0, 0});
    std::vector<LinearRGB> nextRow = thisRow;
};

// Draws every visible pixel of the chosen units from its unit's pair as the dither says.
void DrawPixels(const Colours &colours, const std::vector<Pair> &pairs, const UnitSet &units, Dither dither) {
    Diffusion diffusion;
    for (int y = 0; y < FieldSizeY; y++) {
        for (int x = 0; x < FieldSizeX; x++) {
            const int unit = UnitOf(x, y);
            if (!units[unit]) continue; // what diffusion passes to it is dropped
            const Pair pair = pairs[unit];
            const int i = y * FieldSizeX + x;
            switch (dither) {
            case Dither::None:
                BmpPixel(x, y) = Nearer(colours, pair, colours.lab[i]);
                break;
            case Dither::Ordered:
                BmpPixel(x, y) = OrderedPick(pair, MixLevel(colours, pair, colours.lab[i]), x, y);
                break;
            case Dither::Diffusion:
                BmpPixel(x, y) = diffusion.Take(colours, pair, MixLevel(colours, pair, colours.lab[i]), x);
                break;
            }
        }
        diffusion.NextRow();
    }
}

// Multicolour: a cell's 4 x 8 wide pixels, the colour B every cell shares and the three of its own.
constexpr int WidePixels = ChrSizeX / 2 * ChrSizeY; ///< wide pixels of a multicolour cell
constexpr int SetSize = 4;                          ///< colours of a multicolour cell: B and three more

// A multicolour cell's colours, B first; a wide pixel takes the first nearest.
struct ColourSet {
    unsigned char colour[SetSize];
};

// A wide pixel's difference to a colour: its left pixel's plus its right pixel's.
float WideDifference(const LabColour &left, const LabColour &right, const LabColour &colour) {
    return DeltaE76(left, colour) + DeltaE76(right, colour);
}

// The two raster pixels of wide pixel p of the cell whose top-left pixel is (x0, y0), p counting row by row.
const LabColour &LeftOf(const Colours &colours, int x0, int y0, int p) {
    return colours.lab[(y0 + p / (ChrSizeX / 2)) * FieldSizeX + x0 + 2 * (p % (ChrSizeX / 2))];
}
const LabColour &RightOf(const Colours &colours, int x0, int y0, int p) {
    return (&LeftOf(colours, x0, y0, p))[1];
}

// For every choice of B, the least summed difference of a cell and its three other colours.
struct CellChoice {
    float cost[16];
    unsigned char others[16][SetSize - 1];
};

// Tries every set of four colours on the cell: a set's sum serves each of its four members as B, and a cell
// needing fewer colours loses nothing to a fourth. The first set of least sum wins, sets counted in order.
CellChoice ChooseCellColours(const Colours &colours, int x0, int y0) {
    float difference[16][WidePixels]; // [colour][wide pixel]
    for (int p = 0; p < WidePixels; p++)
        for (int c = 0; c < 16; c++)
            difference[c][p] = WideDifference(LeftOf(colours, x0, y0, p), RightOf(colours, x0, y0, p),
                                              colours.paletteLab[c]);
    float nearerOfTwo[16][16][WidePixels]; // [i][j], i < j: the nearer of i and j
    for (int i = 0; i < 16; i++)
        for (int j = i + 1; j < 16; j++)
            for (int p = 0; p < WidePixels; p++)
                nearerOfTwo[i][j][p] = std::min(difference[i][p], difference[j][p]);
    CellChoice choice;
    std::fill(std::begin(choice.cost), std::end(choice.cost), std::numeric_limits<float>::infinity());
    for (int a = 0; a < 16; a++)
        for (int b = a + 1; b < 16; b++)
            for (int c = b + 1; c < 16; c++)
                for (int d = c + 1; d < 16; d++) {
                    const float sum = NearerSum(nearerOfTwo[a][b], nearerOfTwo[c][d], WidePixels);
                    const unsigned char set[SetSize] = {
                        static_cast<unsigned char>(a), static_cast<unsigned char>(b),
                        static_cast<unsigned char>(c), static_cast<unsigned char>(d)};
                    for (int m = 0; m < SetSize; m++) {
                        if (!(sum < choice.cost[set[m]])) continue;
                        choice.cost[set[m]] = sum;
                        std::remove_copy(set, set + SetSize, choice.others[set[m]], set[m]);
                    }
                }
    return choice;
}

// B: the given background, else the colour whose cells' least sums add up least (the lowest on a tie).
int ChooseBackground(const std::vector<CellChoice> &choices, int background) {
    if (background >= 0) return background;
    double total[16] = {};
    for (const CellChoice &choice : choices)
        for (int c = 0; c < 16; c++) total[c] += choice.cost[c];
    return static_cast<int>(std::min_element(total, total + 16) - total);
}

// Each chosen cell's colours under the best B, cells counted row by row; sets BackgroundCol. A cell not
// chosen costs nothing under any B.
std::vector<ColourSet> ChooseColourSets(const Colours &colours, int background, const UnitSet &units) {
    std::vector<CellChoice> choices;
    for (int y0 = 0; y0 < FieldSizeY; y0 += ChrSizeY)
        for (int x0 = 0; x0 < FieldSizeX; x0 += ChrSizeX)
            choices.push_back(units[UnitOf(x0, y0)] ? ChooseCellColours(colours, x0, y0) : CellChoice{});
    BackgroundCol = static_cast<unsigned char>(ChooseBackground(choices, background));
    std::vector<ColourSet> sets;
    for (const CellChoice &choice : choices) {
        const unsigned char *others = choice.others[BackgroundCol];
        sets.push_back({{BackgroundCol, others[0], others[1], others[2]}});
    }
    return sets;
}

// The set's colour nearest to the wide pixel; the first on a tie.
unsigned char NearestOf(const Colours &colours, const ColourSet &set, const LabColour &left,
                        const LabColour &right) {
    return set.colour[FirstLeast(
        SetSize, [&](int k) { return WideDifference(left, right, colours.paletteLab[set.colour[k]]); })];
}

// A pair of the set and the sixteenths of its second colour in a mix.
struct MixChoice {
    Pair pair;
    int level;
};

// The mix of the set's two colours nearest to the wide pixel (in set order) nearest to it; of their mixes the
// one nearest to the wide pixel, the fewest sixteenths of the second on a tie. Mixing only neighbours keeps a
// dither from drawing a dark grey as black and white.
MixChoice NearestMix(const Colours &colours, const ColourSet &set, const LabColour &left,
                     const LabColour &right) {
    float difference[SetSize];
    for (int k = 0; k < SetSize; k++)
        difference[k] = WideDifference(left, right, colours.paletteLab[set.colour[k]]);
    int order[SetSize] = {0, 1, 2, 3};
    std::stable_sort(order, order + SetSize, [&](int i, int j) { return difference[i] < difference[j]; });
    const Pair pair = {set.colour[std::min(order[0], order[1])], set.colour[std::max(order[0], order[1])]};
    const LabColour *mixes = colours.mixes[pair.first][pair.second];
    return {pair, FirstLeast(MixSteps + 1, [&](int k) { return WideDifference(left, right, mixes[k]); })};
}

// Draws every wide pixel of the chosen cells from its cell's set as the dither says: the nearest colour, or
// the nearest mix of two of the set drawn by the 4 x 4 pattern (on the wide pixels' grid) or by error
// diffusion.
void DrawWidePixels(const Colours &colours, const std::vector<ColourSet> &sets, const UnitSet &units,
                    Dither dither) {
    Diffusion diffusion;
    for (int y = 0; y < FieldSizeY; y++) {
        for (int x = 0; x < FieldSizeX; x += 2) {
            const int cell = UnitOf(x, y);
            if (!units[cell]) continue; // what diffusion passes to it is dropped
            const ColourSet &set = sets[cell];
            const LabColour &left = colours.lab[y * FieldSizeX + x], &right = (&left)[1];
            const int wide = x / 2;
            unsigned char colour = 0;
            if (dither == Dither::None) {
                colour = NearestOf(colours, set, left, right);
            } else {
                const MixChoice mix = NearestMix(colours, set, left, right);
                colour = dither == Dither::Ordered ? OrderedPick(mix.pair, mix.level, wide, y)
                                                   : diffusion.Take(colours, mix.pair, mix.level, wide);
            }
            BmpPixel(x, y) = BmpPixel(x + 1, y) = colour;
        }
        diffusion.NextRow();
    }
}
} // namespace

LinearRGB ToLinear(int colour) {
    static const std::array<float, 256> decoded = [] {
        std::array<float, 256> table{};
        for (int v = 0; v < 256; v++) table[v] = DecodeChannel(v);
        return table;
    }();
    return {decoded[colour >> 16 & 0xFF], decoded[colour >> 8 & 0xFF], decoded[colour & 0xFF]};
}

LabColour ToLab(const LinearRGB &light) {
    const float x = (0.4124564f * light.r + 0.3575761f * light.g + 0.1804375f * light.b) / WhiteX;
    const float y = 0.2126729f * light.r + 0.7151522f * light.g + 0.0721750f * light.b;
    const float z = (0.0193339f * light.r + 0.1191920f * light.g + 0.9503041f * light.b) / WhiteZ;
    const float fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

LabColour ToLab(int colour) {
    return ToLab(ToLinear(colour));
}

float DeltaE76(const LabColour &p, const LabColour &q) {
    const float dL = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
    return std::sqrt(dL * dL + da * da + db * db);
}

bool DitherFromName(const char *name, Dither &dither) {
    static const struct {
        const char *name;
        Dither dither;
    } names[] = {{"none", Dither::None}, {"ordered", Dither::Ordered}, {"diffusion", Dither::Diffusion}};
    for (const auto &entry : names)
        if (std::strcmp(name, entry.name) == 0) {
            dither = entry.dither;
            return true;
        }
    return false;
}

void ConvBestPair(BITMAP *image, Dither dither, const UnitSet &units) {
    Colours colours;
    ReadColours(image, colours);
    DrawPixels(colours, ChoosePairs(colours, units), units, dither);
}

void ConvBestMulticolour(BITMAP *image, Dither dither, int background, const UnitSet &units) {
    Colours colours;
    ReadColours(image, colours);
    DrawWidePixels(colours, ChooseColourSets(colours, background, units), units, dither);
}
