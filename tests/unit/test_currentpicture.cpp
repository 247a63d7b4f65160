// The picture's state as one value: whatever is put in place comes back whole, in every mode, and no field
// of an earlier state stays behind.
#include "FileFixtures.h"
#include "Headless.h"

#include "files/PictureState.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/CurrentPicture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {
// A state whose every field is set from the seed, so that two seeds differ in every field.
std::unique_ptr<PictureState> StateOf(PictureMode mode, int seed, bool saved) {
    auto state = std::make_unique<PictureState>();
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            state->picture.pixels[x][y] = static_cast<unsigned char>((x * 5 + y * 3 + seed) & 15);
    if (mode == PictureMode::Multicolour) // a wide pixel's two pixels agree
        for (int x = 0; x < FieldSizeX; x += 2)
            for (int y = 0; y < FieldSizeY; y++)
                state->picture.pixels[x + 1][y] = state->picture.pixels[x][y];
    state->picture.border = static_cast<unsigned char>(seed + 1);
    for (int i = 0; i < 3; i++) state->picture.fliCol[i] = static_cast<unsigned char>(seed + 2 + i);
    state->picture.multicolour = mode == PictureMode::Multicolour;
    state->picture.background = static_cast<unsigned char>(seed + 5);
    state->mode = mode;
    state->drawCol1 = static_cast<unsigned char>(seed + 6);
    state->drawCol2 = static_cast<unsigned char>(seed + 7);
    state->caption = "CAPTION " + std::to_string(seed);
    state->path = "/pictures/" + std::to_string(seed) + ".pxb";
    state->saved = saved;
    return state;
}
} // namespace

TEST(CurrentPicture, APutStateComesBackWhole) {
    StartHeadless(64, 64);
    KeptPictureState kept;
    const PictureMode modes[] = {PictureMode::Hires, PictureMode::AFLI, PictureMode::Multicolour};
    for (const PictureMode first : modes)
        for (const PictureMode second : modes) {
            SCOPED_TRACE(std::to_string(static_cast<int>(first)) + " then " +
                         std::to_string(static_cast<int>(second)));
            const auto before = StateOf(first, 0, true), after = StateOf(second, 8, false);
            PutState(*before);
            auto taken = std::make_unique<PictureState>();
            TakeState(*taken);
            EXPECT_TRUE(*before == *taken);
            StoreUndo(); // a change: a saved state put back must count as saved again
            PutState(*after);
            TakeState(*taken);
            EXPECT_EQ("", FirstDifference(after->picture, taken->picture));
            EXPECT_TRUE(*after == *taken) << "a field of the earlier state stayed behind";
            PutState(*before);
            TakeState(*taken);
            EXPECT_TRUE(taken->saved);
        }
}

// The recovery file's watch takes the state while a tick may paint: the pixels stay out of it.
TEST(CurrentPicture, TakenWithoutPixelsLeavesThemAlone) {
    StartHeadless(64, 64);
    KeptPictureState kept;
    const auto put = StateOf(PictureMode::Hires, 3, false), other = StateOf(PictureMode::AFLI, 9, true);
    PutState(*put);
    auto taken = std::make_unique<PictureState>(*other);
    TakeState(*taken, false);
    EXPECT_EQ(0, std::memcmp(other->picture.pixels, taken->picture.pixels, sizeof taken->picture.pixels));
    taken->picture = put->picture;
    EXPECT_TRUE(*put == *taken) << "every other field is taken";
}
