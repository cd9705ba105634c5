#include "ui/styles/UIRectangleStyle.h"

#include <cmath>
#include <cstdlib>

#include "ui/UICanvas.h"
#include "ui/styles/UIImageStyle.h"

namespace {

// A stretch or shrink flag of one axis; text that is not a flag value is
// kept as free text.
template <auto Flags, size_t Axis>
UIPropertyRow<UIRectangleStyle> RectFlag(std::string_view name) {
    return {
        name,
        [](UIRectangleStyle& object, std::string_view propertyName, const std::u16string& value) {
            bool flag = false;
            if (!UIUtils::ParseBoolean(value, flag)) {
                return object.UIStyle::SetProperty(propertyName, value);
            }
            (object.*Flags)[Axis] = flag;
            return true;
        },
        [](const UIRectangleStyle& object, std::u16string& out) {
            return UIUtils::FormatBoolean((object.*Flags)[Axis], out);
        }};
}

// Sets all four scale floats (the factors and their reciprocals) when the
// factors change.
void RectSetScale(UICanvas& canvas, float sx, float sy) {
    const UIFloatPoint current = canvas.GetFragmentScale();
    if (current.x != sx || current.y != sy) {
        canvas.SetFragmentScale(sx, sy);
        canvas.SetImageScale(1.0f / sx, 1.0f / sy);
    }
}

// The alpha byte of an opacity, clamped.
uint8_t RectAlphaOf(float opacity) {
    if (opacity >= 1.0f) {
        return 255;
    }
    if (opacity <= 0.0f) {
        return 0;
    }
    return static_cast<uint8_t>(opacity * 255.0f);
}

}  // namespace

const UIPropertyTable<UIRectangleStyle>& UIRectangleStyle::Properties() {
    using C = UIRectangleStyle;
    constexpr int32_t kImage = UITypeId::ImageStyle;
    static const UIPropertyTable<C> table{
        UIProperty::ReferenceAt<&C::mParts, kNorth, kImage>("North"),
        UIProperty::ReferenceAt<&C::mParts, kSouth, kImage>("South"),
        UIProperty::ReferenceAt<&C::mParts, kEast, kImage>("East"),
        UIProperty::ReferenceAt<&C::mParts, kWest, kImage>("West"),
        UIProperty::ReferenceAt<&C::mParts, kCenter, kImage>("Center"),
        UIProperty::ReferenceAt<&C::mParts, kNorthEast, kImage>("NorthEast"),
        UIProperty::ReferenceAt<&C::mParts, kNorthWest, kImage>("NorthWest"),
        UIProperty::ReferenceAt<&C::mParts, kSouthEast, kImage>("SouthEast"),
        UIProperty::ReferenceAt<&C::mParts, kSouthWest, kImage>("SouthWest"),
        RectFlag<&C::mStretch, kNorthAxis>("NorthStretch"),
        RectFlag<&C::mStretch, kSouthAxis>("SouthStretch"),
        RectFlag<&C::mStretch, kEastAxis>("EastStretch"),
        RectFlag<&C::mStretch, kWestAxis>("WestStretch"),
        RectFlag<&C::mStretch, kCenterH>("CenterStretchH"),
        RectFlag<&C::mStretch, kCenterV>("CenterStretchV"),
        RectFlag<&C::mShrink, kNorthAxis>("NorthShrink"),
        RectFlag<&C::mShrink, kSouthAxis>("SouthShrink"),
        RectFlag<&C::mShrink, kEastAxis>("EastShrink"),
        RectFlag<&C::mShrink, kWestAxis>("WestShrink"),
        RectFlag<&C::mShrink, kCenterH>("CenterShrinkH"),
        RectFlag<&C::mShrink, kCenterV>("CenterShrinkV"),
        UIProperty::Color<&C::mColor>("Color"),
        UIProperty::Float<&C::mOpacity>("Opacity"),
    };
    return table;
}

UIImageStyle* UIRectangleStyle::GetPart(int32_t index) const {
    if (index < 0 || index >= kPartCount) {
        return nullptr;
    }
    return mParts[static_cast<size_t>(index)].Get();
}

void UIRectangleStyle::SetPart(int32_t index, UIImageStyle* style) {
    if (index >= 0 && index < kPartCount) {
        mParts[static_cast<size_t>(index)].Reset(style);
    }
}

void UIRectangleStyle::Render(uint32_t ticks, UICanvas& canvas, UIPoint size) const {
    const int32_t w = size.x;
    const int32_t h = size.y;
    canvas.PushState();
    UICanvasState& state = canvas.GetState();
    state.opacity *= mOpacity;
    state.color.a = RectAlphaOf(state.opacity);
    constexpr float kInv255 = 1.0f / 255.0f;
    auto tint = [kInv255](uint8_t own, uint8_t& channel) {
        channel =
            static_cast<uint8_t>(static_cast<float>(own) * static_cast<float>(channel) * kInv255);
    };
    tint(mColor.r, state.color.r);
    tint(mColor.g, state.color.g);
    tint(mColor.b, state.color.b);

    std::array<UIPoint, kPartCount> sizes{};
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (mParts[i]) {
            const UIPoint s = mParts[i]->GetSize();
            sizes[i] = UIPoint(std::abs(s.x), std::abs(s.y));
        }
    }
    const bool hasWest = mParts[kWest] && sizes[kWest].x > 0;
    const bool hasNorth = mParts[kNorth] && sizes[kNorth].y > 0;
    const bool hasEast = mParts[kEast] && sizes[kEast].x > 0;
    const bool hasSouth = mParts[kSouth] && sizes[kSouth].y > 0;
    const int32_t west = hasWest ? sizes[kWest].x : 0;
    const int32_t north = hasNorth ? sizes[kNorth].y : 0;
    const int32_t right = hasEast ? w - sizes[kEast].x : w;
    const int32_t bottom = hasSouth ? h - sizes[kSouth].y : h;
    const int32_t eastWidth = w - right;
    const int32_t southHeight = h - bottom;

    if (mParts[kCenter]) {
        DrawPart(*mParts[kCenter], ticks, canvas, UIRect(west, north, right - west, bottom - north),
                 mStretch[kCenterH], mStretch[kCenterV], mShrink[kCenterH], mShrink[kCenterV]);
    }

    canvas.SetRotatedDrawing(true);
    // A corner box given as x, y, width, height.
    auto corner = [&](int32_t part, bool edgeA, bool edgeB, const UIRect& box) {
        if (!mParts[static_cast<size_t>(part)] || !edgeA || !edgeB) {
            return false;
        }
        const UIImageStyle& image = *mParts[static_cast<size_t>(part)];
        const UIPoint frame = image.GetSize();
        float sx = 1.0f;
        float sy = 1.0f;
        if (frame.x != box.right) {
            sx = static_cast<float>(box.right) / static_cast<float>(frame.x);
        }
        if (frame.y != box.bottom) {
            sy = static_cast<float>(box.bottom) / static_cast<float>(frame.y);
        }
        RectSetScale(canvas, sx, sy);
        image.DrawSized(ticks, canvas, UIPoint(box.left, box.top), UIPoint(box.right, box.bottom));
        return true;
    };
    const bool northEast =
        corner(kNorthEast, hasNorth, hasEast, UIRect(right, 0, eastWidth, north));
    const bool northWest = corner(kNorthWest, hasNorth, hasWest, UIRect(0, 0, west, north));
    const bool southEast =
        corner(kSouthEast, hasSouth, hasEast, UIRect(right, bottom, eastWidth, southHeight));
    const bool southWest =
        corner(kSouthWest, hasSouth, hasWest, UIRect(0, bottom, west, southHeight));

    if (hasWest) {
        const int32_t y = northWest ? north : 0;
        DrawPart(*mParts[kWest], ticks, canvas, UIRect(0, y, west, (southWest ? bottom : h) - y),
                 true, mStretch[kWestAxis], true, mShrink[kWestAxis]);
    }
    if (hasEast) {
        const int32_t y = northEast ? north : 0;
        DrawPart(*mParts[kEast], ticks, canvas,
                 UIRect(right, y, eastWidth, (southEast ? bottom : h) - y), true,
                 mStretch[kEastAxis], true, mShrink[kEastAxis]);
    }
    if (hasNorth) {
        const int32_t x = northWest ? west : 0;
        DrawPart(*mParts[kNorth], ticks, canvas, UIRect(x, 0, (northEast ? right : w) - x, north),
                 mStretch[kNorthAxis], true, mShrink[kNorthAxis], true);
    }
    if (hasSouth) {
        const int32_t x = southWest ? west : 0;
        DrawPart(*mParts[kSouth], ticks, canvas,
                 UIRect(x, bottom, (southEast ? right : w) - x, southHeight), mStretch[kSouthAxis],
                 true, mShrink[kSouthAxis], true);
    }
    canvas.SetRotatedDrawing(false);
    canvas.PopState();
}

// The box is given as x, y, width, height in a UIRect.
void UIRectangleStyle::DrawPart(const UIImageStyle& image, uint32_t ticks, UICanvas& canvas,
                                const UIRect& box, bool stretchX, bool stretchY, bool shrinkX,
                                bool shrinkY) {
    const UIPoint frame = image.GetSize();
    const int32_t iw = frame.x;
    const int32_t ih = frame.y;
    const int32_t bw = box.right;
    const int32_t bh = box.bottom;
    if (iw == 0 || ih == 0 || bw == 0 || bh == 0) {
        return;
    }
    auto tiles = [](bool stretch, int32_t boxLength, int32_t imageLength, int32_t& tile) {
        if (stretch) {
            tile = boxLength;
            return int32_t{1};
        }
        tile = std::abs(imageLength);
        const auto count = static_cast<int32_t>(
            std::ceil(static_cast<float>(boxLength) / static_cast<float>(tile)));
        return count > 1 ? count : int32_t{1};
    };
    int32_t tw = 0;
    int32_t th = 0;
    const int32_t columns = tiles(stretchX, bw, iw, tw);
    const int32_t rows = tiles(stretchY, bh, ih, th);
    const int32_t lw = bw - tw * (columns - 1);
    const int32_t lh = bh - th * (rows - 1);

    // Divisions by the signed sizes keep a mirrored frame mirrored.
    float sx = iw < 0 ? -1.0f : 1.0f;
    float sy = ih < 0 ? -1.0f : 1.0f;
    float lastSx = sx;
    float lastSy = sy;
    if (shrinkX && lw != iw) {
        lastSx = static_cast<float>(lw) / static_cast<float>(iw);
    }
    if (shrinkY && lh != ih) {
        lastSy = static_cast<float>(lh) / static_cast<float>(ih);
    }
    if (th != std::abs(ih)) {
        sy = static_cast<float>(th) / static_cast<float>(ih);
    }
    if (tw != std::abs(iw)) {
        sx = static_cast<float>(tw) / static_cast<float>(iw);
    }
    // A stretched axis has one tile, which is also the last: it takes the
    // stretch scale whatever the shrink flag says, or a stretched edge that
    // does not shrink would be drawn at its natural size and cut.
    if (stretchX) {
        lastSx = sx;
    }
    if (stretchY) {
        lastSy = sy;
    }

    canvas.SetRotatedDrawing(true);
    for (int32_t r = 0; r < rows; ++r) {
        const bool lastRow = r == rows - 1;
        const float rowScale = lastRow ? lastSy : sy;
        const int32_t rowHeight = lastRow ? lh : th;
        RectSetScale(canvas, sx, rowScale);
        for (int32_t c = 0; c < columns; ++c) {
            const bool lastColumn = c == columns - 1;
            if (lastColumn) {
                RectSetScale(canvas, lastSx, rowScale);
            }
            image.DrawSized(ticks, canvas, UIPoint(box.left + c * tw, box.top + r * th),
                            UIPoint(lastColumn ? lw : tw, rowHeight));
        }
    }
    canvas.SetRotatedDrawing(false);
    const UIFloatPoint scale = canvas.GetFragmentScale();
    if (scale.x != 1.0f || scale.y != 1.0f) {
        canvas.SetFragmentScale(1.0f, 1.0f);
        canvas.SetImageScale(1.0f, 1.0f);
    }
}
