// Translucent colours computed the way Allegro's 24-bit translucency blender computes them, without
// touching the library's drawing mode, which every thread shares.
#pragma once

/// The weight the blender gives alpha a (0..255).
unsigned BlendWeight(int alpha);
/// Colour x (0xRRGGBB) drawn over colour y with a weight from BlendWeight.
unsigned Blend(unsigned x, unsigned y, unsigned weight);
