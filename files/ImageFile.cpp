#include "files/ImageFile.h"

#include "files/FileBytes.h"

#include <loadpng.h>
#include <png.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS LargestImageSide
#include <stb/stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

PALETTE BMPalette;

namespace {
constexpr std::size_t PngHeaderSize = 33; ///< signature, then the IHDR chunk with its length, type and CRC
constexpr std::size_t BmpFileHeaderSize = 14;
constexpr std::size_t OldBmpHeaderSize = 12; ///< the first BMP header: 16-bit sizes, no compression
constexpr std::uint32_t BmpRGB = 0, BmpBitFields = 3;
constexpr int ImageDepth = 24;      ///< decoded images are 24-bit bitmaps, the editor's colour depth
constexpr double ScreenGamma = 2.2; ///< the screen's gamma, which a PNG's own gamma is corrected to

std::uint32_t Little(const std::vector<unsigned char> &bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; i--) value = value << 8 | bytes[at + i];
    return value;
}

// The old header's 16-bit sizes are unsigned, the later header's 32-bit ones signed.
std::int64_t SignedLittle(const std::vector<unsigned char> &bytes, std::size_t at, int size) {
    return size == 2 ? std::int64_t{Little(bytes, at, 2)}
                     : std::int64_t{static_cast<std::int32_t>(Little(bytes, at, 4))};
}

std::uint32_t Big32(const std::vector<unsigned char> &bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

FileStatus CheckSize(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) return FileNotDecoded;
    return width > LargestImageSide || height > LargestImageSide ? FileTooLarge : FileOk;
}

FileStatus CheckPngHeader(const std::vector<unsigned char> &bytes) {
    if (bytes.size() < PngHeaderSize) return FileTooShort;
    return CheckSize(Big32(bytes, 16), Big32(bytes, 20)); // the first chunk, IHDR, holds the size at 16
}

// The BMP headers the decoder knows: the old one of 12 bytes and the later ones of 40 to 124.
bool KnownBmpHeader(std::uint32_t size) {
    return size == 12 || size == 40 || size == 56 || size == 108 || size == 124;
}

// Checks what the decoder trusts: a known header that is all there, a size within the limit (a negative
// height means rows top-down), no compression, and every row of pixels inside the file.
FileStatus CheckBmpHeader(const std::vector<unsigned char> &bytes) {
    if (bytes.size() < BmpFileHeaderSize + 4) return FileTooShort;
    if (bytes[0] != 'B' || bytes[1] != 'M') return FileNotDecoded;
    const std::uint32_t headerSize = Little(bytes, 14, 4);
    if (!KnownBmpHeader(headerSize)) return FileNotDecoded;
    if (bytes.size() < BmpFileHeaderSize + headerSize) return FileTooShort;
    const bool old = headerSize == OldBmpHeaderSize;
    const std::int64_t width = old ? SignedLittle(bytes, 18, 2) : SignedLittle(bytes, 18, 4);
    const std::int64_t height = old ? SignedLittle(bytes, 20, 2) : SignedLittle(bytes, 22, 4);
    const FileStatus size = CheckSize(width, height < 0 ? -height : height);
    if (size != FileOk) return size;
    const std::uint32_t bits = Little(bytes, old ? 24 : 28, 2);
    const std::uint32_t compression = old ? BmpRGB : Little(bytes, 30, 4);
    if (compression != BmpRGB && compression != BmpBitFields) return FileNotDecoded;
    const std::int64_t rowSize = (width * bits + 31) / 32 * 4; // rows are padded to four bytes
    const std::int64_t pixelsEnd = Little(bytes, 10, 4) + rowSize * (height < 0 ? -height : height);
    return static_cast<std::int64_t>(bytes.size()) < pixelsEnd ? FileTooShort : FileOk;
}

// A decoded BMP's red, green and blue bytes as a 24-bit bitmap; FileNoMemory when the bitmap cannot be had.
FileStatus BitmapOf(const unsigned char *rgb, int width, int height, BITMAP *&bitmap) {
    bitmap = create_bitmap_ex(ImageDepth, width, height);
    if (!bitmap) return FileNoMemory;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++, rgb += 3) putpixel(bitmap, x, y, makecol24(rgb[0], rgb[1], rgb[2]));
    return FileOk;
}

FileStatus DecodeBmp(const std::vector<unsigned char> &bytes, BITMAP *&bitmap) {
    int width = 0, height = 0, channels = 0;
    unsigned char *rgb =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 3);
    if (!rgb) return std::strcmp(stbi_failure_reason(), "outofmem") == 0 ? FileNoMemory : FileNotDecoded;
    const FileStatus status = BitmapOf(rgb, width, height, bitmap);
    stbi_image_free(rgb);
    return status;
}

// A PNG being decoded: the file's bytes, how far libpng has read them, and the bitmap once it is made.
struct PngRead {
    const std::vector<unsigned char> &bytes;
    std::size_t pos;
    BITMAP *bitmap;
};

void ReadPngBytes(png_structp png, png_bytep to, png_size_t count) {
    PngRead &read = *static_cast<PngRead *>(png_get_io_ptr(png));
    if (count > read.bytes.size() - read.pos) png_error(png, "the file ends early");
    std::memcpy(to, read.bytes.data() + read.pos, count);
    read.pos += count;
}

// Whether a 24-bit bitmap keeps a pixel's blue in its first byte.
bool BlueFirst() {
    const int blue = makecol24(0, 0, 0xFF);
    return *reinterpret_cast<const unsigned char *>(&blue) == 0xFF;
}

// Decodes the PNG row by row straight into a 24-bit bitmap, the only large allocation: red, green and blue
// of 8 bits (a palette and grey by their colours, transparency left out), a gamma other than the screen's
// corrected. libpng reports every failure, a damaged file or memory it cannot have, by its jump back to
// here, where nothing with a destructor lives.
FileStatus RunPng(png_structp png, png_infop info, PngRead &read) {
    if (setjmp(png_jmpbuf(png))) return FileNotDecoded;
    png_set_read_fn(png, &read, ReadPngBytes);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    if (BlueFirst()) png_set_bgr(png);
    int intent = 0;
    double gamma = 0;
    if (!png_get_sRGB(png, info, &intent) && png_get_gAMA(png, info, &gamma))
        png_set_gamma(png, ScreenGamma, gamma);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int height = static_cast<int>(png_get_image_height(png, info));
    read.bitmap = create_bitmap_ex(ImageDepth, static_cast<int>(png_get_image_width(png, info)), height);
    if (!read.bitmap) return FileNoMemory;
    for (int pass = 0; pass < passes; pass++) // each pass of an interlaced image adds to the rows before
        for (int y = 0; y < height; y++) png_read_row(png, read.bitmap->line[y], nullptr);
    png_read_end(png, info);
    return FileOk;
}

FileStatus DecodePng(const std::vector<unsigned char> &bytes, BITMAP *&bitmap) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngRead read{bytes, 0, nullptr};
    const FileStatus status = info ? RunPng(png, info, read) : FileNoMemory;
    png_destroy_read_struct(&png, &info, nullptr);
    if (status == FileOk)
        bitmap = read.bitmap;
    else if (read.bitmap)
        destroy_bitmap(read.bitmap);
    return status;
}

// The PNG writer ignores some failures of its last writes: the file must read back at its size.
bool WritePNG(const char *path, BITMAP *bitmap) {
    if (save_png(path, bitmap, BMPalette) != 0) return false;
    BITMAP *back = nullptr;
    const bool whole = ReadImage(path, true, back) == FileOk && back->w == bitmap->w && back->h == bitmap->h;
    if (back) destroy_bitmap(back);
    return whole;
}
} // namespace

FileStatus CheckImageHeader(const std::vector<unsigned char> &bytes, bool png) {
    return png ? CheckPngHeader(bytes) : CheckBmpHeader(bytes);
}

FileStatus DecodeImage(const std::vector<unsigned char> &bytes, bool png, BITMAP *&image) {
    image = nullptr;
    const FileStatus header = CheckImageHeader(bytes, png);
    if (header != FileOk) return header;
    return png ? DecodePng(bytes, image) : DecodeBmp(bytes, image);
}

FileStatus ReadImage(const char *path, bool png, BITMAP *&image) {
    image = nullptr;
    std::vector<unsigned char> bytes;
    const FileStatus status = ReadFileBytes(path, false, bytes, LargestImageFile);
    return status == FileOk ? DecodeImage(bytes, png, image) : status;
}

FileStatus SavePNGImage(const char *path, BITMAP *image) {
    return WriteThroughTemporary(path, [image](int, const char *temp) { return WritePNG(temp, image); });
}
