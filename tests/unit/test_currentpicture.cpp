// The picture's state as one value: whatever is put in place comes back whole, in every mode, and no field
// of an earlier state stays behind.
#include "FileFixtures.h"
#include "Headless.h"

#include "files/PictureState.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/CurrentPicture.h"
#include "shell/Pages.h"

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
    state->picture.mode = mode;
    state->picture.background = static_cast<unsigned char>(seed + 5);
    state->drawCol1 = static_cast<unsigned char>(seed + 6);
    state->drawCol2 = static_cast<unsigned char>(seed + 7);
    state->picture.caption = "CAPTION " + std::to_string(seed);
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

// The two pages: whatever a page holds goes aside whole and comes back whole, with its own undo history.
class Pages : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadless(64, 64);
        ring = SpareUndo;
        store = UndoStore;
        spare = std::make_unique<PictureState>(SparePage);
    }
    void TearDown() override {
        if (UndoStore != store) SwapUndo();
        SpareUndo = ring;
        SparePage = *spare;
        CurrentPage = 1;
    }
    KeptPictureState kept;
    UndoRing ring;
    unsigned char *store;
    std::unique_ptr<PictureState> spare;
};

// A swap exchanges the pages in every field: each case makes the spare page differ from the current one in
// one field alone, which must change places.
TEST_F(Pages, ASwapExchangesEveryField) {
    struct Case {
        const char *field;
        void (*change)(PictureState &);
    };
    const Case cases[] = {
        {"pixels", [](PictureState &s) { s.picture.pixels[17][33] ^= 1; }},
        {"mode", [](PictureState &s) { s.picture.mode = PictureMode::AFLI; }},
        {"border", [](PictureState &s) { s.picture.border ^= 1; }},
        {"FLI strip colours", [](PictureState &s) { s.picture.fliCol[1] ^= 1; }},
        {"B", [](PictureState &s) { s.picture.background ^= 1; }},
        {"caption", [](PictureState &s) { s.picture.caption += "!"; }},
        {"drawing colour 1", [](PictureState &s) { s.drawCol1 ^= 1; }},
        {"drawing colour 2", [](PictureState &s) { s.drawCol2 ^= 1; }},
        {"path", [](PictureState &s) { s.path += "x"; }},
        {"saved", [](PictureState &s) { s.saved = !s.saved; }},
    };
    auto taken = std::make_unique<PictureState>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const auto current = StateOf(PictureMode::Hires, 1, true);
        auto other = std::make_unique<PictureState>(*current);
        c.change(*other);
        PutState(*current);
        SparePage = *other;
        SwapPages();
        EXPECT_EQ(2, CurrentPage);
        TakeState(*taken);
        EXPECT_TRUE(*other == *taken) << "the spare page is shown";
        EXPECT_TRUE(*current == SparePage) << "the shown page is put aside";
        SwapPages();
        EXPECT_EQ(1, CurrentPage);
        TakeState(*taken);
        EXPECT_TRUE(*current == *taken) << "and back";
    }
}

TEST_F(Pages, UndoOnOnePageNeverTouchesTheOther) {
    PutState(*StateOf(PictureMode::Hires, 1, true));
    SparePage = *StateOf(PictureMode::Multicolour, 4, true);
    ClearSpareUndo();
    StoreUndo();
    BmpPixel(10, 10) = 7; // a step on page 1
    const int steps = UndoSteps();
    SwapPages();
    EXPECT_EQ(0, UndoSteps()) << "page 2 starts with nothing to undo";
    StoreUndo();
    BmpPixel(10, 10) = 9; // a step on page 2
    EXPECT_TRUE(StepBack());
    EXPECT_FALSE(StepBack()) << "page 2 has one step of its own";
    SwapPages();
    EXPECT_EQ(7, BmpPixel(10, 10)) << "page 1 as it was left";
    EXPECT_EQ(steps, UndoSteps());
    EXPECT_TRUE(StepBack());
    EXPECT_EQ(StateOf(PictureMode::Hires, 1, true)->picture.pixels[10][10], BmpPixel(10, 10));
}

// The copy is of the picture, not of its file: a later save of the original must not stand for it.
TEST_F(Pages, ACopyMakesTheSparePageTheCurrentOneWithoutHistoryOrFile) {
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "a saved picture" : "an unsaved picture");
        PutState(*StateOf(PictureMode::AFLI, 2, saved));
        StoreUndo();
        if (saved) MarkSaved();
        CopyPageToSpare();
        auto taken = std::make_unique<PictureState>();
        TakeState(*taken);
        taken->path.clear();
        taken->saved = false;
        EXPECT_TRUE(*taken == SparePage) << "the picture whole, without its path";
        EXPECT_TRUE(SpareUnsaved());
        SwapPages();
        EXPECT_EQ(0, UndoSteps()) << "the copy has no steps to undo";
        SwapPages();
    }
}
