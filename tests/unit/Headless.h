// Allegro without a display, for unit tests and benchmarks: the screen is a memory bitmap.
#pragma once

#include <allegro.h>

#include <string>

/// Starts Allegro once with the null system driver, 24-bit colour in 0xRRGGBB order,
/// and aims `screen` at a memory bitmap of the given size (replacing any earlier one).
void StartHeadless(int screenW = 1300, int screenH = 1030);

/// Creates the editor's five off-screen bitmaps for a layout of magnification m (2, 3 or 4).
void StartHeadlessLayout(int m);

/// Places the control panel's objects for magnification m, each time from the panel as it was built
/// (the compact layout rewrites the menu buttons' widths and captions).
void PlacePanelFor(int m);

/// The brightness slider's fill drawn the library's way, a translucent rectfill over (0, 0)..(x2, y2).
void AllegroBrightnessFill(BITMAP *bitmap, int x2, int y2);

/// Whether the screen shows the text at (x, y) in Allegro's font, pixel for pixel.
bool TextShown(int x, int y, int fg, int bg, const std::string &text);

/// Colour 0xRRGGBB of a pixel of a 24-bit bitmap.
int PixelAt(BITMAP *bitmap, int x, int y);
