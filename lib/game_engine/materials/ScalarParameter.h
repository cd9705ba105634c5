#pragma once
#include <cstdint>
#include <string>

namespace engine3d {

// A number of the content files given as a centre value with a random spread
// and optional bounds, "[!]value[:spread[<minimum:maximum>]]" ('[' ']' and
// ',' may stand for '<' '>' and ':'), e.g. "5", "5:2", "!5:2", "5:2[0,10]",
// "5:2<,8>". Each evaluation returns the value plus a deviation, normally
// distributed with the spread as standard deviation, or uniform over a range
// of width spread with "!", then clamped to the bounds given.
//
// Nine 32-bit words in this order: effect byte code holds the record whole.
class ScalarParameter {
public:
    enum Flags : uint32_t {
        kHasValue = 0x1,
        kHasSpread = 0x2,
        kHasMinimum = 0x4,
        kHasMaximum = 0x8,
        kUniform = 0x10,
        kDeviateCached = 0x20,
    };
    static constexpr float kNoMinimum = -1e10f;
    static constexpr float kNoMaximum = 1e10f;

    // The parameter's own generator state (Gaussian sampling).
    int32_t seed = 0;
    uint32_t flags = 0;
    float value = 0;
    float spread = 0;
    float minimum = kNoMinimum;
    float maximum = kNoMaximum;
    float last = 0;
    // First normal deviate of the last pair, and the second, kept for the
    // next evaluation.
    float deviate = 0;
    float cachedDeviate = 0;

    void Reset();
    // Reads the text form, sets the flags from what was read, last = value,
    // and takes the next output of a seed generator private to parsing that
    // starts from 0 at program start (so parameters parsed in the same order
    // get the same seeds every run). Returns the first character not read.
    const char* Parse(const char* text);
    // The reader behind Parse: how many parts were read, 0 (no number), 1
    // (value), 2 (value and spread) or 4 (with a complete range). A range
    // that isn't closed keeps the bounds read but answers 2.
    static int ParseText(const char* text, const char** end, float* value, float* spread,
                         float* minimum, float* maximum, bool* uniform);

    // A sample whose Gaussian draws advance `seedState`; uniform draws take
    // the process-wide generator shared with NextRandom. Without a spread the
    // value comes back unclamped and last is not changed.
    float Evaluate(int32_t& seedState);
    float EvaluateOwn() { return Evaluate(seed); }
    float Sample() { return EvaluateOwn(); }
    // Starts the parameter's sequence again from seed 0.
    void Restart();

    // The text form with three decimals: "!1.000:2.000", "5.000:1.000<-10000000000.000:6.000>".
    void Format(std::string& out) const;
};

static_assert(sizeof(ScalarParameter) == 36, "effect byte code holds nine 32-bit words");

// The shared generator's next value in 0..1 (the same draw as NextRandom).
float UnitRandom();

}  // namespace engine3d
