/*
 * Checks conversion between 16-bit text and UTF-8, using fixed bytes and iconv as an independent
 * reference. Surrogate pairs become four-byte sequences, and whatever cannot be converted becomes
 * U+FFFD.
 */
#include "core/text/Utf8.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

namespace {

std::string Bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) {
        s += static_cast<char>(b);
    }
    return s;
}

std::string IconvToUtf8(const std::u16string& text) {
    // Naming the byte order keeps iconv from expecting a byte order mark; the loop below writes
    // the low byte first to match.
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    std::string in;
    for (char16_t c : text) {
        in += static_cast<char>(c & 0xFF);
        in += static_cast<char>(c >> 8);
    }
    std::string out(text.size() * 4 + 4, '\0');
    char* inp = in.data();
    size_t inLeft = in.size();
    char* outp = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    EXPECT_NE(rc, static_cast<size_t>(-1));
    // iconv lowers outLeft as it writes, so the difference is the number of bytes produced.
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

TEST(Utf8, EncodesUnitsWithinTheRoomGiven) {
    uint8_t out[3] = {0, 0, 0};
    EXPECT_EQ(EncodeUtf8(0x7F, out, 1), 1);
    EXPECT_EQ(out[0], 0x7F);
    EXPECT_EQ(EncodeUtf8(0x80, out, 2), 2);
    // 0x80 splits into the upper bits 00010 and six zero bits, giving 0xC0 | 2 and 0x80 | 0.
    EXPECT_EQ(out[0], 0xC2);
    EXPECT_EQ(out[1], 0x80);
    out[0] = 0xAA;
    // 0x800 needs three bytes. With room for two nothing is written, which the 0xAA marker proves.
    EXPECT_EQ(EncodeUtf8(0x800, out, 2), 0);
    EXPECT_EQ(out[0], 0xAA);
    EXPECT_EQ(EncodeUtf8(u'A', out, 0), 0);
    EXPECT_EQ(EncodeUtf8(0xFFFF, out, 3), 3);
    EXPECT_EQ(out[0], 0xEF);
}

TEST(Utf8, WideToUtf8Golden) {
    const char16_t text[] = {0x41, 0xE9, 0x20AC, 0};
    std::string out = "stale";
    EXPECT_EQ(WideToUtf8(text, out), 6);
    EXPECT_EQ(out, Bytes({0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}));
    EXPECT_EQ(WideToUtf8(static_cast<const char16_t*>(nullptr), out), 0);
    EXPECT_TRUE(out.empty());
}

TEST(Utf8, AgreesWithIconvAcrossTheBasicPlane) {
    std::u16string all;
    // The counter is wider than 16 bits, since a 16-bit one could never exceed 0xFFFF. Surrogates
    // are left out because on their own they have no valid encoding.
    for (uint32_t u = 1; u <= 0xFFFF; ++u) {
        if (u < 0xD800 || u > 0xDFFF) {
            all += static_cast<char16_t>(u);
        }
    }
    std::string ours;
    WideToUtf8(std::u16string_view(all), ours);
    EXPECT_EQ(ours, IconvToUtf8(all));
    EXPECT_EQ(Utf8ToWide(ours), all);
}

TEST(Utf8, SurrogatesMakeValidUtf8) {
    const std::u16string pair = u"a\U0001F600b";
    EXPECT_EQ(WideToUtf8(pair), IconvToUtf8(pair));
    EXPECT_EQ(WideToUtf8(pair), Bytes({'a', 0xF0, 0x9F, 0x98, 0x80, 'b'}));
    const std::u16string lone = {u'x', static_cast<char16_t>(0xD800), u'y',
                                 static_cast<char16_t>(0xDC00)};
    // Each lone surrogate gives one replacement, and the 'y' after the first is not swallowed.
    EXPECT_EQ(WideToUtf8(lone), Bytes({'x', 0xEF, 0xBF, 0xBD, 'y', 0xEF, 0xBF, 0xBD}));
}

TEST(Utf8, MalformedInputDecodesToReplacements) {
    struct Case {
        std::string in;
        std::u16string out;
    };
    // A byte that can never start a sequence, such as 0xC0, is replaced alone, so C0 80 gives two
    // replacements. A sequence of the right shape but with a forbidden value, such as E0 80 80,
    // gives one for the whole.
    const Case cases[] = {
        {Bytes({0xC3, 0xA9}), u"\u00E9"},
        {Bytes({0xF0, 0x9F, 0x98, 0x80}), u"\U0001F600"},
        {Bytes({0xC3}), u"\uFFFD"},
        {Bytes({0xC0, 0x80}), u"\uFFFD\uFFFD"},  // overlong
        {Bytes({0xE0, 0x80, 0x80}), u"\uFFFD"},  // overlong
        {Bytes({0xED, 0xA0, 0x80}), u"\uFFFD"},  // surrogate
        {Bytes({0xE2, 0x82, 'x'}), u"\uFFFDx"},  // cut short
        {Bytes({0xFF, 'a'}), u"\uFFFDa"},
        {Bytes({0xF4, 0x90, 0x80, 0x80}), u"\uFFFD"},  // above U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWide(c.in), c.out);
    }
}
