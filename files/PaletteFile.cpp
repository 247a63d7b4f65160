#include "files/PaletteFile.h"

#include "files/FileBytes.h"

#include <cctype>
#include <cstring>

namespace {
constexpr char Digits[] = "0123456789ABCDEF"; ///< hexadecimal digits by their value

// The palette text read byte by byte, knowing the line of the byte read last.
struct Reader {
    const std::vector<unsigned char> &text;
    size_t pos = 0;
    int nextLine = 1; // line of the byte not read yet
    int line = 1;     // line of the byte read last

    int Next() { // -1 at the end of the text
        if (pos >= text.size()) return -1;
        const int c = text[pos++];
        line = nextLine;
        if (c == '\n') nextLine++;
        return c;
    }
    void SkipLine() {
        for (int c = Next(); c != -1 && c != '\n';) c = Next();
    }
};

// Finds the first byte of the next entry line: a line whose first byte is a hexadecimal digit. A line
// feed read as a first byte starts the skip too, so the line after an empty line is always passed over.
int FindEntry(Reader &reader) {
    reader.SkipLine();
    int c = reader.Next();
    while (c != -1 && HexStrToInt(static_cast<char>(c)) < 0) {
        reader.SkipLine();
        c = reader.Next();
    }
    return c;
}

// Two digits, the first already read; -1 when either is no hexadecimal digit.
int Channel(Reader &reader, int first) {
    const int high = HexStrToInt(static_cast<char>(first)),
              low = HexStrToInt(static_cast<char>(reader.Next()));
    return high < 0 || low < 0 ? -1 : 16 * high + low;
}
} // namespace

int HexStrToInt(char c) {
    const char *digit = c ? std::strchr(Digits, std::toupper(static_cast<unsigned char>(c))) : nullptr;
    return digit ? static_cast<int>(digit - Digits) : -1;
}

FileStatus DecodePalette(const std::vector<unsigned char> &text, int colours[16], int &problemLine) {
    Reader reader{text};
    int read[16];
    for (int i = 0; i < 16; i++) {
        const int first = FindEntry(reader);
        if (first == -1) {
            problemLine = i;
            return FileTooShort;
        }
        const int entryLine = reader.line;
        const int red = Channel(reader, first);
        reader.Next(); // separator
        const int green = Channel(reader, reader.Next());
        reader.Next(); // separator
        const int blue = Channel(reader, reader.Next());
        if (red < 0 || green < 0 || blue < 0) {
            problemLine = entryLine;
            return FileBadDigit;
        }
        read[i] = red << 16 | green << 8 | blue;
    }
    std::memcpy(colours, read, sizeof read);
    return FileOk;
}

std::string PaletteProblemText(FileStatus status, int problemLine) {
    if (status == FileBadDigit) return "See line " + std::to_string(problemLine) + ".";
    if (status == FileTooShort)
        return "It holds " + std::to_string(problemLine) + " colour lines; 16 are needed.";
    return "";
}

FileStatus ReadPalette(const char *path, int colours[16], int &problemLine) {
    std::vector<unsigned char> text;
    const FileStatus status = ReadFileBytes(path, false, text);
    return status == FileOk ? DecodePalette(text, colours, problemLine) : status;
}
