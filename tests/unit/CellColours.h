// Small picture helpers shared by the colour-rule tests.
#pragma once

#include "picture/Picture.h"

#include <string>
#include <vector>

/// Number of distinct colours among the pixels of the w x h block whose top-left pixel is (x0, y0).
inline int CountColours(int x0, int y0, int w, int h) {
    bool seen[256] = {};
    int count = 0;
    for (int x = x0; x < x0 + w; x++)
        for (int y = y0; y < y0 + h; y++)
            if (!seen[BmpPixel(x, y)]) {
                seen[BmpPixel(x, y)] = true;
                count++;
            }
    return count;
}

/// Paints the cell whose top-left pixel is (x0, y0) from 8 rows of 8 hex digits, row 0 first.
inline void PaintCell(int x0, int y0, const char *const rows[8]) {
    for (int r = 0; r < 8; r++)
        for (int b = 0; b < 8; b++) {
            const char digit = rows[r][b];
            BmpPixel(x0 + b, y0 + r) =
                static_cast<unsigned char>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
        }
}

/// The cell's 8 rows of 8 hex digits, each followed by a blank, as PaintCell takes them.
inline std::string Rows(const char *const rows[8]) {
    std::string text;
    for (int r = 0; r < 8; r++) text += std::string(rows[r]) + " ";
    return text;
}

/// The cell whose top-left pixel is (x0, y0) as Rows gives it.
inline std::string ReadCell(int x0, int y0) {
    std::string text;
    for (int r = 0; r < 8; r++) {
        for (int b = 0; b < 8; b++) text += "0123456789abcdef"[BmpPixel(x0 + b, y0 + r) & 15];
        text += " ";
    }
    return text;
}

/// The visible picture's colour indices, column by column.
inline std::vector<unsigned char> VisiblePicture() {
    std::vector<unsigned char> pixels;
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++) pixels.push_back(BmpPixel(x, y));
    return pixels;
}
