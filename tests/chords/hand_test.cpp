// The hand: the fingers of shapes whose numbering any chord book prints, and shapes no hand holds.

#include "chords/hand.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fretlore {
namespace {

std::vector<int> frets(const std::string& line)
{
    std::vector<int> result;
    std::istringstream in(line);
    for (std::string token; in >> token;)
        result.push_back(token == "x" ? kHandMuted : std::stoi(token));
    return result;
}

// The fingers written as a chord book writes them: "x" muted, "0" open, else the finger.
std::string fingersOf(const std::vector<int>& shape, const HandFingering& hand)
{
    std::string text;
    for (std::size_t s = 0; s < shape.size(); ++s) {
        if (!text.empty())
            text += ' ';
        text += shape[s] < 0 ? "x" : std::to_string(hand.fingers[s]);
    }
    return text;
}

std::string barresOf(const HandFingering& hand)
{
    std::string text;
    for (const HandBarre& b : hand.barres)
        text += (text.empty() ? "" : ", ") + std::to_string(b.finger) + "@" + std::to_string(b.fret) + ":" +
                std::to_string(b.first) + "-" + std::to_string(b.last);
    return text;
}

TEST(Hand, FingersAsChordBooksWriteThem)
{
    struct Case {
        const char* shape;
        const char* fingers;
        const char* barres; // finger@fret:first-last, strings counted from the lowest, 0 first
    };
    const Case cases[] = {
        // open major and minor chords
        {"x 3 2 0 1 0", "x 3 2 0 1 0", ""},    // C
        {"x 0 2 2 2 0", "x 0 1 2 3 0", ""},    // A: three fingers, no barre near the nut
        {"3 2 0 0 0 3", "2 1 0 0 0 3", ""},    // G
        {"0 2 2 1 0 0", "0 2 3 1 0 0", ""},    // E
        {"x x 0 2 3 2", "x x 0 1 3 2", ""},    // D
        {"x 0 2 2 1 0", "x 0 2 3 1 0", ""},    // Am
        {"0 2 2 0 0 0", "0 2 3 0 0 0", ""},    // Em
        {"x x 0 2 3 1", "x x 0 2 3 1", ""},    // Dm
        {"x x 3 2 1 1", "x x 3 2 1 1", "1@1:4-5"}, // the small F
        // their sevenths and sixths
        {"x 3 2 3 1 0", "x 3 2 4 1 0", ""},    // C7
        {"x 0 2 0 2 0", "x 0 2 0 3 0", ""},    // A7
        {"3 2 0 0 0 1", "3 2 0 0 0 1", ""},    // G7
        {"0 2 0 1 0 0", "0 2 0 1 0 0", ""},    // E7
        {"0 2 2 1 3 0", "0 2 3 1 4 0", ""},    // E7 with the seventh on top
        {"x x 0 2 1 2", "x x 0 2 1 3", ""},    // D7
        {"x 2 1 2 0 2", "x 2 1 3 0 4", ""},    // B7
        {"x 0 2 0 1 0", "x 0 2 0 1 0", ""},    // Am7
        {"0 2 0 0 0 0", "0 2 0 0 0 0", ""},    // Em7
        {"x x 0 2 1 1", "x x 0 2 1 1", "1@1:4-5"}, // Dm7
        {"x 3 2 0 0 0", "x 3 2 0 0 0", ""},    // Cmaj7
        {"x x 3 2 1 0", "x x 3 2 1 0", ""},    // Fmaj7
        {"x 0 2 1 2 0", "x 0 2 1 3 0", ""},    // Amaj7
        {"x x 0 2 3 0", "x x 0 2 3 0", ""},    // Dsus2: not index and middle side by side
        {"x x x 2 3 x", "x x x 1 3 x", ""},    // ... nor away from the nut: index and ring, as in D
        // E-form barres
        {"1 3 3 2 1 1", "1 3 4 2 1 1", "1@1:0-5"}, // F
        {"1 3 3 1 1 1", "1 3 4 1 1 1", "1@1:0-5"}, // Fm
        {"1 3 1 2 1 1", "1 3 1 2 1 1", "1@1:0-5"}, // F7
        {"1 3 1 1 1 1", "1 3 1 1 1 1", "1@1:0-5"}, // Fm7
        {"5 7 7 6 5 5", "1 3 4 2 1 1", "1@5:0-5"}, // A
        {"3 5 5 4 3 3", "1 3 4 2 1 1", "1@3:0-5"}, // G
        {"1 x 2 2 1 x", "1 x 3 4 2 x", ""},        // Fmaj7: no barre over the muted string
        // A-form barres
        {"x 1 3 3 3 1", "x 1 3 3 3 1", "1@1:1-5, 3@3:2-4"}, // Bb: the ring finger's row
        {"x 3 5 5 5 3", "x 1 3 3 3 1", "1@3:1-5, 3@5:2-4"}, // C
        {"x 1 3 3 2 1", "x 1 3 4 2 1", "1@1:1-5"},          // Bbm
        {"x 1 3 1 3 1", "x 1 3 1 4 1", "1@1:1-5"},          // Bb7
        {"x 1 3 1 2 1", "x 1 3 1 2 1", "1@1:1-5"},          // Bbm7
        {"x 1 3 2 3 1", "x 1 3 2 4 1", "1@1:1-5"},          // Bbmaj7
        {"x 2 4 4 3 2", "x 1 3 4 2 1", "1@2:1-5"},          // Bm
        // partial barres and moved shapes
        {"x x 5 5 5 7", "x x 1 1 1 4", "1@5:2-4"},
        {"x x 5 5 5 8", "x x 1 1 1 4", "1@5:2-4"},
        {"6 5 3 3 3 6", "3 2 1 1 1 4", "1@3:2-4"}, // the G form
        {"x x 10 12 13 12", "x x 1 2 4 3", ""},
        {"5 7 5 6 0 5", "1 4 1 3 0 2", "1@5:0-2"}, // the open string ends the barre
        {"2 2 2 2 2 2", "1 1 1 1 1 1", "1@2:0-5"},
        {"x 5 4 2 3 2", "x 4 3 1 2 1", "1@2:3-5"},
        // the little finger reaches four frets from the sixth fret up
        {"x 6 x 7 8 10", "x 1 x 2 3 4", ""},
        {"7 x x 9 10 11", "1 x x 2 3 4", ""},
    };
    for (const Case& c : cases) {
        const std::vector<int> shape = frets(c.shape);
        const auto hand = fingerShape(shape);
        ASSERT_TRUE(hand) << c.shape << " is held";
        EXPECT_EQ(fingersOf(shape, *hand), c.fingers) << c.shape;
        EXPECT_EQ(barresOf(*hand), c.barres) << c.shape;
    }
}

TEST(Hand, ShapesNoHandHolds)
{
    for (const char* shape : {
             "6 8 x 7 8 6",   // a barre cannot lie over the muted string: five fingers
             "4 6 5 5 4 6",   // the two sixes cannot share a finger over the fives
             "8 7 5 x 5 8",   // likewise over the muted string
             "5 5 4 5 5 5",   // one fret under five strings a fret up
             "x 3 x 0 5 8",   // beyond the little finger's reach
             "3 x x 5 6 7",   // four frets near the nut
             "x 1 2 3 4 5",   // five frets, five fingers
         })
        EXPECT_FALSE(fingerShape(frets(shape))) << shape;
    // Four frets wide at the sixth fret, and the same shape a capo moves there.
    EXPECT_TRUE(fingerShape(frets("x 6 x 7 8 10")));
    EXPECT_FALSE(fingerShape(frets("x 1 x 2 3 5")));
    EXPECT_TRUE(fingerShape(frets("x 1 x 2 3 5"), 5));
}

TEST(Hand, CostOfAShape)
{
    const auto open = fingerShape(frets("x 0 0 0 0 0"));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->cost, HandCost{});
    EXPECT_EQ(open->fingers, std::vector<int>(6, 0));

    const auto f = fingerShape(frets("1 3 3 2 1 1"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cost, (HandCost{.fingers = 4, .span = 3, .stretch = 0, .barres = 1, .skipped = 0, .position = 1}));
    const auto stretched = fingerShape(frets("8 x 10 x 12 x"), 2);
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->cost,
              (HandCost{.fingers = 3, .span = 5, .stretch = 1, .barres = 0, .skipped = 2, .position = 10}));
    // Easier shapes cost less.
    const auto cost = [](const char* shape) { return fingerShape(frets(shape))->cost.total(); };
    EXPECT_LT(cost("x 3 2 0 1 0"), cost("1 3 3 2 1 1"));
    EXPECT_LT(cost("x x 5 5 5 7"), cost("x 8 7 5 x 5"));
    EXPECT_LT(cost("x 3 5 5 5 3"), cost("x 3 x 5 5 3"));

    EXPECT_THROW(fingerShape(frets("x 3 2 0 1 0 0 0")), std::invalid_argument);
    EXPECT_THROW(fingerShape(std::vector<int>{-2, 0}), std::invalid_argument);
    EXPECT_THROW(fingerShape(frets("x 3 2 0 1 0"), 13), std::out_of_range);
}

// The cost alone is the cost of the whole fingering, and missing where no hand holds the shape.
TEST(Hand, CostWithoutTheFingers)
{
    for (const auto& [shape, capo] : std::vector<std::pair<const char*, int>>{
             {"x 0 0 0 0 0", 0}, {"1 3 3 2 1 1", 0}, {"8 x 10 x 12 x", 2}, {"x 1 x 2 3 5", 5},
             {"5 7 5 6 0 5", 0}, {"x x 10 12 13 12", 0}, {"x 1 x 2 3 5", 0}, {"6 8 x 7 8 6", 0}}) {
        const auto hand = fingerShape(frets(shape), capo);
        const auto cost = shapeCost(frets(shape), capo);
        ASSERT_EQ(cost.has_value(), hand.has_value()) << shape;
        if (hand) {
            EXPECT_EQ(*cost, hand->cost) << shape;
        }
    }
    EXPECT_THROW(shapeCost(frets("x 3 2 0 1 0"), 13), std::out_of_range);
}

} // namespace
} // namespace fretlore
