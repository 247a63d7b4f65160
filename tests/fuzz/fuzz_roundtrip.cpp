// libFuzzer target: the bytes choose a legal picture (at most two colours a hires cell or AFLI slice, the
// FLI strip in colour 15 and its strip colours, at most three colours a multicolour cell besides B, in wide
// pixels) for every format that both reads and writes and every mode it holds; reading back what the
// format writes must give the picture again, its fields the file does not hold left as they were. The
// native stream is canonical too: written from what it reads, it is the same bytes.
#include "files/Formats.h"
#include "files/PxbFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// The fuzzer's bytes as a stream of choices, over again when they run out (zeros when there are none).
struct Choices {
    const std::uint8_t *data;
    std::size_t size, at = 0;
    unsigned char Next() { return size ? data[at++ % size] : 0; }
    unsigned char Colour() { return Next() & 15; }
};

// Cell c of a hires or AFLI picture: two colours a cell (AFLI: a slice), the strip as the C64 shows it.
void PaintTwoColourCell(FilePicture &picture, int c, bool afli, Choices &choices) {
    const int x0 = SelChrPosX(c), y0 = SelChrPosY(c);
    unsigned char colours[2] = {choices.Colour(), choices.Colour()};
    for (int r = 0; r < ChrSizeY; r++) {
        if (afli) colours[0] = choices.Colour(), colours[1] = choices.Colour();
        const unsigned char bits = choices.Next();
        for (int b = 0; b < ChrSizeX; b++) {
            const bool set = bits >> b & 1;
            const bool strip = afli && x0 < FLIstripWidth;
            picture.pixels[x0 + b][y0 + r] = strip ? (set ? 15 : picture.fliCol[x0 / 8]) : colours[set];
        }
    }
}

// Cell c of a multicolour picture: B and three colours of its own, in wide pixels.
void PaintMulticolourCell(FilePicture &picture, int c, Choices &choices) {
    const int x0 = SelChrPosX(c), y0 = SelChrPosY(c);
    const unsigned char colours[4] = {picture.background, choices.Colour(), choices.Colour(),
                                      choices.Colour()};
    for (int r = 0; r < ChrSizeY; r++) {
        const unsigned char pairs = choices.Next();
        for (int k = 0; k < 4; k++)
            picture.pixels[x0 + 2 * k][y0 + r] = picture.pixels[x0 + 2 * k + 1][y0 + r] =
                colours[pairs >> 2 * k & 3];
    }
}

void PaintLegalPicture(FilePicture &picture, PictureMode mode, Choices &choices) {
    picture.mode = mode;
    picture.border = choices.Colour();
    for (unsigned char &colour : picture.fliCol) colour = choices.Colour();
    picture.background = choices.Colour();
    picture.caption = "CAPTION";
    for (int c = 0; c < NoOfChrX * NoOfChrY; c++) {
        if (mode == PictureMode::Multicolour)
            PaintMulticolourCell(picture, c, choices);
        else
            PaintTwoColourCell(picture, c, mode == PictureMode::AFLI, choices);
    }
}

// Decodes what the format writes of the picture into a copy whose pixels are wiped; true when that copy
// is the picture again.
bool RoundTrips(const Format &format, const FilePicture &picture) {
    static FilePicture read; // 64 KB: not on the stack
    read = picture;
    std::memset(read.pixels, 0xEE, sizeof read.pixels);
    return format.decode(format.encode(picture), read) == FileOk && read == picture;
}

// The first 64004 bytes, each a colour, are a native stream that writes back as it reads.
bool NativeStreamIsCanonical(const std::uint8_t *data, std::size_t size) {
    if (size < static_cast<std::size_t>(PxbSize)) return true;
    std::vector<unsigned char> stream(data, data + PxbSize);
    for (unsigned char &byte : stream) byte &= 15;
    static FilePicture read; // 64 KB: not on the stack
    read.mode = PictureMode::Hires;
    return DecodePxb(stream, read) == FileOk && PxbStream(read) == stream;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static FilePicture picture; // 64 KB: not on the stack
    for (const PictureMode mode : {PictureMode::Hires, PictureMode::AFLI, PictureMode::Multicolour}) {
        Choices choices{data, size};
        PaintLegalPicture(picture, mode, choices);
        for (const Format &format : AllFormats())
            if (format.decode && format.encode && format.modes & ModeBit(mode) &&
                !RoundTrips(format, picture))
                std::abort();
    }
    if (!NativeStreamIsCanonical(data, size)) std::abort();
    return 0;
}
