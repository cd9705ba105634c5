#include "ui/widgets/UIImageFragment.h"

#include <algorithm>
#include <cmath>

#include "ui/UICanvas.h"
#include "ui/UIManager.h"

namespace {

constexpr std::string_view kOffset = "Offset";
constexpr std::string_view kSourceRect = "SourceRect";
constexpr std::string_view kSource = "Source";

}  // namespace

void UIImageFragment::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace(kOffset);
    names.emplace(kSourceRect);
    names.emplace(kSource);
    UIBaseObject::GetPropertyNames(names);
}

bool UIImageFragment::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kOffset)) {
        return UIUtils::ParsePoint(value, mOffset);
    }
    if (UIUtils::EqualsNoCase(name, kSourceRect)) {
        if (!UIUtils::ParseRect(value, mSourceRect)) {
            return false;
        }
        mSourceRectSet = true;
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kSource)) {
        mSourceName = UIUtils::WideToNarrow(value);
        SetTexture(UIManager::GetInstance()->GetCanvas(value));
        return true;
    }
    return UIBaseObject::SetProperty(name, value);
}

bool UIImageFragment::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kOffset)) {
        return UIUtils::FormatPoint(mOffset, out);
    }
    if (UIUtils::EqualsNoCase(name, kSourceRect)) {
        if (!mSourceRectSet) {
            out.clear();
            return true;
        }
        return UIUtils::FormatRect(mSourceRect, out);
    }
    if (UIUtils::EqualsNoCase(name, kSource)) {
        out = UIUtils::NarrowToWide(mTexture ? mTexture->GetName() : mSourceName);
        return true;
    }
    return UIBaseObject::GetProperty(name, out);
}

UICanvas* UIImageFragment::GetTexture() const {
    return static_cast<UICanvas*>(mTexture.Get());
}

void UIImageFragment::SetTexture(UICanvas* texture) {
    mTexture.Reset(texture);
}

UIRect UIImageFragment::GetPlacedRect() const {
    return UIRect(mSourceRect.left + mOffset.x, mSourceRect.top + mOffset.y,
                  mSourceRect.right + mOffset.x, mSourceRect.bottom + mOffset.y);
}

void UIImageFragment::Draw(UICanvas& canvas, const UIRect& rect) {
    DrawPart(canvas, rect, nullptr);
}

void UIImageFragment::DrawClipped(UICanvas& canvas, const UIRect& rect, UIPoint clipSize) {
    DrawPart(canvas, rect, &clipSize);
}

void UIImageFragment::DrawPart(UICanvas& canvas, const UIRect& rect, const UIPoint* clipSize) {
    const UIRect placed = GetPlacedRect();
    const UIRect visible(std::max(placed.left, rect.left), std::max(placed.top, rect.top),
                         std::min(placed.right, rect.right), std::min(placed.bottom, rect.bottom));
    if (visible.right <= visible.left || visible.bottom <= visible.top) {
        return;
    }
    const UIFloatPoint scale = canvas.GetFragmentScale();
    UIPoint at(static_cast<int32_t>(static_cast<float>(visible.left - rect.left) * scale.x + 0.5f),
               static_cast<int32_t>(static_cast<float>(visible.top - rect.top) * scale.y + 0.5f));
    UIPoint size(
        static_cast<int32_t>(std::ceil(scale.x * static_cast<float>(visible.right - visible.left))),
        static_cast<int32_t>(
            std::ceil(scale.y * static_cast<float>(visible.bottom - visible.top))));
    UIPoint source(visible.left - mOffset.x, visible.top - mOffset.y);
    if (clipSize != nullptr) {
        const UIRect clipped(std::max(at.x, 0), std::max(at.y, 0),
                             std::min(at.x + size.x, clipSize->x),
                             std::min(at.y + size.y, clipSize->y));
        if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) {
            return;
        }
        source.x += clipped.left - at.x;
        source.y += clipped.top - at.y;
        at = UIPoint(clipped.left, clipped.top);
        size = UIPoint(clipped.right - clipped.left, clipped.bottom - clipped.top);
    }
    (void)canvas.DrawImage(GetTexture(), source, at, size);
}
