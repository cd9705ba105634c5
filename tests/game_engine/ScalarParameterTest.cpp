/*
 * Checks how a ScalarParameter is read from text and drawn from. The text is a value, then
 * optionally a ':' with a spread and a pair of bounds; a leading '!' asks for uniform draws
 * instead of Gaussian ones. Parsing fills the fields and flags and gives the parameter a seed, and
 * the flags then steer sampling. Gaussian draws advance the parameter's own seed, while uniform
 * draws use a generator shared by the whole process, so the test that reseeds that one puts its
 * state back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/math/CRandom.h"
#include "core/math/RandomFraction.h"
#include "game_engine/materials/ScalarParameter.h"

using engine3d::ScalarParameter;

namespace {

constexpr float kNone = 1e10f;

ScalarParameter Parsed(const char* text) {
    ScalarParameter p;
    p.Parse(text);
    return p;
}

}  // namespace

TEST(ScalarParameter, ParseTextCases) {
    struct Case {
        const char* text;
        int result;
        int consumed;
        float value, spread, minimum, maximum;
        bool uniform;
    };
    // The result counts the fields read: 1 for the value, 2 with a spread, 4 once the bounds are
    // closed. An unclosed pair isn't consumed, so "4:2[3" ends at the '[' after 3 characters,
    // though the 3 has already been stored as the minimum.
    const Case cases[] = {
        {"5", 1, 1, 5, 0, -kNone, kNone, false},
        {"5:2", 2, 3, 5, 2, -kNone, kNone, false},
        {"!5:2", 2, 4, 5, 2, -kNone, kNone, true},
        {"5:2[0,10]", 4, 9, 5, 2, 0, 10, false},
        {"5:2<,8>", 4, 7, 5, 2, -kNone, 8, false},
        {"5:1<:6>", 4, 7, 5, 1, -kNone, 6, false},
        {"4:2[,5]", 4, 7, 4, 2, -kNone, 5, false},
        {"4:2[3", 2, 3, 4, 2, 3, kNone, false},      // unclosed: the minimum stays
        {"4:2[3,5", 2, 3, 4, 2, 3, 5, false},        // both bounds read stay
        {"4:2[", 2, 3, 4, 2, -kNone, kNone, false},  // an empty bound stays none
        {"3:", 1, 1, 3, 0, -kNone, kNone, false},    // ends at the ':'
        {"3:x", 1, 1, 3, 0, -kNone, kNone, false},
        {"abc", 0, 0, 0, 0, -kNone, kNone, false},
        {"!", 0, 1, 0, 0, -kNone, kNone, true},
        {"", 0, 0, 0, 0, -kNone, kNone, false},
        {"-1.5e1:2 rest", 2, 8, -15, 2, -kNone, kNone, false},
        {"2e:1", 1, 1, 2, 0, -kNone, kNone, false},  // "e" without digits is not read
        {"inf", 0, 0, 0, 0, -kNone, kNone, false},
        {"0x10", 1, 1, 0, 0, -kNone, kNone, false},
        {"0.600:0.000<0.000:32.000>", 4, 25, 0.6f, 0, 0, 32, false},
    };
    for (const Case& c : cases) {
        const char* end = nullptr;
        // The outputs start with values no case expects, so a row passes only if the parser writes
        // them, also when it reads no number.
        float value = -1, spread = -1, minimum = -1, maximum = -1;
        bool uniform = !c.uniform;
        const int result =
            ScalarParameter::ParseText(c.text, &end, &value, &spread, &minimum, &maximum, &uniform);
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(end - c.text, c.consumed) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
        EXPECT_FLOAT_EQ(spread, c.spread) << c.text;
        EXPECT_FLOAT_EQ(minimum, c.minimum) << c.text;
        EXPECT_FLOAT_EQ(maximum, c.maximum) << c.text;
        EXPECT_EQ(uniform, c.uniform) << c.text;
    }
}

TEST(ScalarParameter, FlagsFromParse) {
    struct Case {
        const char* text;
        uint32_t flags;
    };
    // 0x1 marks a nonzero value, 0x2 a nonzero spread, 0x4 a minimum, 0x8 a maximum and 0x10
    // uniform draws. A minimum of 0 still sets 0x4, as it differs from no bound.
    const Case cases[] = {
        {"5", 0x1},
        {"0", 0x0},
        {"0:2", 0x2},
        {"!4:2", 0x1 | 0x2 | 0x10},
        {"0.600:0.000<0.000:32.000>", 0x1 | 0x4 | 0x8},
        {"5:1<:6>", 0x1 | 0x2 | 0x8},
        {"4:2[3", 0x1 | 0x2 | 0x4},
    };
    for (const Case& c : cases) {
        const ScalarParameter p = Parsed(c.text);
        EXPECT_EQ(p.flags, c.flags) << c.text;
        EXPECT_EQ(p.last, p.value) << c.text;
    }
}

TEST(ScalarParameter, ParseReturnsTheEnd) {
    ScalarParameter p;
    const char* text = "3: next";
    EXPECT_EQ(p.Parse(text), text + 1);
}

TEST(ScalarParameter, NoSpreadGivesTheValueUnclamped) {
    ScalarParameter p = Parsed("0.600:0.000<0.000:32.000>");
    ScalarParameter five = Parsed("5");
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(p.EvaluateOwn(), 0.6f);
        EXPECT_EQ(five.Sample(), 5.0f);
    }
    // Bounds aren't applied without a spread, and last isn't touched.
    ScalarParameter outside = Parsed("50:0[0,10]");
    outside.last = 7;
    EXPECT_EQ(outside.Sample(), 50.0f);
    EXPECT_EQ(outside.last, 7.0f);
}

TEST(ScalarParameter, SamplesStayInTheirRanges) {
    ScalarParameter uniform = Parsed("!4:2");
    ScalarParameter bounded = Parsed("4:2[3,5]");
    ScalarParameter capped = Parsed("5:1<:6>");
    ScalarParameter unit = Parsed("!1:2");
    bool belowFive = false, atCap = false, belowThree = false;
    double sum = 0;
    for (int i = 0; i < 2000; ++i) {
        // The spread of a uniform draw is the full width: 4 with spread 2 gives 4 - 1 to 4 + 1.
        const float u = uniform.Sample();
        EXPECT_GE(u, 3.0f);
        EXPECT_LE(u, 5.0f);
        sum += u;
        const float b = bounded.Sample();
        EXPECT_GE(b, 3.0f);
        EXPECT_LE(b, 5.0f);
        EXPECT_EQ(bounded.last, b);
        const float c = capped.Sample();
        EXPECT_LE(c, 6.0f);
        belowFive = belowFive || c < 5.0f;
        // Equality with 6 shows that a draw past the bound is clamped to it. About one Gaussian
        // draw in six lies more than one deviation above 5, so 2000 rounds hit the cap many times.
        atCap = atCap || c == 6.0f;
        belowThree = belowThree || c < 3.0f;
        const float v = unit.Sample();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 2.0f);
    }
    EXPECT_NEAR(sum / 2000, 4.0, 0.1);
    EXPECT_TRUE(belowFive);
    EXPECT_TRUE(atCap);
    EXPECT_TRUE(belowThree);  // no minimum: two deviations below 5 happen
}

TEST(ScalarParameter, UniformDrawsShareTheProcessGenerator) {
    ScalarParameter p = Parsed("!0:32767");
    CRandom& shared = RandomFractionGenerator();
    const uint32_t keep = shared.GetState();
    shared.Seed(0);
    const float first = p.Sample();
    // The fraction is 38 / 32767 and the draw is centred on the value, so it is (38 / 32767 - 0.5)
    // * 32767 = -16345.5.
    EXPECT_NEAR(first, 38.0f - 32767.0f / 2, 0.01f);  // the runtime's first output is 38
    const int32_t ownSeed = p.seed;
    p.Sample();
    EXPECT_EQ(p.seed, ownSeed);  // uniform draws leave the own seed alone
    shared.Seed(0);
    EXPECT_FLOAT_EQ(engine3d::UnitRandom(), 38.0f / 32767.0f);
    shared.Seed(0);
    EXPECT_FLOAT_EQ(NextRandom(), 38.0f / 32767.0f);
    shared.Seed(keep);
}

TEST(ScalarParameter, TwoGaussianSamplesTakeOneRejectionRound) {
    ScalarParameter p = Parsed("10:3");
    p.seed = 12345;
    // Replay the pair by hand from the same state.
    CRandom replay(12345);
    float u1, u2, s;
    do {
        // 6.1037019e-5 is 2 / 32767, which maps 0..32767 onto -1..1. Pairs outside the unit circle
        // are thrown away, and how many draws that costs depends on the seed, so the replay must
        // loop in the same way.
        u1 = static_cast<float>(replay.Next()) * 6.1037019e-5f - 1.0f;
        u2 = static_cast<float>(replay.Next()) * 6.1037019e-5f - 1.0f;
        s = u1 * u1 + u2 * u2;
    } while (s >= 1.0f);
    const float f = std::sqrt(-2.0f * std::log(s) / s);

    const float first = p.Sample();
    EXPECT_FLOAT_EQ(first, 10.0f + u1 * f * 3.0f);
    EXPECT_EQ(static_cast<uint32_t>(p.seed), replay.GetState());
    // One accepted pair yields two deviates. The first sample uses u1 and keeps the other under
    // the flag; the second spends it, clears the flag and draws nothing, so the seed stays put.
    EXPECT_NE(p.flags & ScalarParameter::kDeviateCached, 0u);
    const int32_t seedAfterFirst = p.seed;
    const float second = p.Sample();
    EXPECT_FLOAT_EQ(second, 10.0f + u2 * f * 3.0f);
    EXPECT_EQ(p.seed, seedAfterFirst);
    EXPECT_EQ(p.flags & ScalarParameter::kDeviateCached, 0u);
}

TEST(ScalarParameter, EvaluateAdvancesTheGivenStateAndRestartRepeats) {
    ScalarParameter p = Parsed("0:1");
    const int32_t own = p.seed;
    int32_t state = 77;
    p.Evaluate(state);
    EXPECT_NE(state, 77);
    EXPECT_EQ(p.seed, own);

    p.Restart();
    EXPECT_EQ(p.seed, 0);
    EXPECT_EQ(p.last, 0.0f);
    // Two draws use up a whole pair, and both have to repeat after the restart.
    const float a = p.Sample(), b = p.Sample();
    p.Restart();
    EXPECT_EQ(p.Sample(), a);
    EXPECT_EQ(p.Sample(), b);
}

TEST(ScalarParameter, FormatForms) {
    struct Case {
        const char* text;
        const char* formatted;
    };
    // Bounds are written as a pair: a missing minimum comes out as -10000000000.000, and a spread
    // of 0 is written when bounds follow it. The old content of the string is replaced.
    const Case cases[] = {
        {"!1:2", "!1.000:2.000"},
        {"5", "5.000"},
        {"0.600:0.000<0.000:32.000>", "0.600:0.000<0.000:32.000>"},
        {"5:1<:6>", "5.000:1.000<-10000000000.000:6.000>"},
        {"abc", "0.000"},
    };
    for (const Case& c : cases) {
        std::string out = "old";
        Parsed(c.text).Format(out);
        EXPECT_EQ(out, c.formatted) << c.text;
    }
}

TEST(ScalarParameter, ResetValues) {
    ScalarParameter p = Parsed("!4:2[1,2]");
    p.Reset();
    EXPECT_EQ(p.seed, 0);
    EXPECT_EQ(p.flags, 0u);
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_EQ(p.minimum, -1e10f);
    EXPECT_EQ(p.maximum, 1e10f);
    EXPECT_EQ(p.last, 0.0f);
}

// The parse seeds come from a generator that starts at program start, so
// the check runs in a fresh copy of this program.
TEST(ScalarParameterDeathTest, FirstTwoParsedGetTheSameSeedsEveryRun) {
    // The threadsafe style runs the program again for the child, so the seed generator is at its
    // start even if earlier tests have parsed parameters.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code. The seeds are successive outputs of a generator
    // seeded with 0, and "2" takes one too although it has no spread.
    EXPECT_EXIT(
        {
            CRandom expected(0);
            const int32_t first = Parsed("1:1").seed;
            const int32_t second = Parsed("2").seed;
            const bool same = first == 38 && first == expected.Next() && second == expected.Next();
            std::exit(same ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
