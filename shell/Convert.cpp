#include "shell/Convert.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Preview.h"
#include "files/FileBytes.h"
#include "files/Formats.h"
#include "files/ImageFile.h"
#include "files/PaletteFile.h"
#include "picture/BestPair.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"
#include "shell/FileCommands.h"
#include "shell/Startup.h"

#include <allegro.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {
constexpr char Program[] = "pixolith-convert";
constexpr char Version[] = "1.29"; ///< the editor's version, as its window title gives it
constexpr char UsageLine[] = "usage: pixolith-convert [options] INPUT OUTPUT  (--help lists the options)";
constexpr char Exists[] = "it exists; use --force";
constexpr int NotGiven = -1; ///< a number option left out: the setting keeps the editor's default

constexpr char Help[] = R"(usage: pixolith-convert [options] INPUT OUTPUT

Reads INPUT as Pixolith's "Load Picture" does and writes OUTPUT as its save and exports do, without a
window. INPUT: a .pxb picture, a .prg C64 file (up to 9999 bytes hires, larger AFLI), a hires .art (.aas,
.hpi), .dd or .hed file, an AFLI .afl file, a multicolour .koa (.kla) or .ocp (.mpic) file, or a .png or
.bmp image imported under the clash mode (or by the best colours of each cell with --best). OUTPUT, by its extension or --format:
{OUTPUTS}Extensions count as written: "PIC.PNG" is no .png.

Options:
  --afli            AFLI mode: two colours per 8 x 1 slice; the AFLI data file or program
  --multicolour     multicolour mode (also --multicolor): wide pixels, three colours a cell besides the
                    background; an image is imported by wide pixels under the clash mode
  --background N    with --multicolour: the background colour 0-15 (default 0, with --best the best of
                    all 16); a .koa, .ocp or multicolour .pxb INPUT brings its own
  --clash N         clash mode of an image import: 0 OFF, 1 TEST, 2 DENY, 3 REUSE, 4 SET (default 4);
                    2 to 4 keep at most two colours per cell (AFLI: per slice)
  --palette FILE    the 16 colours of a .vpl palette file (default: the built-in colours)
  --border N        border colour 0-15 (default: the file's; 11 for an image)
  --best            an image: each cell (AFLI: slice) takes the pair of colours nearest its pixels in
                    CIE L*a*b*, whatever the clash mode; with --multicolour the background and three
                    colours a cell nearest its wide pixels
  --dither KIND     with --best: none (default), ordered (a 4 x 4 pattern) or diffusion
  --format KIND     {NAMES}, whatever OUTPUT's extension
  --caption TEXT    the program's caption, at most 24 characters, shown in capitals
                    (default: OUTPUT's file name); with --format exe only
  --preview         PNG with the television look; with it:
  --crt N           CRT emulation: 0 OFF (plain), 1 PREV., 2 BOTH, 3 GRID (brightness only) (default 1)
  --blur N          PAL smear 0-255 (default 180)
  --brightness N    brightness 0-255, 128 neutral (default 128)
  --force           replace an existing OUTPUT (without it an existing file is never touched); when
                    OUTPUT is a link, the file it leads to is replaced, and a link to nothing refused
  --                the end of the options: every argument after it is a file
  --help            this text
  --version         the version

Examples, one per output:
  pixolith-convert photo.png picture.pxb
  pixolith-convert --clash 0 photo.bmp hires-data.prg
  pixolith-convert --format exe --caption "my picture" picture.pxb program.prg
  pixolith-convert --afli --format exe photo.png afli-program.prg
  pixolith-convert --multicolour --background 6 --format exe photo.png multicolour-program.prg
  pixolith-convert --best --dither diffusion photo.png picture.art
  pixolith-convert --best --multicolour photo.png picture.koa
  pixolith-convert picture.pxb plain.png
  pixolith-convert --preview --blur 100 hires-data.prg television.png

Exit status: 0 written, 1 a file cannot be read or written, 2 a usage error.
)";

// What the command line asks for.
struct Settings {
    bool afli = false, force = false, preview = false, help = false, version = false, best = false;
    bool multicolour = false;
    int clash = NotGiven, border = NotGiven, crt = NotGiven, blur = NotGiven, brightness = NotGiven;
    int background = NotGiven;
    const char *palette = nullptr, *caption = nullptr, *format = nullptr, *dither = nullptr;
    const char *input = nullptr, *output = nullptr;
};

struct FlagOption {
    const char *name;
    bool Settings::*field;
};
const FlagOption Flags[] = {{"--afli", &Settings::afli},
                            {"--force", &Settings::force},
                            {"--preview", &Settings::preview},
                            {"--best", &Settings::best},
                            {"--help", &Settings::help},
                            {"--version", &Settings::version},
                            {"--multicolour", &Settings::multicolour},
                            {"--multicolor", &Settings::multicolour}};

struct NumberOption {
    const char *name;
    int low, high;
    int Settings::*field;
};
const NumberOption Numbers[] = {{"--clash", 0, 4, &Settings::clash},
                                {"--border", 0, 15, &Settings::border},
                                {"--crt", 0, 3, &Settings::crt},
                                {"--blur", 0, 255, &Settings::blur},
                                {"--brightness", 0, 255, &Settings::brightness},
                                {"--background", 0, 15, &Settings::background}};

struct TextOption {
    const char *name;
    const char *Settings::*field;
};
const TextOption Texts[] = {{"--palette", &Settings::palette},
                            {"--caption", &Settings::caption},
                            {"--format", &Settings::format},
                            {"--dither", &Settings::dither}};

// Without --caption the caption is the file's name, as the caption editor proposes it from the path.
FileStatus WriteExe(const Settings &settings) {
    if (settings.caption) {
        std::snprintf(ExeCaption, sizeof ExeCaption, "%s", settings.caption);
    } else {
        if (std::strlen(settings.output) >= static_cast<size_t>(PathSize)) return FilePathTooLong;
        CopyPath(SAVEpath, settings.output);
        DefaultCaption();
    }
    return WriteEditorPicture(*FormatNamed("exe"), settings.output);
}

void Override(int &setting, int given) {
    if (given != NotGiven) setting = given;
}

// The true-size preview: plain with CRT emulation off, else with the television look as shown.
FileStatus WritePng(const Settings &settings) {
    if (!settings.preview) CRTmode = 0;
    Override(CRTmode, settings.crt);
    Override(PALblur, settings.blur);
    Override(Brightness, settings.brightness);
    PreviewZoom = 1;
    PrevDrawer();
    return SavePNGfile(settings.output);
}

bool Is(const char *text, const char *name) {
    return std::strcmp(text, name) == 0;
}

// Writes OUTPUT in its format: the program with its caption, the PNG from the preview, any other encoded.
FileStatus Write(const Format &format, const Settings &settings) {
    if (Is(format.name, "exe")) return WriteExe(settings);
    if (format.preview) return WritePng(settings);
    return WriteEditorPicture(format, settings.output);
}

// Whether the format is the one its extension chooses (the program is a .prg, which chooses the data file).
bool ChosenByExtension(const Format &format) {
    return FormatOfExtension(WrittenExtension(format)) == &format;
}

// The format --format names, else the one OUTPUT's extension chooses; null when there is none.
const Format *KindOf(const Settings &settings) {
    if (settings.format) return FormatNamed(settings.format);
    const Format *format = FormatOfExtension(get_extension(settings.output));
    return format && IsWritten(*format) ? format : nullptr;
}

// Items of a list in words: "a, b or c".
std::string InWords(const std::vector<std::string> &items) {
    std::string words;
    for (std::size_t i = 0; i < items.size(); i++)
        words += (i == 0 ? "" : i + 1 == items.size() ? " or " : ", ") + items[i];
    return words;
}

// The extensions INPUT may have: ".pxb, .prg, ... or .png".
std::string InputExtensions() {
    std::vector<std::string> extensions;
    for (const std::string &extension : ReadExtensions()) extensions.push_back("." + extension);
    return InWords(extensions);
}

// The extensions that choose OUTPUT's format, and the --format names.
std::string OutputExtensions() {
    std::vector<std::string> extensions;
    for (const Format &format : AllFormats())
        if (IsWritten(format) && ChosenByExtension(format))
            extensions.push_back("." + WrittenExtension(format));
    return InWords(extensions);
}

std::string FormatNames() {
    std::vector<std::string> names;
    for (const Format &format : AllFormats())
        if (IsWritten(format)) names.push_back(format.name);
    return InWords(names);
}

// --help: the formats OUTPUT may have, one line each (".art  art  hires: ..."), from the format table.
std::string HelpText() {
    std::string outputs;
    for (const Format &format : AllFormats()) {
        if (!IsWritten(format)) continue;
        char line[16];
        const std::string extension = ChosenByExtension(format) ? "." + WrittenExtension(format) : "";
        std::snprintf(line, sizeof line, "  %-6s%-5s", extension.c_str(), format.name);
        outputs += line + std::string(format.help) + "\n";
    }
    std::string text = Help;
    text.replace(text.find("{OUTPUTS}"), 9, outputs);
    text.replace(text.find("{NAMES}"), 7, FormatNames());
    return text;
}

// A whole decimal number inside the option's range, nothing before or after it.
bool ReadNumber(const char *text, const NumberOption &option, int &value) {
    const char *end = text + std::strlen(text);
    const auto [past, fault] = std::from_chars(text, end, value);
    return fault == std::errc() && past == end && value >= option.low && value <= option.high;
}

// The option of that name in a table, or null.
template <typename Option, size_t N> const Option *Find(const Option (&options)[N], const char *name) {
    for (const Option &option : options)
        if (Is(name, option.name)) return &option;
    return nullptr;
}

// Reads a number option's value into the settings; a non-empty result is what is wrong with it.
std::string ReadNumberOption(const NumberOption &option, const char *value, Settings &settings) {
    if (!value) return std::string(option.name) + " needs a number";
    if (ReadNumber(value, option, settings.*option.field)) return "";
    return std::string(option.name) + " takes a whole number from " + std::to_string(option.low) + " to " +
           std::to_string(option.high) + ", not \"" + value + "\"";
}

// Takes the option at argv[i] (moving i past its value); a non-empty result is what is wrong with it.
std::string ReadOption(int argc, char **argv, int &i, Settings &settings) {
    const char *name = argv[i];
    if (const FlagOption *flag = Find(Flags, name)) {
        settings.*flag->field = true;
        return "";
    }
    const char *value = i + 1 < argc ? argv[++i] : nullptr;
    if (const NumberOption *number = Find(Numbers, name)) return ReadNumberOption(*number, value, settings);
    if (const TextOption *text = Find(Texts, name)) {
        if (!value) return std::string(name) + " needs a value";
        settings.*text->field = value;
        return "";
    }
    return std::string("unknown option \"") + name + "\"";
}

// Reads the options and the operands, in any order; stops at --help or --version.
std::string ReadArguments(int argc, char **argv, Settings &settings) {
    std::vector<const char *> operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc && !settings.help && !settings.version; i++) {
        if (!optionsEnded && Is(argv[i], "--")) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || argv[i][0] != '-') {
            operands.push_back(argv[i]);
            continue;
        }
        const std::string wrong = ReadOption(argc, argv, i, settings);
        if (!wrong.empty()) return wrong;
    }
    if (settings.help || settings.version) return "";
    if (operands.size() != 2) return "give one INPUT and one OUTPUT file";
    settings.input = operands[0];
    settings.output = operands[1];
    return "";
}

bool IsImageInput(const char *path) {
    const Format *format = FormatOfExtension(get_extension(path));
    return format && format->image;
}

// What the options ask that cannot be done; empty when the conversion can run.
std::string Unusable(const Settings &settings) {
    const Format *kind = KindOf(settings);
    if (!PictureExtensionRead(settings.input))
        return std::string("INPUT \"") + settings.input + "\" must end in " + InputExtensions();
    if (settings.format && !kind)
        return "--format takes " + FormatNames() + ", not \"" + settings.format + "\"";
    if (!kind)
        return std::string("OUTPUT \"") + settings.output + "\" must end in " + OutputExtensions() +
               " (or use --format)";
    Dither dither = Dither::None;
    if (settings.dither && !DitherFromName(settings.dither, dither))
        return std::string("--dither takes none, ordered or diffusion, not \"") + settings.dither + "\"";
    if (settings.dither && !settings.best) return "--dither needs --best";
    if (settings.best && !IsImageInput(settings.input)) return "--best is for a .png or .bmp INPUT only";
    if (settings.afli && settings.multicolour) return "--afli and --multicolour exclude each other";
    if (settings.background != NotGiven && !settings.multicolour) return "--background needs --multicolour";
    if (settings.caption && !Is(kind->name, "exe")) return "--caption is for --format exe only";
    if (settings.caption && std::strlen(settings.caption) > static_cast<size_t>(EditCaption[1].d1))
        return "--caption takes at most " + std::to_string(EditCaption[1].d1) + " characters";
    if (settings.preview && !Is(kind->name, "png")) return "--preview is for PNG output only";
    const bool looks =
        settings.crt != NotGiven || settings.blur != NotGiven || settings.brightness != NotGiven;
    if (looks && !settings.preview) return "--crt, --blur and --brightness need --preview";
    return "";
}

int UsageError(std::ostream &err, const std::string &wrong) {
    err << Program << ": " << wrong << "\n" << UsageLine << "\n";
    return 2;
}

int FileError(std::ostream &err, const char *doing, const char *path, const std::string &reason) {
    err << Program << ": cannot " << doing << " \"" << path << "\": " << reason << "\n";
    return 1;
}

// Where a palette file went wrong: the reason and, where there is one, the line or the count of entries.
std::string PaletteProblem(FileStatus status, int problemLine) {
    const std::string detail = PaletteProblemText(status, problemLine);
    return std::string(FileStatusText(status)) + (detail.empty() ? "" : " " + detail);
}

// The editor without a window: a memory screen of the smallest layout with the bitmaps the preview uses,
// and the settings of an editor started without a configuration file.
void StartEditor() {
    SetMagnification(2);
    StartWithoutDisplay(GuiSizeX, GuiSizeY);
    CreateBitmaps();
    set_config_data("", 0);
    ReadConfig();
}

int Convert(const Settings &settings, std::ostream &err) {
    if (!settings.force && FileExists(settings.output))
        return FileError(err, "write", settings.output, Exists);
    const PictureMode mode = ModeStoredAs(settings.afli, settings.multicolour);
    SetPictureMode(mode);
    BackgroundCol = settings.background == NotGiven ? 0 : static_cast<unsigned char>(settings.background);
    if (settings.clash != NotGiven) ClashTestMode = ClashModeOf(settings.clash);
    if (settings.palette) {
        int colours[16], problemLine = 0;
        const FileStatus status = ReadPalette(settings.palette, colours, problemLine);
        if (status != FileOk)
            return FileError(err, "read", settings.palette, PaletteProblem(status, problemLine));
        std::copy(colours, colours + 16, C64Palette);
    }
    ImportMethod = 0;
    ImportBackground = settings.background == NotGiven ? -1 : settings.background;
    if (settings.best) { // the editor's import methods 1 to 3: the best colours, plain or dithered
        Dither dither = Dither::None;
        if (settings.dither) DitherFromName(settings.dither, dither);
        ImportMethod = 1 + static_cast<int>(dither);
    }
    const FileStatus read = LoadPictureFile(settings.input);
    if (read != FileOk) return FileError(err, "read", settings.input, FileStatusText(read));
    if (RulesOf(mode).untoldAs != mode)
        SetPictureMode(mode); // a mode the input cannot tell is the result's, whatever the input was
    if (settings.border != NotGiven) BorderCol = static_cast<unsigned char>(settings.border);
    ReplaceExisting = settings.force; // checked again at the rename: a file made meanwhile is kept too
    const FileStatus written = Write(*KindOf(settings), settings);
    ReplaceExisting = true;
    if (written == FileNameTaken) return FileError(err, "write", settings.output, Exists);
    if (written != FileOk) return FileError(err, "write", settings.output, FileStatusText(written));
    return 0;
}
} // namespace

int RunConvert(int argc, char **argv, std::ostream &out, std::ostream &err) {
    Settings settings;
    const std::string wrong = ReadArguments(argc, argv, settings);
    if (!wrong.empty()) return UsageError(err, wrong);
    if (settings.help) {
        out << HelpText();
        return 0;
    }
    if (settings.version) {
        out << Program << " " << Version << "\n";
        return 0;
    }
    StartEditor(); // before Allegro's text functions read a file name: they take it byte by byte then
    const std::string unusable = Unusable(settings);
    if (!unusable.empty()) return UsageError(err, unusable);
    return Convert(settings, err);
}
