// The command-line converter: every input kind to every output kind gives the file the editor's own load
// and writers give for the same picture and settings; the options change what the editor's settings
// change; files that cannot be read or written and usage errors end with their status and one message.
#include "FileFixtures.h"
#include "Headless.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Preview.h"
#include "files/ExeFile.h"
#include "files/FileBytes.h"
#include "files/ImageFile.h"
#include "files/PrgFile.h"
#include "files/PxbFile.h"
#include "picture/BestPair.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"
#include "picture/Undo.h"
#include "shell/ControlPanel.h"
#include "shell/Convert.h"
#include "shell/FileCommands.h"
#include "shell/Startup.h"

#include <gtest/gtest.h>
#include <loadpng.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

enum class Kind { Pxb, Prg, Exe, Png, Art, Afl, Dd, Hed };

// Keeps the bytes of globals and puts them back when it goes.
class KeptGlobals {
  public:
    template <typename... T> void Keep(T &...globals) { (KeepOne(globals), ...); }
    ~KeptGlobals() {
        for (const auto &[where, bytes] : kept) std::memcpy(where, bytes.data(), bytes.size());
    }

  private:
    template <typename T> void KeepOne(T &global) {
        auto *where = reinterpret_cast<unsigned char *>(&global);
        kept.push_back({where, Bytes(where, where + sizeof global)});
    }
    std::vector<std::pair<unsigned char *, Bytes>> kept;
};

// "" when the written bytes are the expected ones, else where they first differ.
std::string FirstDifference(const Bytes &written, const Bytes &expected) {
    if (written.size() != expected.size())
        return std::to_string(written.size()) + " bytes written, " + std::to_string(expected.size()) +
               " expected";
    const auto [w, e] = std::mismatch(written.begin(), written.end(), expected.begin());
    if (w == written.end()) return "";
    return "byte " + std::to_string(w - written.begin()) + ": " + std::to_string(*w) + " written, " +
           std::to_string(*e) + " expected";
}

// What a run asks of the editor's settings: the expectation is made under them.
struct Settings {
    unsigned char afli = 0;
    unsigned char multicolour = 0, background = 0; // multicolour mode and B
    ClashMode clash = ClashMode::Set;
    bool reversedPalette = false;
    int border = -1; // the file's
    int crt = 0, blur = DefaultBlur, brightness = 128;
    const char *caption = ""; // of an executable
    bool best = false;        // an image by the best colour pair of each cell
    Dither dither = Dither::None;
};

// The size of a written file (of a .pxb: of its unpacked stream; 0: none known) and its load address.
struct Shape {
    size_t size;
    int loadAddress; // -1: none
};

Shape ShapeOf(Kind kind, const Settings &settings) {
    switch (kind) {
    case Kind::Pxb:
        return {PxbSize, -1};
    case Kind::Prg:
        return settings.afli ? Shape{16366, 0x4000} : Shape{9003, 0x2000};
    case Kind::Exe:
        return {settings.afli ? 17133u : settings.multicolour ? 10515u : 9514u, 0x0801};
    case Kind::Art:
        return {9009, 0x2000};
    case Kind::Afl:
        return {16194, 0x4000};
    case Kind::Dd:
        return {9218, 0x5C00};
    case Kind::Hed:
        return {9218, 0x2000};
    case Kind::Png:
        break;
    }
    return {0, -1};
}

class ConvertTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KeepEveryGlobalARunChanges();
        StartHeadless(320, 200); // packed files and images need Allegro
        folder = fs::temp_directory_path() / ("pixolith-convert-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::copy(C64Palette, C64Palette + 16, builtIn);
        SetPictureMode(PictureMode::Hires);
        DrawCol2 = DefaultBGcol;
        PaintPicture();
        WriteInputs();
    }
    void TearDown() override {
        fs::remove_all(folder);
        set_config_data("", 0); // no configuration left over for the tests after
    }

    void KeepEveryGlobalARunChanges() {
        kept.Keep(BmpData, BorderCol, FLIbugCol1, FLIbugCol2, FLIbugCol3, DrawCol2, Mode, ClashTestMode,
                  C64Palette, CRTmode, PALblur, Brightness, PreviewZoom, GridMode, EnableBriGrid, ExeCaption,
                  SAVEpath, VPLpath, UndoPointer, UndoBase, RedoMax, MagnifyFactor, Mag_min, GridSizeX,
                  GridSizeY, PreviewPosX, PreviewPosY, GuiSizeX, GuiSizeY, ImportMethod, ImportBackground,
                  BackgroundCol, Pixolithdialog[BlurSliderEntry].d2, Pixolithdialog[BrightSliderEntry].d2);
    }

    // Diagonal stripes of all 16 colours: every cell and every slice holds more than two.
    static void PaintPicture() {
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++)
                BmpPixel(x, y) = static_cast<unsigned char>((x + 2 * y) / 3 % 16);
        BorderCol = 6;
        FLIbugCol1 = 2;
        FLIbugCol2 = 9;
        FLIbugCol3 = 14;
    }

    // The picture as each file kind the converter reads, and a palette of the colours in reverse order.
    void WriteInputs() {
        ASSERT_EQ(SaveEditorPicture("pxb", Path("pic.pxb").c_str()), FileOk);
        ASSERT_EQ(SaveEditorPicture("prg", Path("data.prg").c_str()), FileOk);
        ASSERT_EQ(SaveEditorPicture("exe", Path("program.prg").c_str()), FileOk);
        ASSERT_EQ(SaveEditorPicture("art", Path("pic.art").c_str()), FileOk);
        ASSERT_EQ(SaveEditorPicture("afl", Path("pic.afl").c_str()), FileOk);
        ASSERT_EQ(SaveEditorPicture("dd", Path("pic.dd").c_str()), FileOk);
        ASSERT_EQ(SaveEditorPicture("hed", Path("pic.hed").c_str()), FileOk);
        BITMAP *image = create_bitmap_ex(24, FieldSizeX, FieldSizeY);
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++) putpixel(image, x, y, C64Palette[BmpPixel(x, y)]);
        ASSERT_EQ(save_png(Path("pic.png").c_str(), image, BMPalette), 0);
        ASSERT_EQ(save_bmp(Path("pic.bmp").c_str(), image, BMPalette), 0);
        destroy_bitmap(image);
        std::string palette = "# reversed\n";
        for (int i = 15; i >= 0; i--) palette += PaletteLine(C64Palette[i]);
        Write("reversed.vpl", Bytes(palette.begin(), palette.end()));
    }

    static std::string PaletteLine(int colour) {
        char line[16];
        std::snprintf(line, sizeof line, "%02X %02X %02X\n", colour >> 16, colour >> 8 & 0xFF, colour & 0xFF);
        return line;
    }

    std::string Path(const std::string &name) const { return (folder / name).string(); }

    void Write(const std::string &name, const Bytes &bytes) const {
        FILE *file = std::fopen(Path(name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    static Bytes Read(const std::string &path, bool packed = false) {
        Bytes bytes;
        ReadFileBytes(path.c_str(), packed, bytes);
        return bytes;
    }

    // Runs the converter on the arguments after a configuration and settings left over that it must not
    // take over, with the palette a fresh process has.
    int Run(const std::vector<std::string> &arguments) {
        const char leftover[] = "[settings]\nclashtestmode = 0\nCRTmode = 3\npalblur = 1\nbrightness = 250\n";
        set_config_data(leftover, sizeof leftover - 1);
        std::copy(builtIn, builtIn + 16, C64Palette);
        SetPictureMode(PictureMode::AFLI);
        ClashTestMode = ClashMode::Off;
        CRTmode = 3;
        PALblur = 1;
        Brightness = 250;
        PreviewZoom = 3;
        std::vector<char *> argv = {const_cast<char *>("pixolith-convert")};
        for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
        std::ostringstream out, err;
        const int status = RunConvert(static_cast<int>(argv.size()), argv.data(), out, err);
        said = out.str();
        complaint = err.str();
        return status;
    }

    // Loads the input as "Load Picture" does under the settings.
    void LoadAsTheEditor(const std::string &input, const Settings &settings) {
        SetPictureMode(ModeStoredAs(settings.afli, settings.multicolour));
        BackgroundCol = settings.background;
        ClashTestMode = settings.clash;
        std::copy(builtIn, builtIn + 16, C64Palette);
        if (settings.reversedPalette) std::reverse(C64Palette, C64Palette + 16);
        if (settings.best) {
            BITMAP *image = nullptr;
            ASSERT_EQ(ReadImage(input.c_str(), std::string(get_extension(input.c_str())) == "png", image),
                      FileOk);
            ConvBestPair(image, settings.dither);
            destroy_bitmap(image);
            BorderCol = DefaultBorderCol;
        } else {
            ASSERT_EQ(LoadPictureFile(input.c_str()), FileOk) << input;
            if (settings.multicolour)
                SetPictureMode(
                    PictureMode::Multicolour); // --multicolour: a multicolour result from any picture
        }
        if (settings.border >= 0) BorderCol = static_cast<unsigned char>(settings.border);
        CRTmode = settings.crt;
        PALblur = settings.blur;
        Brightness = settings.brightness;
        PreviewZoom = 1;
    }

    // What the editor's own writer gives for the picture in memory: the unpacked stream of a .pxb, the
    // whole file of the others. An executable gets the caption.
    Bytes EditorWrites(Kind kind, const char *caption) {
        switch (kind) {
        case Kind::Pxb:
            return EditorBytes("pxb");
        case Kind::Prg:
            return EditorBytes("prg");
        case Kind::Exe:
            std::snprintf(ExeCaption, sizeof ExeCaption, "%s", caption);
            return EditorBytes("exe");
        case Kind::Art:
            return EditorBytes("art");
        case Kind::Afl:
            return EditorBytes("afl");
        case Kind::Dd:
            return EditorBytes("dd");
        case Kind::Hed:
            return EditorBytes("hed");
        case Kind::Png:
            PrevDrawer();
            EXPECT_EQ(SavePNGfile(Path("editor.png").c_str()), FileOk);
            return Read(Path("editor.png"));
        }
        return {};
    }

    // Runs the converter and checks what it wrote against the editor's own load and writer.
    void CheckConversion(const std::vector<std::string> &arguments, Kind kind, const Settings &settings) {
        const std::string input = arguments[arguments.size() - 2], output = arguments.back();
        ASSERT_EQ(Run(arguments), 0) << complaint;
        EXPECT_EQ(said + complaint, "");
        const Bytes written = Read(output, kind == Kind::Pxb);
        LoadAsTheEditor(input, settings);
        EXPECT_EQ(FirstDifference(written, EditorWrites(kind, settings.caption)), "");
        const Shape shape = ShapeOf(kind, settings);
        if (shape.size) EXPECT_EQ(written.size(), shape.size);
        if (shape.loadAddress >= 0) EXPECT_EQ(written[0] | written[1] << 8, shape.loadAddress);
        fs::remove(output);
    }

    // The colours of every cell (8 x 8) or slice (8 x 1) of an unpacked picture stream from a column on;
    // the most any holds.
    static size_t MostColours(const Bytes &stream, int rowsPerUnit, int firstColumn) {
        size_t most = 0;
        for (int x0 = firstColumn; x0 < FieldSizeX; x0 += 8)
            for (int y0 = 0; y0 < FieldSizeY; y0 += rowsPerUnit) {
                std::set<unsigned char> colours;
                for (int x = x0; x < x0 + 8; x++)
                    for (int y = y0; y < y0 + rowsPerUnit; y++) colours.insert(stream[1 + 200 * x + y]);
                most = std::max(most, colours.size());
            }
        return most;
    }

    // Temporary files a writer left in the folder.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos)
                names.push_back(entry.path().filename().string());
        return names;
    }

    KeptGlobals kept;
    fs::path folder;
    int builtIn[16];
    std::string said, complaint;
};

TEST_F(ConvertTest, EveryInputKindToEveryOutputKindIsWhatTheEditorWrites) {
    struct Output {
        const char *name;
        std::vector<std::string> options;
        Kind kind;
    };
    const Output outputs[] = {
        {"out.pxb", {}, Kind::Pxb}, {"out.prg", {}, Kind::Prg}, {"out.prg", {"--format", "exe"}, Kind::Exe},
        {"out.png", {}, Kind::Png}, {"out.art", {}, Kind::Art}, {"out.afl", {}, Kind::Afl},
        {"out.dd", {}, Kind::Dd},   {"out.hed", {}, Kind::Hed}};
    Settings defaults;
    defaults.caption = "out.prg"; // the file's name
    for (const char *input : {"pic.pxb", "data.prg", "program.prg", "pic.png", "pic.bmp", "pic.art",
                              "pic.afl", "pic.dd", "pic.hed"})
        for (const Output &output : outputs) {
            SCOPED_TRACE(std::string(input) + " to " + output.name + (output.options.empty() ? "" : " exe"));
            std::vector<std::string> arguments = output.options;
            arguments.insert(arguments.end(), {Path(input), Path(output.name)});
            CheckConversion(arguments, output.kind, defaults);
        }
}

TEST_F(ConvertTest, OptionsActAsTheEditorsSettings) {
    struct Case {
        const char *input;
        std::string output;
        std::vector<std::string> options;
        Kind kind;
        Settings settings;
    };
    Settings afli, afliExe, clashOff, test, reversed, border, hello, blank, cut, preview, television, best,
        ordered, diffusion, afliBest, wideExe, wideCaption;
    best.best = ordered.best = diffusion.best = afliBest.best = true;
    ordered.dither = Dither::Ordered;
    diffusion.dither = Dither::Diffusion;
    afliBest.afli = 1;
    afli.afli = afliExe.afli = television.afli = 1;
    afliExe.caption = "afli.prg";
    wideExe.multicolour = wideCaption.multicolour = 1;
    wideExe.background = 9;
    wideExe.caption = "wide.prg";
    wideCaption.caption = "wide c64";
    clashOff.clash = ClashMode::Off;
    test.clash = ClashMode::Test;
    reversed.reversedPalette = true;
    border.border = 13;
    hello.caption = "hello c64";
    cut.caption = "nnnnnnnnnnnnnnnnnnnnnnnn"; // the file's name, cut to 24 characters
    preview.crt = 1;
    television.crt = 2;
    television.blur = 40;
    television.brightness = 200;
    const std::string palette = Path("reversed.vpl"), longName(30, 'n');
    const Case cases[] = {
        {"pic.pxb", "afli.prg", {"--afli"}, Kind::Prg, afli},
        {"pic.pxb", "afli.prg", {"--afli", "--format", "exe"}, Kind::Exe, afliExe},
        {"pic.png",
         "wide.prg",
         {"--multicolour", "--background", "9", "--format", "exe"},
         Kind::Exe,
         wideExe},
        {"pic.pxb",
         "c.prg",
         {"--multicolor", "--format", "exe", "--caption", "wide c64"},
         Kind::Exe,
         wideCaption},
        {"pic.png", "afli.pxb", {"--afli"}, Kind::Pxb, afli},
        {"pic.png", "afli.png", {"--afli"}, Kind::Png, afli},
        {"pic.png", "off.pxb", {"--clash", "0"}, Kind::Pxb, clashOff},
        {"pic.bmp", "test.prg", {"--clash", "1"}, Kind::Prg, test},
        {"pic.png", "pal.pxb", {"--palette", palette}, Kind::Pxb, reversed},
        {"pic.pxb", "pal.png", {"--palette", palette}, Kind::Png, reversed},
        {"pic.png", "border.prg", {"--border", "13"}, Kind::Prg, border},
        {"data.prg", "c.prg", {"--format", "exe", "--caption", "hello c64"}, Kind::Exe, hello},
        {"data.prg", "c.prg", {"--format", "exe", "--caption", ""}, Kind::Exe, blank},
        {"data.prg", longName + ".prg", {"--format", "exe"}, Kind::Exe, cut},
        {"pic.pxb", "data.bin", {"--format", "prg"}, Kind::Prg, {}},
        {"pic.png", "best.pxb", {"--best"}, Kind::Pxb, best},
        {"pic.bmp", "ordered.pxb", {"--best", "--dither", "ordered"}, Kind::Pxb, ordered},
        {"pic.png", "diffused.art", {"--best", "--dither", "diffusion"}, Kind::Art, diffusion},
        {"pic.png", "afli.afl", {"--best", "--afli"}, Kind::Afl, afliBest},
        {"pic.pxb", "data.art", {"--format", "hed"}, Kind::Hed, {}},
        {"pic.pxb", "pic.out", {"--format", "png"}, Kind::Png, {}},
        {"pic.pxb", "prev.png", {"--preview"}, Kind::Png, preview},
        {"pic.png",
         "tv.png",
         {"--preview", "--afli", "--crt", "2", "--blur", "40", "--brightness", "200"},
         Kind::Png,
         television},
    };
    for (const Case &c : cases) {
        std::string line;
        for (const std::string &option : c.options) line += option + " ";
        SCOPED_TRACE(line + c.input + " " + c.output);
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {Path(c.input), Path(c.output)});
        CheckConversion(arguments, c.kind, c.settings);
    }
}

// The clash mode and AFLI mode decide how many colours an imported image keeps per cell or slice.
TEST_F(ConvertTest, ClashAndAfliModesRuleTheImport) {
    struct Case {
        std::vector<std::string> options;
        int rowsPerUnit; // 8: cells, 1: slices
        int firstColumn; // AFLI: the FLI strip shows its own colours whatever the pixels hold
        size_t least, most;
    };
    const Case cases[] = {
        {{"--clash", "0"}, 8, 0, 8, 8},                       // every pixel its own nearest colour
        {{"--clash", "1"}, 8, 0, 8, 8},                       // TEST imports as OFF
        {{"--clash", "2"}, 8, 0, 2, 2},                       // DENY, REUSE and SET import as SET
        {{}, 8, 0, 2, 2},                                     // SET by default
        {{"--afli"}, 1, FLIstripWidth, 2, 2},                 // two colours per slice ...
        {{"--afli"}, 8, FLIstripWidth, 3, 16},                // ... not per cell
        {{"--afli", "--clash", "0"}, 1, FLIstripWidth, 4, 4}, // under the strict modes only
    };
    for (const Case &c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--force", Path("pic.png"), Path("out.pxb")});
        ASSERT_EQ(Run(arguments), 0) << complaint;
        const Bytes stream = Read(Path("out.pxb"), true);
        ASSERT_EQ(stream.size(), static_cast<size_t>(PxbSize));
        const size_t most = MostColours(stream, c.rowsPerUnit, c.firstColumn);
        EXPECT_GE(most, c.least) << ::testing::PrintToString(c.options);
        EXPECT_LE(most, c.most) << ::testing::PrintToString(c.options);
    }
    ASSERT_EQ(Run({"--force", "--clash", "0", Path("pic.png"), Path("out.pxb")}), 0);
    const Bytes stream = Read(Path("out.pxb"), true);
    PaintPicture(); // the image holds the palette's colours: without the rule each pixel keeps its own
    EXPECT_TRUE(std::equal(stream.begin() + 1, stream.end() - 3, EditorBytes("pxb").begin() + 1));
    EXPECT_EQ(stream[0], DefaultBorderCol);
}

// The plain PNG holds the palette colour of every pixel, the FLI strip shown as the C64 shows it.
TEST_F(ConvertTest, APlainPngHoldsEachPixelsPaletteColour) {
    for (const unsigned char afli : {0, 1}) {
        std::vector<std::string> arguments = {"--force", Path("pic.pxb"), Path("out.png")};
        if (afli) arguments.push_back("--afli");
        ASSERT_EQ(Run(arguments), 0) << complaint;
        BITMAP *back = load_png(Path("out.png").c_str(), BMPalette);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->w, FieldSizeX);
        EXPECT_EQ(back->h, FieldSizeY);
        SetPictureMode(ModeStoredAs(afli, false));
        int differing = 0;
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++)
                differing += PixelAt(back, x, y) != C64Palette[ShownColour(x, BmpPixel(x, y))];
        EXPECT_EQ(differing, 0) << "AFLI " << int(afli);
        destroy_bitmap(back);
    }
}

TEST_F(ConvertTest, HelpAndVersionAnswerOnTheOutput) {
    ASSERT_EQ(Run({"--help"}), 0);
    EXPECT_EQ(complaint, "");
    for (const char *example :
         {"usage: pixolith-convert [options] INPUT OUTPUT", " photo.png picture.pxb", " hires-data.prg\n",
          "--format exe --caption", "--afli --format exe", "--multicolour --background 6 --format exe",
          " plain.png", "--preview --blur 100"})
        EXPECT_NE(said.find(example), std::string::npos) << example;
    ASSERT_EQ(Run({"--version"}), 0);
    EXPECT_EQ(said, "pixolith-convert 1.29\n");
    EXPECT_EQ(Run({"a", "b", "c", "--help"}), 0) << "help goes before the operands are counted";
}

// A file that cannot be read or written: status 1, one line naming the file and the reason, no output.
TEST_F(ConvertTest, FilesThatCannotBeReadOrWrittenEndWithOneLine) {
    Write("short.prg", {0x00, 0x20, 0x00});
    Write("plain.pxb", Bytes(PxbSize, 1));
    Write("broken.png", {0x89, 'P', 'N', 'G', 0x13, 0x99});
    const std::string badDigit = "# bad\n" + PaletteLine(0) + PaletteLine(0xFFFFFF) + "6G 37 2B\n";
    Write("digit.vpl", Bytes(badDigit.begin(), badDigit.end()));
    const std::string fewLines = "# few\n" + PaletteLine(0) + PaletteLine(0xFFFFFF);
    Write("few.vpl", Bytes(fewLines.begin(), fewLines.end()));
    std::string deep = Path("gone");
    while (deep.size() < static_cast<size_t>(PathSize)) deep += "/gone";
    struct Case {
        std::vector<std::string> arguments;
        const char *doing;
        std::string file;
        FileStatus status;
        const char *detail;
    };
    const Case cases[] = {
        {{Path("missing.pxb"), Path("out.pxb")}, "read", Path("missing.pxb"), FileCannotOpen, ""},
        {{Path("short.prg"), Path("out.pxb")}, "read", Path("short.prg"), FileTooShort, ""},
        {{Path("plain.pxb"), Path("out.prg")}, "read", Path("plain.pxb"), FileNotPacked, ""},
        {{Path("broken.png"), Path("out.pxb")}, "read", Path("broken.png"), FileTooShort, ""},
        {{"--palette", Path("digit.vpl"), Path("pic.pxb"), Path("out.png")},
         "read",
         Path("digit.vpl"),
         FileBadDigit,
         " See line 4."},
        {{"--palette", Path("few.vpl"), Path("pic.pxb"), Path("out.png")},
         "read",
         Path("few.vpl"),
         FileTooShort,
         " It holds 2 colour lines; 16 are needed."},
        {{"--palette", Path("none.vpl"), Path("pic.pxb"), Path("out.png")},
         "read",
         Path("none.vpl"),
         FileCannotOpen,
         ""},
        {{Path("pic.pxb"), Path("nowhere/out.pxb")}, "write", Path("nowhere/out.pxb"), FileCannotCreate, ""},
        {{Path("pic.png"), Path("nowhere/out.png")}, "write", Path("nowhere/out.png"), FileCannotCreate, ""},
        // the caption would come from a path longer than the editor's path buffer holds
        {{"--format", "exe", Path("pic.pxb"), deep + ".prg"}, "write", deep + ".prg", FilePathTooLong, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Run(c.arguments), 1);
        EXPECT_EQ(said, "");
        EXPECT_EQ(complaint, std::string("pixolith-convert: cannot ") + c.doing + " \"" + c.file +
                                 "\": " + FileStatusText(c.status) + c.detail + "\n");
        EXPECT_FALSE(fs::exists(c.arguments.back()));
        EXPECT_EQ(Leftovers(), std::vector<std::string>());
    }
}

TEST_F(ConvertTest, AnExistingOutputIsReplacedOnlyWithForce) {
    const Bytes old = {'o', 'l', 'd'};
    Write("out.pxb", old);
    EXPECT_EQ(Run({Path("pic.pxb"), Path("out.pxb")}), 1);
    EXPECT_EQ(complaint,
              "pixolith-convert: cannot write \"" + Path("out.pxb") + "\": it exists; use --force\n");
    EXPECT_EQ(Read(Path("out.pxb")), old);
    EXPECT_EQ(Run({"--force", Path("missing.pxb"), Path("out.pxb")}), 1) << "a failed run leaves it alone";
    EXPECT_EQ(Read(Path("out.pxb")), old);
    EXPECT_EQ(Run({Path("pic.pxb"), "--force", Path("out.pxb")}), 0) << complaint;
    EXPECT_EQ(Read(Path("out.pxb"), true).size(), static_cast<size_t>(PxbSize));
    EXPECT_EQ(Leftovers(), std::vector<std::string>());
}

// --force replaces a file, never a FIFO or a device standing under the name.
TEST_F(ConvertTest, ForceReplacesNoFifo) {
    ASSERT_EQ(0, mkfifo(Path("out.pxb").c_str(), 0600));
    EXPECT_EQ(Run({"--force", Path("pic.pxb"), Path("out.pxb")}), 1);
    EXPECT_EQ(complaint,
              "pixolith-convert: cannot write \"" + Path("out.pxb") + "\": It is not a regular file.\n");
    EXPECT_TRUE(fs::is_fifo(Path("out.pxb")));
    fs::remove(Path("out.pxb"));
}

// A usage error: status 2, what is wrong and the usage line, nothing read or written.
TEST_F(ConvertTest, UsageErrorsSayWhatIsWrong) {
    const std::string in = Path("pic.pxb"), out = Path("out.pxb");
    struct Case {
        std::vector<std::string> arguments;
        std::string wrong;
    };
    const Case cases[] = {
        {{"--bogus", in, out}, "unknown option \"--bogus\""},
        {{"-f", in, out}, "unknown option \"-f\""},
        {{in, out, "--clash"}, "--clash needs a number"},
        {{in, out, "--palette"}, "--palette needs a value"},
        {{"--clash", "x", in, out}, "--clash takes a whole number from 0 to 4, not \"x\""},
        {{"--clash", "5", in, out}, "--clash takes a whole number from 0 to 4, not \"5\""},
        {{"--clash", "4x", in, out}, "--clash takes a whole number from 0 to 4, not \"4x\""},
        {{"--clash", " 4", in, out}, "--clash takes a whole number from 0 to 4, not \" 4\""},
        {{"--border", "16", in, out}, "--border takes a whole number from 0 to 15, not \"16\""},
        {{"--border", "-1", in, out}, "--border takes a whole number from 0 to 15, not \"-1\""},
        {{"--preview", "--blur", "256", in, Path("o.png")}, "--blur takes a whole number from 0 to 255"},
        {{"--preview", "--crt", "4", in, Path("o.png")}, "--crt takes a whole number from 0 to 3"},
        {{in}, "give one INPUT and one OUTPUT file"},
        {{in, out, out}, "give one INPUT and one OUTPUT file"},
        {{}, "give one INPUT and one OUTPUT file"},
        {{Path("pic.gif"), out}, "INPUT \"" + Path("pic.gif") + "\" must end in .pxb, .prg, .art"},
        {{Path("PIC.PXB"), out},
         "must end in .pxb, .prg, .art, .aas, .hpi, .afl, .dd, .hed, .koa, .kla, .ocp, .mpic, .png or .bmp"},
        {{in, Path("out.gif")}, "OUTPUT \"" + Path("out.gif") + "\" must end in .pxb, .prg, .art"},
        {{in, Path("OUT.PNG")}, "must end in .pxb, .prg, .art, .afl, .dd, .hed, .koa, .ocp or .png"},
        {{"--format", "gif", in, out},
         "--format takes pxb, prg, exe, art, afl, dd, hed, koa, ocp or png, not \"gif\""},
        {{"--format", "mpic", in, out}, // read, never written
         "--format takes pxb, prg, exe, art, afl, dd, hed, koa, ocp or png, not \"mpic\""},
        {{"--afli", "--multicolour", in, out}, "--afli and --multicolour exclude each other"},
        {{"--background", "3", in, out}, "--background needs --multicolour"},
        {{"--multicolor", "--background", "16", in, out}, "--background takes a whole number from 0 to 15"},
        {{"--best", "--dither", "wild", Path("pic.png"), out}, "--dither takes none, ordered or diffusion"},
        {{"--dither", "ordered", Path("pic.png"), out}, "--dither needs --best"},
        {{"--best", in, out}, "--best is for a .png or .bmp INPUT only"},
        {{"--format", "exe", "--caption", std::string(25, 'c'), in, out}, "--caption takes at most 24"},
        {{"--caption", "hi", in, Path("out.prg")}, "--caption is for --format exe only"},
        {{"--preview", in, out}, "--preview is for PNG output only"},
        {{"--crt", "2", in, Path("o.png")}, "--crt, --blur and --brightness need --preview"},
        {{"--brightness", "2", in, Path("o.png")}, "--crt, --blur and --brightness need --preview"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wrong);
        EXPECT_EQ(Run(c.arguments), 2);
        EXPECT_EQ(said, "");
        EXPECT_EQ(complaint.rfind("pixolith-convert: ", 0), 0u) << complaint;
        EXPECT_NE(complaint.find(c.wrong), std::string::npos) << complaint;
        EXPECT_NE(complaint.find("\nusage: pixolith-convert [options] INPUT OUTPUT"), std::string::npos);
        EXPECT_FALSE(fs::exists(out));
    }
    EXPECT_EQ(Run({"--format", "exe", "--caption", std::string(24, 'c'), in, out}), 0) << "24 characters fit";
}
} // namespace

namespace {
// Load Picture under each import method gives the picture the converter writes for the same image and
// palette: the editor's own import as without --best, methods 1 to 3 as --best with each dither; in
// multicolour mode with the B the search finds, unless --background gives it.
TEST_F(ConvertTest, EachImportMethodGivesTheConvertersPicture) {
    struct Case {
        int method;
        bool afli, multicolour;
        int background; // the B the import keeps, or -1 to search
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {0, false, false, -1, {"--clash", "4"}},
        {1, false, false, -1, {"--best"}},
        {2, false, false, -1, {"--best", "--dither", "ordered"}},
        {3, false, false, -1, {"--best", "--dither", "diffusion"}},
        {3, true, false, -1, {"--afli", "--best", "--dither", "diffusion"}},
        {1, false, true, -1, {"--multicolour", "--best"}},
        {2, false, true, -1, {"--multicolour", "--best", "--dither", "ordered"}},
        {3, false, true, -1, {"--multicolour", "--best", "--dither", "diffusion"}},
        {1, false, true, 11, {"--multicolour", "--best", "--background", "11"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("method " + std::to_string(c.method) + (c.afli ? " in AFLI mode" : "") +
                     (c.multicolour ? " in multicolour mode, B " + std::to_string(c.background) : ""));
        std::vector<std::string> arguments = c.options;
        arguments.push_back(Path("pic.png"));
        arguments.push_back(Path("converted.pxb"));
        fs::remove(Path("converted.pxb"));
        ASSERT_EQ(Run(arguments), 0) << complaint;
        const Bytes converted = Read(Path("converted.pxb"), true);
        ASSERT_EQ(converted.size(), static_cast<size_t>(PxbSize + (c.multicolour ? 6 : 0)));

        InitBmp();
        SetPictureMode(ModeStoredAs(c.afli, c.multicolour));
        BackgroundCol = 5;
        ImportBackground = c.background;
        ClashTestMode = ClashMode::Set;
        ImportMethod = c.method;
        ASSERT_EQ(LoadPictureFile(Path("pic.png").c_str()), FileOk);
        const Bytes imported = EditorBytes("pxb");
        EXPECT_EQ(converted[0], imported[0]) << "the border";
        EXPECT_TRUE(std::equal(converted.begin() + 1, converted.begin() + PxbSize - 3, imported.begin() + 1))
            << "the pixels differ";
        if (c.multicolour) EXPECT_EQ(converted.back(), BackgroundCol) << "the B found";
        if (c.background >= 0) EXPECT_EQ(BackgroundCol, c.background);
    }
}

// Multicolour through the converter: an image imported by wide pixels with the background given, written
// as Koala and Advanced Art Studio files that read back as the same picture and B; a .koa read sets the
// mode by itself.
TEST_F(ConvertTest, MulticolourFilesAndTheImportByWidePixels) {
    ASSERT_EQ(Run({"--multicolour", "--background", "9", "--clash", "0", Path("pic.png"), Path("wide.koa")}),
              0)
        << complaint;
    const Bytes koala = Read(Path("wide.koa"));
    ASSERT_EQ(koala.size(), 10003u);
    EXPECT_EQ(koala[10002], 9) << "the background";
    ASSERT_EQ(Run({Path("wide.koa"), Path("wide.ocp")}), 0) << complaint;
    const Bytes ocp = Read(Path("wide.ocp"));
    ASSERT_EQ(ocp.size(), 10018u);
    EXPECT_EQ(ocp[9002], 9);
    EXPECT_EQ(ocp[9003], 9);
    ASSERT_EQ(Run({Path("wide.ocp"), Path("wide.pxb")}), 0) << complaint;
    const Bytes stream = Read(Path("wide.pxb"), true);
    ASSERT_EQ(stream.size(), static_cast<size_t>(PxbSize + 6)) << "the multicolour trailer";
    EXPECT_EQ(stream.back(), 9);
    for (int x = 0; x < FieldSizeX; x += 2) // every wide pixel is a pair of equal pixels
        for (int y = 0; y < FieldSizeY; y++)
            ASSERT_EQ(stream[1 + 200 * x + y], stream[1 + 200 * (x + 1) + y]) << x << ", " << y;
    // The .koa brings the mode to the program too: from $0A00 it holds the Koala file's blocks.
    ASSERT_EQ(Run({"--format", "exe", Path("wide.koa"), Path("wide.prg")}), 0) << complaint;
    const Bytes program = Read(Path("wide.prg"));
    ASSERT_EQ(program.size(), 10515u);
    EXPECT_TRUE(std::equal(koala.begin() + 2, koala.end(), program.begin() + 513));
}

// The converter's side of hostile names and files: names are byte strings, nothing blocks on a FIFO, "--"
// ends the options, and the top value of every number option is taken.
TEST_F(ConvertTest, HostileNamesAndFilesAreWrittenOrRefusedAsTheySay) {
    const std::string folder = Path("Ordner-ß-图");
    fs::create_directory(folder);
    ASSERT_EQ(0, mkfifo(Path("pipe.pxb").c_str(), 0600));
    Write("-dash.pxb", Read(Path("pic.pxb")));
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string said; // the output file, holding a picture, when the status is 0; else the complaint
    };
    const Case cases[] = {
        {{"--force", Path("data.prg"), Path("Straße.pxb")}, 0, Path("Straße.pxb")},
        {{Path("pic.pxb"), folder + "/é-图-🎨.prg"}, 0, folder + "/é-图-🎨.prg"},
        {{Path("pic.png"), folder + "/🎨.png"}, 0, folder + "/🎨.png"},
        {{"--", Path("-dash.pxb"), Path("from-dash.pxb")}, 0, Path("from-dash.pxb")},
        {{"--clash", "4", "--border", "15", Path("pic.png"), Path("top.pxb")}, 0, Path("top.pxb")},
        {{"--preview", "--crt", "3", "--blur", "255", "--brightness", "255", Path("pic.pxb"),
          Path("top.png")},
         0,
         Path("top.png")},
        {{Path("pipe.pxb"), Path("never.pxb")}, 1, "\": It is not a regular file.\n"},
        {{"--", "--force", Path("out.pxb")}, 2, "INPUT \"--force\" must end in"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments[c.arguments.size() - 2] + " to " + c.arguments.back());
        EXPECT_EQ(c.status, Run(c.arguments)) << complaint;
        if (c.status == 0) {
            EXPECT_GT(Read(c.said).size(), 100u) << "not written under its own bytes";
        } else {
            EXPECT_NE(complaint.find(c.said), std::string::npos) << complaint;
            EXPECT_FALSE(fs::exists(c.arguments.back()));
        }
    }
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"é-图-🎨.prg", "🎨.png"}), names);
    fs::remove(Path("pipe.pxb"));
    fs::remove_all(folder);
}
} // namespace
