#include "ui/styles/UIRectangleStyle.h"

#include <cmath>
#include <cstdlib>

#include "ui/UICanvas.h"
#include "ui/styles/UIImageStyle.h"

namespace {

// The nine part names in part order, then the stretch and shrink names in
// axis order.
constexpr std::array<std::string_view, UIRectangleStyle::kPartCount> kRectPartNames = {
    "North", "South", "East", "West", "Center", "NorthEast", "NorthWest", "SouthEast", "SouthWest",
};
constexpr std::array<std::string_view, UIRectangleStyle::kAxisCount> kRectStretchNames = {
    "NorthStretch", "SouthStretch",   "EastStretch",
    "WestStretch",  "CenterStretchH", "CenterStretchV",
};
constexpr std::array<std::string_view, UIRectangleStyle::kAxisCount> kRectShrinkNames = {
    "NorthShrink", "SouthShrink", "EastShrink", "WestShrink", "CenterShrinkH", "CenterShrinkV",
};
constexpr std::string_view kRectColor = "Color";
constexpr std::string_view kRectOpacity = "Opacity";

template <size_t N>
int32_t RectIndexIn(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (UIUtils::EqualsNoCase(name, names[i])) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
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

void UIRectangleStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    for (std::string_view name : kRectPartNames) {
        names.emplace(name);
    }
    for (std::string_view name : kRectStretchNames) {
        names.emplace(name);
    }
    for (std::string_view name : kRectShrinkNames) {
        names.emplace(name);
    }
    names.emplace(kRectColor);
    names.emplace(kRectOpacity);
    UIStyle::GetPropertyNames(names);
}

bool UIRectangleStyle::SetProperty(std::string_view name, const std::u16string& value) {
    if (const int32_t part = RectIndexIn(kRectPartNames, name); part >= 0) {
        return UIStyleReference::Set(*this, name, value, UITypeId::ImageStyle,
                                     mParts[static_cast<size_t>(part)]);
    }
    const int32_t stretch = RectIndexIn(kRectStretchNames, name);
    const int32_t shrink = RectIndexIn(kRectShrinkNames, name);
    if (stretch >= 0 || shrink >= 0) {
        bool flag = false;
        if (!UIUtils::ParseBoolean(value, flag)) {
            // Not a flag value: kept as free text.
            return UIStyle::SetProperty(name, value);
        }
        (stretch >= 0 ? mStretch[static_cast<size_t>(stretch)]
                      : mShrink[static_cast<size_t>(shrink)]) = flag;
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kRectColor)) {
        return UIUtils::ParseColor(value, mColor);
    }
    if (UIUtils::EqualsNoCase(name, kRectOpacity)) {
        return UIUtils::ParseFloat(value, mOpacity);
    }
    return UIStyle::SetProperty(name, value);
}

bool UIRectangleStyle::GetProperty(std::string_view name, std::u16string& out) const {
    if (const int32_t part = RectIndexIn(kRectPartNames, name); part >= 0) {
        if (UIStyleReference::Get(*this, mParts[static_cast<size_t>(part)].Get(), out)) {
            return true;
        }
        return UIStyle::GetProperty(name, out);
    }
    if (const int32_t stretch = RectIndexIn(kRectStretchNames, name); stretch >= 0) {
        return UIUtils::FormatBoolean(mStretch[static_cast<size_t>(stretch)], out);
    }
    if (const int32_t shrink = RectIndexIn(kRectShrinkNames, name); shrink >= 0) {
        return UIUtils::FormatBoolean(mShrink[static_cast<size_t>(shrink)], out);
    }
    if (UIUtils::EqualsNoCase(name, kRectColor)) {
        return UIUtils::FormatColor(mColor, out);
    }
    if (UIUtils::EqualsNoCase(name, kRectOpacity)) {
        return UIUtils::FormatFloat(mOpacity, out);
    }
    return UIStyle::GetProperty(name, out);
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
