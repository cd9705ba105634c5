/*
 * Pins the ordering that VertexLess gives the vertex kinds, which decides when two vertices count
 * as the same. Fields compare exactly, except that -0 equals 0, and packed words and bytes compare
 * as unsigned.
 */
#include <gtest/gtest.h>

#include "game_engine/render/VertexKinds.h"

namespace engine3d {
namespace {

// Equivalent: neither orders before the other.
template <class V>
bool Same(const V& a, const V& b) {
    return !VertexLess(a, b) && !VertexLess(b, a);
}

TEST(VertexRecordOrderTest, LitColourDecidesLastAsAnUnsignedWord) {
    const LitVertex plain{1, 2, 3, 0x7FFFFFFFu, 0.5f, 0.5f};
    LitVertex topBit = plain;
    topBit.colour = 0x80000000u;
    // As signed words 0x80000000 would be negative and come first; unsigned it follows 0x7FFFFFFF.
    EXPECT_FALSE(Same(plain, topBit));
    EXPECT_TRUE(VertexLess(plain, topBit));
    // Texture coordinates decide before the colour, though stored after it.
    LitVertex lowerU = topBit;
    // lowerU has the larger colour but the smaller u, 0.25 against 0.5, and still orders first.
    lowerU.u = 0.25f;
    EXPECT_TRUE(VertexLess(lowerU, plain));
}

TEST(VertexRecordOrderTest, SignedZerosMergeAndSmallStepsDoNot) {
    // Small enough to be swallowed by any loose comparison, yet it must separate two vertices.
    const float kStep = 0.0001f;
    const RawVertex raw{0.0f, 1, 1};
    EXPECT_TRUE(Same(raw, RawVertex{-0.0f, 1, 1}));
    EXPECT_FALSE(Same(raw, RawVertex{kStep, 1, 1}));

    LitVertex lit{0.0f, 0.0f, 0.0f, 5, 0.0f, 0.0f};
    EXPECT_TRUE(Same(lit, LitVertex{-0.0f, -0.0f, -0.0f, 5, -0.0f, -0.0f}));
    const ThinVertex thin{1, 2, 3, 0.0f, 0.5f};
    EXPECT_TRUE(Same(thin, ThinVertex{1, 2, 3, -0.0f, 0.5f}));
    EXPECT_FALSE(Same(thin, ThinVertex{1, 2, 3 + kStep, 0.0f, 0.5f}));
    const UnlitVertex unlit{1, 2, 3, 0.0f, 0, 1, 0, 0};
    EXPECT_TRUE(Same(unlit, UnlitVertex{1, 2, 3, -0.0f, 0, 1, 0, 0}));
    const FatVertex fat{1, 2, 3, 0, 0, 1, 0, 0, 0.0f, 0};
    EXPECT_TRUE(Same(fat, FatVertex{1, 2, 3, 0, 0, 1, 0, 0, -0.0f, 0}));
    EXPECT_TRUE(VertexLess(fat, FatVertex{1, 2, 3, 0, 0, 1, 0, 0, kStep, 0}));
}

TEST(VertexRecordOrderTest, BoneBytesCompareUnsignedBeforeTheWeight) {
    DeformVertex low{};
    low.bone0 = 0x7F;
    low.weight = 1.0f;
    DeformVertex high = low;
    // As a signed byte 0x80 would be -128 and order before 0x7F. The weights point the other way,
    // so the result also shows that the bone decides first.
    high.bone0 = 0x80;
    high.weight = 0.0f;
    EXPECT_TRUE(VertexLess(low, high));
    FatDeformVertex a{};
    a.bone1 = 200;
    FatDeformVertex b = a;
    b.weight = -0.0f;
    EXPECT_TRUE(Same(a, b));
    b.bone1 = 3;
    EXPECT_TRUE(VertexLess(b, a));
}

}  // namespace
}  // namespace engine3d
