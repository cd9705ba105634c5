#include "ui/styles/UIGridStyle.h"

#include <algorithm>

#include "ui/UICanvas.h"
#include "ui/styles/UIImageStyle.h"

namespace {

const std::vector<std::string>& GridImageNames() {
    static const std::vector<std::string> names = UIJoinImageNames(
        {"Normal", "Selected"}, {"Background", "Junction", "VStartCap", "VBackground", "VEndCap",
                                 "HStartCap", "HBackground", "HEndCap"});
    return names;
}

int32_t WidthOf(const UIImageStyle* image) {
    return image != nullptr ? image->GetWidth() : 0;
}

int32_t HeightOf(const UIImageStyle* image) {
    return image != nullptr ? image->GetHeight() : 0;
}

// Integer division that rounds towards negative infinity, so that a clip
// left of the grid's origin never counts as the first column.
int32_t FloorDiv(int32_t a, int32_t b) {
    int32_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// Tiles the picture at natural size over the box; a picture without a
// positive frame size cannot be tiled and is skipped.
void TileBox(const UIImageStyle& image, uint32_t ticks, UICanvas& canvas, const UIRect& box) {
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    if (w <= 0 || h <= 0) {
        return;
    }
    for (int32_t y = box.top; y < box.bottom; y += h) {
        for (int32_t x = box.left; x < box.right; x += w) {
            image.Draw(ticks, canvas, UIPoint(x, y));
        }
    }
}

}  // namespace

UIGridStyle::UIGridStyle() : mImages(GridImageNames()) {}

void UIGridStyle::Render(uint32_t ticks, UICanvas& canvas, UIPoint cellSize, UIPoint counts,
                         const uint8_t* selected) const {
    const int32_t cw = cellSize.x;
    const int32_t ch = cellSize.y;
    if (cw < 1 || ch < 1) {
        return;
    }
    const UIImageStyle* background = GetImage(kBackground);
    const UIImageStyle* selectedBackground =
        GetImage(int32_t{kSelected} * kPartCount + kBackground);
    if (selectedBackground == nullptr) {
        selectedBackground = background;
    }
    const UIImageStyle* junction = GetImage(kJunction);
    const UIImageStyle* vStart = GetImage(kVStartCap);
    const UIImageStyle* vMiddle = GetImage(kVBackground);
    const UIImageStyle* vEnd = GetImage(kVEndCap);
    const UIImageStyle* hStart = GetImage(kHStartCap);
    const UIImageStyle* hMiddle = GetImage(kHBackground);
    const UIImageStyle* hEnd = GetImage(kHEndCap);
    const int32_t jw = WidthOf(junction);
    const int32_t jh = HeightOf(junction);
    const int32_t hs = WidthOf(hStart);
    const int32_t he = WidthOf(hEnd);
    const int32_t hb = WidthOf(hMiddle);
    const int32_t vs = HeightOf(vStart);
    const int32_t ve = HeightOf(vEnd);
    const int32_t vb = HeightOf(vMiddle);
    const int32_t columns = counts.x;
    const int32_t rows = counts.y;

    // Only what meets the clip is visited, so a long list costs its visible
    // rows.
    const UIRect clip = canvas.GetState().clipRect;
    const UIPoint t = canvas.GetState().translation;
    const int32_t firstColumn = std::max(0, FloorDiv(clip.left - t.x, cw));
    const int32_t firstRow = std::max(0, FloorDiv(clip.top - t.y, ch));
    const int32_t endColumn = std::min(columns, FloorDiv(clip.right + cw - t.x, cw));
    const int32_t endRow = std::min(rows, FloorDiv(clip.bottom + ch - t.y, ch));
    if (endColumn < firstColumn || endRow < firstRow) {
        return;
    }

    canvas.PushState();
    const UIRect pushedClip = canvas.GetState().clipRect;
    if (background != nullptr || selectedBackground != nullptr) {
        for (int32_t r = firstRow; r < endRow; ++r) {
            for (int32_t c = firstColumn; c < endColumn; ++c) {
                const UIRect box(jw + cw * c, jh + ch * r, jw + cw * c + cw, jh + ch * r + ch);
                const bool isSelected = selected != nullptr && selected[c + columns * r] != 0;
                const UIImageStyle* picture = isSelected ? selectedBackground : background;
                if (picture != nullptr && canvas.Clip(box.left, box.top, box.right, box.bottom)) {
                    TileBox(*picture, ticks, canvas, box);
                }
                canvas.GetState().clipRect = pushedClip;
            }
        }
    }
    for (int32_t c = firstColumn; c < endColumn; ++c) {
        const int32_t left = c * cw + jw;
        const int32_t right = cw * (c + 1) - he;
        for (int32_t r = firstRow; r <= endRow; ++r) {
            if (hs != 0) {
                hStart->Draw(ticks, canvas, UIPoint(left, r * ch));
            }
            if (he != 0) {
                hEnd->Draw(ticks, canvas, UIPoint(right, r * ch));
            }
        }
        if (hb > 0) {
            canvas.Clip(0, 0, right, rows * ch + 1);
            for (int32_t r = firstRow; r <= endRow; ++r) {
                for (int32_t x = left + hs; x < right; x += hb) {
                    hMiddle->Draw(ticks, canvas, UIPoint(x, r * ch));
                }
            }
            canvas.GetState().clipRect = pushedClip;
        }
    }
    for (int32_t r = firstRow; r < endRow; ++r) {
        const int32_t top = r * ch + jh;
        const int32_t bottom = ch * (r + 1) - ve;
        for (int32_t c = firstColumn; c <= endColumn; ++c) {
            if (vs != 0) {
                vStart->Draw(ticks, canvas, UIPoint(c * cw, top));
            }
            if (ve != 0) {
                vEnd->Draw(ticks, canvas, UIPoint(c * cw, bottom));
            }
        }
        if (vb > 0) {
            canvas.Clip(0, 0, columns * cw + 1, bottom);
            for (int32_t c = firstColumn; c <= endColumn; ++c) {
                for (int32_t y = top + vs; y < bottom; y += vb) {
                    vMiddle->Draw(ticks, canvas, UIPoint(c * cw, y));
                }
            }
            canvas.GetState().clipRect = pushedClip;
        }
    }
    if (jw != 0) {
        for (int32_t r = firstRow; r <= endRow; ++r) {
            for (int32_t c = firstColumn; c <= endColumn; ++c) {
                junction->Draw(ticks, canvas, UIPoint(c * cw, r * ch));
            }
        }
    }
    canvas.PopState();
}
