// The conversion quality report: ImageMagick's built-in pictures, scaled to 320 x 200, converted by the
// editor's import and by the best colours, in hires and in multicolour, each compared with its source as the
// C64 shows the hires data file or the Koala file. Prints the mean CIE76 difference per pixel, plain and
// after a 3 x 3 box blur of both pictures in linear light (how a dither reads at a distance), beside the
// exhaustive multicolour optimum counted here by brute force, and checks the targets; exits 1 when one is
// missed, 2 when a picture cannot be made. With a path as its argument it also writes the first picture's
// conversions side by side there, as a PNG scaled up 2x.
#include "Headless.h"

#include "files/FilePicture.h"
#include "files/Formats.h"
#include "picture/BestPair.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"

#include <allegro.h>
#include <loadpng.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
using Screen = std::vector<int>; // 320 x 200 colours 0xRRGGBB, row by row

// A way of turning a raster into the picture, in hires or in multicolour.
struct Method {
    const char *name;
    bool multicolour;
    void (*convert)(BITMAP *image);
};
// The editor's import under clash mode OFF, and under SET.
void ImportClashOff(BITMAP *image) {
    ClashTestMode = ClashMode::Off;
    ConvBackBMP(image);
}
void ImportClashSet(BITMAP *image) {
    ClashTestMode = ClashMode::Set;
    ConvBackBMP(image);
}
/// The methods compared, in each mode the editor's import first.
const Method Methods[] = {
    {"import, clash mode OFF", false, ImportClashOff},
    {"import, clash mode SET", false, ImportClashSet},
    {"best pair", false, [](BITMAP *image) { ConvBestPair(image, Dither::None); }},
    {"best pair, ordered", false, [](BITMAP *image) { ConvBestPair(image, Dither::Ordered); }},
    {"best pair, diffusion", false, [](BITMAP *image) { ConvBestPair(image, Dither::Diffusion); }},
    {"MC import B 0, clash OFF", true, ImportClashOff},
    {"MC import B 0, clash SET", true, ImportClashSet},
    {"MC best", true, [](BITMAP *image) { ConvBestMulticolour(image, Dither::None, -1); }},
    {"MC best, ordered", true, [](BITMAP *image) { ConvBestMulticolour(image, Dither::Ordered, -1); }},
    {"MC best, diffusion", true, [](BITMAP *image) { ConvBestMulticolour(image, Dither::Diffusion, -1); }},
};
constexpr int NoOfMethods = static_cast<int>(std::size(Methods)); ///< methods compared
constexpr unsigned char MCimportB = 0; ///< the B of the multicolour imports: a new editor's B
constexpr int FirstMC = 5;            ///< the first multicolour method; each mode's methods in the same order
constexpr int ImportSet = 1;          ///< in each mode, the method the best colours must beat
constexpr int BestPlain = 2;          ///< in each mode, the best colours without dither
constexpr int MethodsAMode = 5;       ///< methods of each mode
constexpr double BestGain = 0.10;     ///< the best colours' least gain over the import (SET)
constexpr double OptimumSlack = 0.01; ///< how far the best multicolour conversion may lie above the optimum
const char *const Pictures[] = {"rose", "wizard", "logo"}; ///< ImageMagick's built-in pictures
constexpr int Scale = 2;                                   ///< magnification of the side-by-side picture
constexpr int CaptionHeight = 16;                          ///< caption strip under each panel
constexpr int PanelColumns = 3;                            ///< panels side by side

// A method's mean CIE76 differences per pixel from the source.
struct Score {
    double plain, blurred;
};

// The built-in picture scaled to 320 x 200 by /usr/bin/convert (given a minute) into a temporary PNG, loaded;
// nullptr when any step fails.
BITMAP *LoadBuiltin(const char *name) {
    char dir[] = "/tmp/pixolith-quality-XXXXXX";
    if (!mkdtemp(dir)) return nullptr;
    const std::string path = std::string(dir) + "/picture.png";
    const std::string command =
        std::string("timeout 60 /usr/bin/convert ") + name + ": -resize 320x200! PNG24:" + path;
    BITMAP *image = std::system(command.c_str()) == 0 ? load_png(path.c_str(), nullptr) : nullptr;
    std::remove(path.c_str());
    rmdir(dir);
    return image;
}

Screen SourceScreen(BITMAP *image) {
    Screen screen;
    for (int y = 0; y < FieldSizeY; y++)
        for (int x = 0; x < FieldSizeX; x++) screen.push_back(getpixel(image, x, y) & 0xFFFFFF);
    return screen;
}

// The picture as the C64 shows its hires data file or its Koala file: every cell converted as the export
// does, then decoded.
Screen ShownScreen() {
    static FilePicture picture, shown; // 64 KB each: not on the stack
    TakePicture(picture);
    const Format &format = ExportFormat(Mode);
    format.decode(format.encode(picture), shown);
    Screen screen;
    for (int y = 0; y < FieldSizeY; y++)
        for (int x = 0; x < FieldSizeX; x++) screen.push_back(C64Palette[shown.pixels[x][y]]);
    return screen;
}

std::vector<LabColour> LabOf(const Screen &screen) {
    std::vector<LabColour> lab;
    for (const int colour : screen) lab.push_back(ToLab(colour));
    return lab;
}

// Each pixel's light averaged with its neighbours' in a 3 x 3 box (the part inside the picture), in L*a*b*.
std::vector<LabColour> BlurredLab(const Screen &screen) {
    std::vector<LabColour> lab;
    for (int y = 0; y < FieldSizeY; y++)
        for (int x = 0; x < FieldSizeX; x++) {
            LinearRGB sum = {0, 0, 0};
            int n = 0;
            for (int v = std::max(y - 1, 0); v <= std::min(y + 1, FieldSizeY - 1); v++)
                for (int u = std::max(x - 1, 0); u <= std::min(x + 1, FieldSizeX - 1); u++, n++) {
                    const LinearRGB light = ToLinear(screen[v * FieldSizeX + u]);
                    sum = {sum.r + light.r, sum.g + light.g, sum.b + light.b};
                }
            lab.push_back(ToLab(LinearRGB{sum.r / n, sum.g / n, sum.b / n}));
        }
    return lab;
}

// The exhaustive multicolour optimum, by brute force: the least over every B of the summed least, cell by
// cell, over every three colours beside B, of the wide pixels' differences to the nearest of the four (a wide
// pixel's difference is its left pixel's plus its right pixel's); as a mean per pixel.
double MulticolourOptimum(const Screen &source) {
    const std::vector<LabColour> lab = LabOf(source);
    double total[16] = {};
    for (int y0 = 0; y0 < FieldSizeY; y0 += ChrSizeY)
        for (int x0 = 0; x0 < FieldSizeX; x0 += ChrSizeX) {
            double difference[16][ChrSizeX / 2 * ChrSizeY]; // [colour][wide pixel]
            for (int c = 0; c < 16; c++)
                for (int p = 0; p < ChrSizeX / 2 * ChrSizeY; p++) {
                    const int i = (y0 + p / 4) * FieldSizeX + x0 + p % 4 * 2;
                    const LabColour colour = ToLab(C64Palette[c]);
                    difference[c][p] = double(DeltaE76(lab[i], colour)) + DeltaE76(lab[i + 1], colour);
                }
            for (int background = 0; background < 16; background++) {
                double best = 1e30;
                for (int a = 0; a < 16; a++)
                    for (int b = a + 1; b < 16; b++)
                        for (int c = b + 1; c < 16; c++) {
                            double sum = 0;
                            for (int p = 0; p < ChrSizeX / 2 * ChrSizeY; p++)
                                sum += std::min({difference[background][p], difference[a][p],
                                                 difference[b][p], difference[c][p]});
                            best = std::min(best, sum);
                        }
                total[background] += best;
            }
        }
    return *std::min_element(total, total + 16) / (FieldSizeX * FieldSizeY);
}

double MeanDifference(const std::vector<LabColour> &p, const std::vector<LabColour> &q) {
    double sum = 0;
    for (std::size_t i = 0; i < p.size(); i++) sum += DeltaE76(p[i], q[i]);
    return sum / static_cast<double>(p.size());
}

Score ScoreOf(const Screen &source, const Screen &shown) {
    return {MeanDifference(LabOf(source), LabOf(shown)),
            MeanDifference(BlurredLab(source), BlurredLab(shown))};
}

// Draws a screen at (x0, y0), scaled up, with its caption underneath.
void DrawPanel(BITMAP *canvas, int x0, int y0, const Screen &screen, const char *caption) {
    for (int y = 0; y < FieldSizeY * Scale; y++)
        for (int x = 0; x < FieldSizeX * Scale; x++)
            putpixel(canvas, x0 + x, y0 + y, screen[y / Scale * FieldSizeX + x / Scale]);
    textout_ex(canvas, font, caption, x0 + 4, y0 + FieldSizeY * Scale + 4, 0xFFFFFF, -1);
}

// The source and each method's screen, captioned, in rows of PanelColumns; false when it cannot be written.
bool WriteSideBySide(const char *path, const std::vector<Screen> &screens) {
    const int panelW = FieldSizeX * Scale, panelH = FieldSizeY * Scale + CaptionHeight;
    const int rows = (static_cast<int>(screens.size()) + PanelColumns - 1) / PanelColumns;
    BITMAP *canvas = create_bitmap(panelW * PanelColumns, panelH * rows);
    clear_to_color(canvas, 0x202020);
    for (std::size_t k = 0; k < screens.size(); k++) {
        const int column = static_cast<int>(k) % PanelColumns, row = static_cast<int>(k) / PanelColumns;
        DrawPanel(canvas, column * panelW, row * panelH, screens[k], k ? Methods[k - 1].name : "source");
    }
    const bool written = save_png(path, canvas, nullptr) == 0;
    destroy_bitmap(canvas);
    return written;
}

// Prints a target's outcome; returns whether it is met.
bool Target(const char *picture, const char *what, double value, double limit) {
    const bool met = value < limit;
    std::printf("%-8s %-46s %7.3f < %7.3f  %s\n", picture, what, value, limit, met ? "met" : "MISSED");
    return met;
}

// Checks the targets on one picture's scores: in each mode the best colours at least BestGain below the
// import (SET); in hires each dither below the plain best pair once blurred (wide pixels dither too coarsely
// for the 3 x 3 blur to say as much of multicolour, which is reported only); the best multicolour conversion
// within OptimumSlack of the exhaustive optimum.
bool TargetsMet(const char *picture, const Score (&scores)[NoOfMethods], double optimum) {
    bool met = true;
    for (const int first : {0, FirstMC})
        met &= Target(picture,
                      (std::string(Methods[first + BestPlain].name) + " vs import (SET), plain").c_str(),
                      scores[first + BestPlain].plain, (1 - BestGain) * scores[first + ImportSet].plain);
    for (int m = BestPlain + 1; m < FirstMC; m++)
        met &= Target(picture, (std::string(Methods[m].name) + " vs best pair, blurred").c_str(),
                      scores[m].blurred, scores[BestPlain].blurred);
    met &= Target(picture, "MC best vs exhaustive optimum", scores[FirstMC + BestPlain].plain,
                  (1 + OptimumSlack) * optimum);
    return met;
}
} // namespace

int main(int argc, char **argv) {
    StartHeadless(FieldSizeX, FieldSizeY);
    SetPictureMode(PictureMode::Hires);
    DrawCol2 = DefaultBGcol;
    Score scores[std::size(Pictures)][NoOfMethods];
    double optimum[std::size(Pictures)];
    std::vector<Screen> firstScreens;
    std::printf("%-8s %-24s %12s %12s\n", "picture", "method", "mean dE76", "3x3 blurred");
    for (std::size_t p = 0; p < std::size(Pictures); p++) {
        BITMAP *image = LoadBuiltin(Pictures[p]);
        if (!image) {
            std::fprintf(stderr, "quality: /usr/bin/convert could not make the %s picture\n", Pictures[p]);
            return 2;
        }
        const Screen source = SourceScreen(image);
        if (p == 0) firstScreens.push_back(source);
        for (int m = 0; m < NoOfMethods; m++) {
            SetPictureMode(ModeStoredAs(false, Methods[m].multicolour));
            BackgroundCol = MCimportB; // not the B the last best conversion found
            Methods[m].convert(image);
            const Screen shown = ShownScreen();
            scores[p][m] = ScoreOf(source, shown);
            if (p == 0) firstScreens.push_back(shown);
            std::printf("%-8s %-24s %12.3f %12.3f\n", Pictures[p], Methods[m].name, scores[p][m].plain,
                        scores[p][m].blurred);
        }
        optimum[p] = MulticolourOptimum(source);
        std::printf("%-8s %-24s %12.3f\n", Pictures[p], "MC exhaustive optimum", optimum[p]);
        destroy_bitmap(image);
    }
    std::printf("\n");
    bool met = true;
    for (std::size_t p = 0; p < std::size(Pictures); p++)
        met &= TargetsMet(Pictures[p], scores[p], optimum[p]);
    if (argc > 1) {
        if (!WriteSideBySide(argv[1], firstScreens)) {
            std::fprintf(stderr, "quality: cannot write %s\n", argv[1]);
            return 2;
        }
        std::printf("\n%s conversions side by side: %s\n", Pictures[0], argv[1]);
    }
    return met ? 0 : 1;
}
