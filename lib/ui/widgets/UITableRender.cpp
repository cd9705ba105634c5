/*
 * Draws a table in content coordinates: first the background, then the selection fills and grid
 * lines, then the cells on top. The scroll location and widget size decide which rows and columns
 * are visited. Cell values come from the model by display row and are drawn with one shared text
 * widget, one shared image widget or the cell's own widget, each set up again just before it is
 * drawn. The grid and the cells walk the same column widths and padding and must stay in step.
 */
#include <algorithm>
#include <cstdio>

#include "core/FileLocal.h"
#include "ui/UICanvas.h"
#include "ui/UIUtils.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UITextStyle.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UITable.h"
#include "ui/widgets/UITableModel.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Draws with the canvas colour multiplied by `color`, restored afterwards.
template <class Draw>
void WithColor(UICanvas& canvas, const UIColor& color, Draw draw) {
    canvas.PushState();
    // The multiplication keeps whatever tint or fade the canvas already has. Draw code that needs
    // the colour must read it inside the callback, after this step.
    canvas.MultiplyColor(color);
    draw();
    canvas.PopState();
}

}  // namespace FILE_LOCAL
}  // namespace

void UITable::Render(UICanvas& canvas) {
    RenderBackground(canvas);
    // Without a model only the background appears.
    if (!mModel) {
        return;
    }
    RenderGrid(canvas);
    RenderCells(canvas);
}

void UITable::RenderGrid(UICanvas& canvas) {
    const int32_t pitch = Pitch();
    const UIPoint scroll = GetScrollLocation();
    const int32_t bottom = scroll.y + GetHeight();
    // Row lines and selection fills both depend on a vertical padding above 0. The positive pitch
    // also makes y grow on each pass, which the early break relies on.
    if (mCellPadding.y > 0 && pitch > 0) {
        // Runs one step past the last row to draw the line that closes it.
        for (int32_t b = 0; b <= mRowCount; ++b) {
            const int32_t y = b * pitch;
            const bool selected = IsRowSelected(b);
            // The fill precedes the line at the same y. With a padding of 1 the fill starts at y +
            // 0, so drawn later it would cover the line.
            if (selected && y + pitch >= scroll.y && y < bottom) {
                FILE_LOCAL::WithColor(canvas, mSelectionColorBackground, [&] {
                    const int32_t top = y + mCellPadding.y / 2;
                    canvas.FillRect(
                        canvas.GetState().color,
                        UIRect(scroll.x, top, scroll.x + GetWidth(), top + mCellHeight));
                });
            }
            // Later rows lie further down, so nothing more can be visible.
            if (y >= bottom) {
                break;
            }
            if (y >= scroll.y) {
                const bool outline = selected || IsRowSelected(b - 1);
                FILE_LOCAL::WithColor(
                    canvas, outline ? mSelectionColorRect : mGridColorHorizontal, [&] {
                        const auto fy = static_cast<float>(y);
                        canvas.DrawLine(UISegment{static_cast<float>(scroll.x), fy,
                                                  static_cast<float>(scroll.x + GetWidth()), fy});
                    });
            }
        }
    }
    if (mCellPadding.x > 0) {
        // Vertical lines end with the content when it is shorter than the view.
        const int32_t lineBottom = std::min(bottom, GetScrollExtent().y);
        int32_t x = 0;
        // Both limits are needed because the width list may be shorter than the column count.
        // Widths of 50 and 30 with a padding of 2 give lines at 0, 52 and 84.
        for (int32_t c = 0; c <= mColumnCount && c <= static_cast<int32_t>(mColumnWidths.size());
             ++c) {
            if (x >= scroll.x && x < scroll.x + GetWidth()) {
                FILE_LOCAL::WithColor(canvas, mGridColorVertical, [&] {
                    const auto fx = static_cast<float>(x);
                    canvas.DrawLine(UISegment{fx, static_cast<float>(scroll.y), fx,
                                              static_cast<float>(lineBottom)});
                });
            }
            // The last pass draws the closing line and has no width left to add.
            if (c < static_cast<int32_t>(mColumnWidths.size())) {
                x += mColumnWidths[static_cast<size_t>(c)] + mCellPadding.x;
            }
        }
    }
}

void UITable::RenderCells(UICanvas& canvas) {
    const int32_t pitch = Pitch();
    // Guards the divisions by pitch below.
    if (pitch <= 0) {
        return;
    }
    const UIPoint scroll = GetScrollLocation();
    // Only the rows that meet the view: the canvas would clip the rest.
    const int32_t first = std::max(0, scroll.y / pitch - 1);
    // The end is exclusive. With a pitch of 20, a scroll of 100 and a height of 90, first is 4 and
    // last is 10, so rows 4 to 9 are drawn; row 9 starts at 180, just above the view's end at 190.
    const int32_t last = std::min(mRowCount, (scroll.y + GetHeight()) / pitch + 1);
    int32_t x = mCellPadding.x / 2;
    const int32_t columns = std::min(mColumnCount, static_cast<int32_t>(mColumnWidths.size()));
    for (int32_t c = 0; c < columns; ++c) {
        const int32_t width = mColumnWidths[static_cast<size_t>(c)];
        if (x + width >= scroll.x && x < scroll.x + GetWidth() &&
            mModel->GetCachedColumnType(c) != UITableModel::kTypeNone) {
            for (int32_t r = first; r < last; ++r) {
                const int32_t top = r * pitch + mCellPadding.y / 2;
                RenderCell(canvas, r, c, UIRect(x, top, x + width, top + mCellHeight));
            }
        }
        // Advances for skipped columns too, so a hidden or untyped column still takes its space.
        x += width + mCellPadding.x;
    }
}

void UITable::RenderCell(UICanvas& canvas, int32_t row, int32_t column, const UIRect& content) {
    const UIPoint at(content.left, content.top);
    const UIPoint size(content.right - content.left, content.bottom - content.top);
    UIWidget* drawn = nullptr;
    std::u16string text;
    int32_t alignment = UITextStyle::kAlignLeft;
    switch (mModel->GetCachedColumnType(column)) {
        case UITableModel::kTypeText:
            if (!mModel->GetCellText(row, column, text)) {
                text.clear();
            }
            drawn = mDefaultText.Get();
            break;
        case UITableModel::kTypeBool: {
            bool value = false;
            // When the value is missing the text stays empty and a blank cell is drawn; the
            // integer and float cases do the same.
            if (mModel->GetCellBool(row, column, value)) {
                (void)UIUtils::FormatBoolean(value, text);
            }
            alignment = UITextStyle::kAlignCenter;
            drawn = mDefaultText.Get();
            break;
        }
        case UITableModel::kTypeInteger: {
            int32_t value = 0;
            if (mModel->GetCellInteger(row, column, value)) {
                (void)UIUtils::FormatLong(value, text);
            }
            alignment = UITextStyle::kAlignRight;
            drawn = mDefaultText.Get();
            break;
        }
        case UITableModel::kTypeFloat: {
            float value = 0.0f;
            if (mModel->GetCellFloat(row, column, value)) {
                // Large enough for any finite float: the biggest has 39 digits before the point,
                // and sign, point, three decimals and terminator bring it to 45 characters.
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "%0.3f", static_cast<double>(value));
                text = UIUtils::NarrowToWide(buffer);
            }
            alignment = UITextStyle::kAlignRight;
            drawn = mDefaultText.Get();
            break;
        }
        case UITableModel::kTypeImage: {
            UIImageStyle* style = nullptr;
            // The zero height test protects the division in the width calculation.
            if (!mModel->GetCellImage(row, column, style) || style == nullptr ||
                style->GetHeight() == 0) {
                return;
            }
            mImage->SetStyle(style);
            // Scales to the cell height and keeps the proportions: a 64 by 32 image in a 16 high
            // cell becomes 32 wide. The column width caps the result without reducing the height.
            const int32_t width =
                std::min(style->GetWidth() * mCellHeight / style->GetHeight(), size.x);
            mImage->SetSize(UIPoint(width, mCellHeight));
            mImage->SetLocation(at);
            RenderChildren(canvas, UIObjectList{mImage.Get()});
            // Leaves here because the common ending would give the image the full cell size.
            return;
        }
        case UITableModel::kTypeWidget: {
            UIWidget* widget = nullptr;
            if (!mModel->GetCellWidget(row, column, widget) || widget == nullptr) {
                return;
            }
            // The model's own widget is resized and moved into the cell. If several cells share
            // one widget, it keeps the place of the cell drawn last.
            drawn = widget;
            break;
        }
        default:
            return;
    }
    if (drawn == mDefaultText.Get()) {
        // The text widget is shared by all text-like cells, so each setting is applied again for
        // every cell, including the alignment the previous column left behind.
        mDefaultText->SetTextAlignment(alignment);
        // Marks the text as final, so ResetLocalizedStrings will not replace a cell's value with a
        // localized string.
        mDefaultText->SetPreLocalized(true);
        mDefaultText->SetMaxLines(1);
        mDefaultText->SetTruncateElipsis(true);
        mDefaultText->SetLocalText(text);
    }
    // For the text widget this also marks its layout out of date, so the lines are computed for
    // this cell's width.
    drawn->SetSize(size);
    drawn->SetLocation(at);
    RenderChildren(canvas, UIObjectList{drawn});
}
