/*
 * Checks DecodeRunLength on complete, cut and oversized input. A control byte below 0x80 copies
 * the next n + 1 bytes; from 0x80 up it repeats the following byte (n & 0x7F) + 2 times, so 0x81
 * gives 3 and 0xFF gives 129. The capacity goes in as the room available and comes back as the
 * bytes written.
 */
#include "core/files/RunLength.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RunCase {
    const char* name;
    std::vector<uint8_t> input;
    std::vector<uint8_t> expected;
};

std::vector<uint8_t> Repeat(size_t n, uint8_t value) {
    return std::vector<uint8_t>(n, value);
}

TEST(RunLengthTest, DecodesLiteralsAndRuns) {
    const RunCase cases[] = {
        {"literal of three", {0x02, 0x61, 0x62, 0x63}, {0x61, 0x62, 0x63}},
        {"run of three", {0x81, 0x78}, Repeat(3, 0x78)},
        {"longest run", {0xFF, 0x78}, Repeat(129, 0x78)},
        {"empty input", {}, {}},
        {"literal cut short", {0x7F, 1, 2}, {1, 2}},
        {"run without its byte", {0x01, 9, 9, 0x85}, {9, 9}},
    };
    for (const RunCase& c : cases) {
        std::vector<uint8_t> out(256, 0xEE);
        int capacity = int(out.size());
        EXPECT_TRUE(DecodeRunLength(c.input.data(), int(c.input.size()), out.data(), capacity))
            << c.name;
        ASSERT_EQ(capacity, int(c.expected.size())) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + capacity), c.expected) << c.name;
        // The byte behind the output must still hold the filler, so nothing was written past the
        // reported count.
        EXPECT_EQ(out[size_t(capacity)], 0xEE) << c.name;
    }
}

TEST(RunLengthTest, StopsAtExactlyTheCapacity) {
    const uint8_t runs[] = {0x81, 5, 0x81, 6};
    const uint8_t literal[] = {0x05, 1, 2, 3, 4, 5, 6};
    // Both inputs would give 6 bytes where 4 fit, so the limit falls inside a run.
    for (const auto& [data, size] : {std::pair{runs, 4}, std::pair{literal, 7}}) {
        std::vector<uint8_t> out(8, 0xEE);
        int capacity = 4;
        EXPECT_FALSE(DecodeRunLength(data, size, out.data(), capacity));
        EXPECT_EQ(capacity, 4);
        EXPECT_NE(out[3], 0xEE);
        EXPECT_EQ(out[4], 0xEE);
    }
}

}  // namespace
