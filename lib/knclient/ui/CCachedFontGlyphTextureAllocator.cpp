/*
 * Divides square textures into equal cells and deals each cell out once. AddTexture appends a grid
 * and raises the counts, and TakeCell moves one cursor (texture, row, column) across the grids in
 * the order they were added. Single cells cannot be given back; Clear drops all grids and the
 * cursor together.
 */
#include "knclient/ui/CCachedFontGlyphTextureAllocator.h"

#include <algorithm>

CCachedFontGlyphTextureAllocator::CCachedFontGlyphTextureAllocator(int32_t cellWidth,
                                                                   int32_t cellHeight)
    : mCellWidth(std::max(cellWidth, 1)), mCellHeight(std::max(cellHeight, 1)) {}

void CCachedFontGlyphTextureAllocator::AddTexture(int32_t number, int32_t edge) {
    for (const Record& record : mRecords) {
        if (record.number == number) {
            return;
        }
    }
    // Only whole cells count: an edge of 256 with cells 20 wide and 24 high gives 10 rows and 12
    // columns, so 120 cells.
    const Record record{number, edge / mCellHeight, edge / mCellWidth};
    mTotal += record.rows * record.columns;
    mFree += record.rows * record.columns;
    mRecords.push_back(record);
}

CCachedFontCell CCachedFontGlyphTextureAllocator::TakeCell() {
    CCachedFontCell cell;
    // Skip textures too small for one cell.
    while (mRecord < mRecords.size() &&
           (mRecords[mRecord].rows == 0 || mRecords[mRecord].columns == 0)) {
        ++mRecord;
    }
    if (mFree <= 0 || mRecord >= mRecords.size()) {
        return cell;
    }
    const Record& record = mRecords[mRecord];
    cell.row = mRow;
    cell.column = mColumn;
    cell.left = mColumn * mCellWidth;
    cell.top = mRow * mCellHeight;
    cell.right = cell.left + mCellWidth;
    cell.bottom = cell.top + mCellHeight;
    cell.texture = record.number;
    --mFree;
    if (++mColumn >= record.columns) {
        mColumn = 0;
        if (++mRow >= record.rows) {
            mRow = 0;
            ++mRecord;
        }
    }
    return cell;
}

void CCachedFontGlyphTextureAllocator::Clear() {
    mRecords.clear();
    mTotal = mFree = mRow = mColumn = 0;
    // The cursor must restart with the list, or textures added next would be passed over.
    mRecord = 0;
}
