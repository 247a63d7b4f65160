// A real photograph for the raster conversion: ImageMagick's built-in rose, made at run time.
#pragma once

#include "shell/Startup.h"

#include <allegro.h>
#include <loadpng.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

/// Writes the rose resized to 320 x 200 as a truecolour PNG into a fresh temporary directory, loads it
/// (Allegro must be running at 24 bits) and removes the file again; nullptr when any step fails.
inline BITMAP *LoadRose() {
    char dir[] = "/tmp/pixolith-rose-XXXXXX";
    if (!mkdtemp(dir)) return nullptr;
    const std::string path = std::string(dir) + "/rose.png";
    const std::string command = "/usr/bin/convert rose: -resize 320x200! PNG24:" + path;
    BITMAP *rose = std::system(command.c_str()) == 0 ? load_png(path.c_str(), nullptr) : nullptr;
    std::remove(path.c_str());
    rmdir(dir);
    return rose;
}

/// The rose made once for the whole process, after starting Allegro without a display at 320 x 200 (for
/// benchmarks, which share one picture); nullptr when it cannot be made.
inline BITMAP *SharedRose() {
    static BITMAP *rose = nullptr;
    if (!rose) {
        StartWithoutDisplay(320, 200);
        rose = LoadRose();
    }
    return rose;
}
