// Writes the fuzz targets' first inputs into a corpus folder: the editor's own files of a small clashing
// picture, pxb/ for the native picture file and prg/ for the data files and executables of both modes and the
// multicolour executable, bitmapfiles/ for the four C64 bitmap files, multicolour/ for the two multicolour
// files; palette/ for a palette text; image/ for a small PNG and BMP of all 16 colours, and imagefile/ the
// same for the decoders alone. config/ holds a configuration file as the editor writes it, recovery/ a
// recovery file.
#include "display/Layout.h"
#include "files/FileBytes.h"
#include "files/Formats.h"
#include "files/RecoveryFile.h"
#include "picture/Picture.h"
#include "shell/Startup.h"

#include <allegro.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdlib>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

void WriteSeed(const fs::path &path, const std::vector<unsigned char> &bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The editor's picture in the format of that --format name.
std::vector<unsigned char> EditorBytes(const char *name) {
    static FilePicture picture; // 64 KB: not on the stack
    TakePicture(picture);
    return FormatNamed(name)->encode(picture);
}

// Diagonal stripes of all 16 colours: every cell and every slice clashes.
void PaintSeedPicture() {
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            BmpPixel(x, y) = static_cast<unsigned char>((x + 2 * y) / 3 % 16);
    BorderCol = 6;
    FLIbugCol1 = 2;
    FLIbugCol2 = 9;
    FLIbugCol3 = 14;
}
void WritePalette(const fs::path &path) {
    std::string text = "# seed palette\n";
    char line[16];
    for (int i = 0; i < 16; i++) {
        std::snprintf(line, sizeof line, "%02X %02x %02X\n", C64Palette[i] >> 16, C64Palette[i] >> 8 & 0xFF,
                      C64Palette[i] & 0xFF);
        text += line;
    }
    WriteSeed(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// 16 x 8 pixels, one column per colour.
void WriteImages(const fs::path &folder) {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(24);
    BITMAP *image = create_bitmap_ex(24, 16, 8);
    for (int x = 0; x < 16; x++) vline(image, x, 0, 7, C64Palette[x]);
    PALETTE palette;
    fs::create_directories(folder);
    save_png((folder / "seed.png").c_str(), image, palette);
    save_bmp((folder / "seed.bmp").c_str(), image, palette);
    destroy_bitmap(image);
}

// The editor's configuration writer, every setting and path in it.
void WriteConfigSeed(const fs::path &path) {
    fs::create_directories(path.parent_path());
    UseConfigText("");
    WriteConfig(path.c_str());
}
} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds CORPUS-FOLDER\n");
        return 2;
    }
    const fs::path corpus = argv[1];
    PaintSeedPicture();
    WriteSeed(corpus / "pxb" / "seed-picture", PackBytes(EditorBytes("pxb")));
    std::vector<unsigned char> stored = {'s', 'l', 'h', '.'}; // a packed file holding its bytes as they are
    const std::vector<unsigned char> stream = EditorBytes("pxb");
    stored.insert(stored.end(), stream.begin(), stream.end());
    WriteSeed(corpus / "pxb" / "seed-stored", stored);
    for (const int afli : {0, 1}) {
        SetPictureMode((afli) ? PictureMode::AFLI : PictureMode::Hires);
        const std::string mode = afli ? "seed-afli" : "seed-hires";
        WriteSeed(corpus / "prg" / (mode + "-data"), EditorBytes("prg"));
        WriteSeed(corpus / "prg" / (mode + "-exe"), EditorBytes("exe"));
    }
    WriteSeed(corpus / "bitmapfiles" / "seed.art", EditorBytes("art"));
    WriteSeed(corpus / "bitmapfiles" / "seed.afl", EditorBytes("afl"));
    WriteSeed(corpus / "bitmapfiles" / "seed.dd", EditorBytes("dd"));
    WriteSeed(corpus / "bitmapfiles" / "seed.hed", EditorBytes("hed"));
    SetPictureMode(PictureMode::Hires); // the modes exclude each other
    SetPictureMode(PictureMode::Multicolour);
    BackgroundCol = 6;
    WriteSeed(corpus / "multicolour" / "seed.koa", EditorBytes("koa"));
    WriteSeed(corpus / "multicolour" / "seed.ocp", EditorBytes("ocp"));
    WriteSeed(corpus / "prg" / "seed-multicolour-exe", EditorBytes("exe"));
    SetPictureMode(PictureMode::Hires);
    WritePalette(corpus / "palette" / "seed.vpl");
    WriteImages(corpus / "image");
    WriteImages(corpus / "imagefile");
    WriteConfigSeed(corpus / "config" / "seed.cfg");
    RecoveryData recovery;
    TakePicture(recovery.state.picture);
    recovery.state.picture.mode = PictureMode::AFLI;
    recovery.state.drawCol1 = 5, recovery.state.drawCol2 = 12, recovery.state.saved = false;
    recovery.changedAt = 1797434400;
    recovery.state.picture.caption = "A CAPTION";
    recovery.state.path = "/home/artist/picture.pxb";
    WriteSeed(corpus / "recovery" / "seed", RecoveryStream(recovery));
    recovery.page = 2; // the spare page unsaved, kept whole
    recovery.spare = recovery.state;
    recovery.spare.saved = false;
    WriteSeed(corpus / "recovery" / "seed-two-pages", RecoveryStream(recovery));
    WriteSeed(corpus / "roundtrip" / "seed", EditorBytes("pxb")); // a picture's own colours as the choices
    return 0;
}
