#include "display/Blend.h"

unsigned BlendWeight(int alpha) {
    return alpha ? alpha + 1 : 0;
}

// Only the low 24 bits are kept, so 32-bit arithmetic gives the library's result.
unsigned Blend(unsigned x, unsigned y, unsigned weight) {
    const unsigned redBlue = (((x & 0xFF00FF) - (y & 0xFF00FF)) * weight >> 8) + y;
    const unsigned green = (((x & 0xFF00) - (y & 0xFF00)) * weight >> 8) + (y & 0xFF00);
    return (redBlue & 0xFF00FF) | (green & 0xFF00);
}
