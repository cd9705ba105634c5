#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A glyph's place in a glyph texture, in texels.
struct CCachedFontCell {
    int32_t row = 0;
    int32_t column = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t texture = -1;  // -1: no cell could be had
};

// Hands out the cells of a font's glyph textures in order, texture by
// texture, row by row.
class CCachedFontGlyphTextureAllocator {
public:
    CCachedFontGlyphTextureAllocator(int32_t cellWidth, int32_t cellHeight);
    // Adds texture number n of edge texels (ignored when n is known).
    void AddTexture(int32_t number, int32_t edge);
    // The next free cell, or one with texture -1 when none is left.
    CCachedFontCell TakeCell();
    void Clear();

    int32_t GetTotalCells() const { return mTotal; }
    int32_t GetFreeCells() const { return mFree; }

private:
    struct Record {
        int32_t number;
        int32_t rows;
        int32_t columns;
    };
    int32_t mCellWidth;
    int32_t mCellHeight;
    std::vector<Record> mRecords;
    int32_t mTotal = 0;
    int32_t mFree = 0;
    int32_t mRow = 0;
    int32_t mColumn = 0;
    size_t mRecord = 0;
};
