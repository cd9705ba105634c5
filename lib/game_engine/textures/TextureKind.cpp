/*
 * Maps small integer texture kinds to a pixel format, size, level count and memory size, and back
 * again. One table, built on first use, serves both directions: the getters index it through
 * KindRowOf, and FindTextureKind searches it. Kind 0 stands for no kind, and kinds out of range
 * read as a row of zeros.
 */
#include "game_engine/textures/TextureKind.h"

#include <array>

#include "platform/device/DeviceTypes.h"

namespace engine3d {

namespace {

namespace fmt = platform::device::fmt;

struct KindRow {
    uint32_t format = 0;
    int32_t width = 0, height = 0, levels = 0, bytes = 0;
};

// Memory numerators by size: the bytes of a 32-bit chain; DXT1 divides them
// by 8 and DXT3 / DXT5 by 4.
int32_t KindNumerator(int32_t width, int32_t height) {
    struct Size {
        int32_t w, h, n;
    };
    static constexpr Size kSizes[] = {
        {4, 4, 87},           {8, 8, 349},           {16, 16, 1397},     {32, 32, 5588},
        {64, 64, 21972},      {128, 128, 87508},     {256, 256, 349652}, {512, 512, 1398228},
        {1024, 512, 2796332}, {1024, 1024, 5592532}, {128, 64, 43944},   {256, 128, 175016},
        {512, 256, 699304}};
    // Only exact sizes match, and width and height are not interchangeable: 128 x 64 gives 43944,
    // 64 x 128 gives 0.
    for (const Size& s : kSizes) {
        if (s.w == width && s.h == height) {
            return s.n;
        }
    }
    return 0;
}

// Rounds down, and gives 0 for 1 and below.
int32_t KindLog2(int32_t v) {
    int32_t n = 0;
    while (v > 1) {
        v >>= 1;
        ++n;
    }
    return n;
}

const std::array<KindRow, kMaxTextureKind + 1>& KindTable() {
    static const std::array<KindRow, kMaxTextureKind + 1> table = [] {
        std::array<KindRow, kMaxTextureKind + 1> t{};
        static constexpr int32_t kTen[10][2] = {{4, 4},      {8, 8},      {16, 16},   {32, 32},
                                                {64, 64},    {128, 128},  {256, 256}, {512, 512},
                                                {1024, 512}, {1024, 1024}};
        auto set = [&t](int kind, uint32_t format, int32_t w, int32_t h, int32_t divisor) {
            KindRow& row = t[size_t(kind)];
            row.format = format;
            row.width = w;
            row.height = h;
            row.levels = KindLog2(w > h ? w : h);
            // Division truncates: 256 x 256 in DXT1 is 349652 / 8 = 43706. A divisor of 0 marks
            // kinds whose memory size is reported as 0.
            row.bytes = divisor == 0 ? 0 : KindNumerator(w, h) / divisor;
        };
        // The blocks must not overlap: 1-10, 11-20, 21-30 and 54-63 here, 31-35 singly, then 36-44
        // and 45-53 for squares from 4 to 1024.
        for (int i = 0; i < 10; ++i) {
            set(1 + i, fmt::kDxt1, kTen[i][0], kTen[i][1], 8);
            set(11 + i, fmt::kDxt5, kTen[i][0], kTen[i][1], 4);
            set(21 + i, fmt::kA8R8G8B8, kTen[i][0], kTen[i][1], 1);
            set(54 + i, fmt::kDxt3, kTen[i][0], kTen[i][1], 4);
        }
        set(31, fmt::kDxt5, 128, 64, 4);
        set(32, fmt::kDxt5, 256, 128, 4);
        set(33, fmt::kDxt5, 512, 256, 4);
        set(34, fmt::kA8R8G8B8, 256, 128, 0);
        set(35, fmt::kA8R8G8B8, 512, 256, 0);
        for (int i = 0; i < 9; ++i) {
            set(36 + i, fmt::kA4R4G4B4, 4 << i, 4 << i, 0);
            set(45 + i, fmt::kA1R5G5B5, 4 << i, 4 << i, 0);
        }
        return t;
    }();
    return table;
}

const KindRow& KindRowOf(TextureKind kind) {
    static const KindRow kNone{};
    return kind > 0 && kind <= kMaxTextureKind ? KindTable()[size_t(kind)] : kNone;
}

}  // namespace

int32_t TextureKindWidth(TextureKind kind) {
    return KindRowOf(kind).width;
}

int32_t TextureKindHeight(TextureKind kind) {
    return KindRowOf(kind).height;
}

int32_t TextureKindMipCount(TextureKind kind) {
    return KindRowOf(kind).levels;
}

int32_t TextureKindMemorySize(TextureKind kind) {
    return KindRowOf(kind).bytes;
}

uint32_t TextureKindFormat(TextureKind kind) {
    return KindRowOf(kind).format;
}

TextureKind FindTextureKind(uint32_t format, int32_t width, int32_t height) {
    // Rows that were never filled have format 0, so without this test a zero format and size could
    // match one.
    if (format == 0) {
        return 0;
    }
    const auto& table = KindTable();
    for (TextureKind kind = 1; kind <= kMaxTextureKind; ++kind) {
        const KindRow& row = table[size_t(kind)];
        if (row.format == format && row.width == width && row.height == height) {
            return kind;
        }
    }
    return 0;
}

// Halves both sides and keeps the format. Kind 19, DXT5 at 1024 x 512, gives 33 at 512 x 256. Kind
// 9, the same size in DXT1, gives 0 because that format has no 512 x 256 row.
TextureKind HalfTextureKind(TextureKind kind) {
    const KindRow& row = KindRowOf(kind);
    return FindTextureKind(row.format, row.width / 2, row.height / 2);
}

}  // namespace engine3d
