#include "ui/widgets/UIImage.h"

#include "ui/UICanvas.h"
#include "ui/UIClock.h"
#include "ui/UIManager.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UIStyle.h"

namespace {

constexpr std::string_view kImageSourceRect = "SourceRect";
constexpr std::string_view kImageSourceResource = "SourceResource";
constexpr std::string_view kImageStretch = "Stretch";
constexpr std::string_view kImageStyle = "Style";

}  // namespace

UIImage::UIImage() {
    SetGetsInput(false);
}

UIImage::~UIImage() = default;

void UIImage::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace(kImageSourceRect);
    names.emplace(kImageSourceResource);
    names.emplace(kImageStretch);
    names.emplace(kImageStyle);
    UIWidget::GetPropertyNames(names);
}

bool UIImage::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kImageSourceRect)) {
        if (value.empty()) {
            mSourceRectSet = false;
            if (mTexture) {
                mSourceRect = UIRect(0, 0, mTexture->GetWidth(), mTexture->GetHeight());
            }
            return true;
        }
        UIRect rect;
        if (!UIUtils::ParseRect(value, rect)) {
            return false;
        }
        mSourceRect = UIRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        mSourceRectSet = true;
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kImageSourceResource)) {
        if (value.empty()) {
            SetTexture(nullptr);
            return true;
        }
        UICanvas* texture = UIManager::GetInstance()->GetCanvas(value);
        SetTexture(texture);
        if (texture == nullptr) {
            return UIWidget::SetProperty(name, value);
        }
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kImageStretch)) {
        return UIUtils::ParseBoolean(value, mStretch);
    }
    if (UIUtils::EqualsNoCase(name, kImageStyle)) {
        if (value.empty()) {
            mStyle.Reset();
            return true;
        }
        UIBaseObject* found = UIStyleReference::Resolve(*this, value, UITypeId::ImageStyle);
        if (found == nullptr) {
            return UIWidget::SetProperty(name, value);
        }
        SetStyle(static_cast<UIImageStyle*>(found));
        return true;
    }
    return UIWidget::SetProperty(name, value);
}

bool UIImage::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kImageSourceRect)) {
        if (!mSourceRectSet) {
            out.clear();
            return true;
        }
        return UIUtils::FormatRect(
            UIRect(mSourceRect.left, mSourceRect.top, mSourceRect.left + mSourceRect.right,
                   mSourceRect.top + mSourceRect.bottom),
            out);
    }
    if (UIUtils::EqualsNoCase(name, kImageSourceResource) && mTexture) {
        out = UIUtils::NarrowToWide(mTexture->GetName());
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kImageStretch)) {
        return UIUtils::FormatBoolean(mStretch, out);
    }
    if (UIUtils::EqualsNoCase(name, kImageStyle) &&
        UIStyleReference::Get(*this, mStyle.Get(), out)) {
        return true;
    }
    return UIWidget::GetProperty(name, out);
}

bool UIImage::ProcessMessage(const UIMessage& message) {
    (void)UIWidget::ProcessMessage(message);
    return true;
}

UIBaseObject* UIImage::GetStyle() const {
    return mStyle.Get();
}

void UIImage::SetStyle(UIImageStyle* style) {
    mStyle.Reset(style);
}

UICanvas* UIImage::GetTexture() const {
    return mTexture.Get();
}

void UIImage::SetTexture(UICanvas* texture) {
    mTexture.Reset(texture);
    if (!mSourceRectSet && mTexture) {
        mSourceRect = UIRect(0, 0, mTexture->GetWidth(), mTexture->GetHeight());
    }
}

void UIImage::Render(UICanvas& canvas) {
    RenderBackground(canvas);
    UIPoint image;
    if (mStyle) {
        image = mStyle->GetSize();
    } else if (mTexture) {
        image = UIPoint(mSourceRect.right, mSourceRect.bottom);
    } else {
        return;
    }
    const UIPoint size = GetSize();
    if (size.x == 0 || size.y == 0 || image.x == 0 || image.y == 0) {
        return;
    }
    float sx = 1.0f;
    float sy = 1.0f;
    const bool stretching = mStretch && !(image == size);
    if (stretching) {
        if (image.x != size.x) {
            sx = static_cast<float>(size.x) / static_cast<float>(image.x);
        }
        if (image.y != size.y) {
            sy = static_cast<float>(size.y) / static_cast<float>(image.y);
        }
        canvas.SetRotatedDrawing(true);
    }
    const UIFloatPoint scale = canvas.GetFragmentScale();
    if (scale.x != sx || scale.y != sy) {
        canvas.SetFragmentScale(sx, sy);
        canvas.SetImageScale(1.0f / sx, 1.0f / sy);
    }
    if (mStyle) {
        UIClock* clock = GetClock();
        mStyle->DrawSized(clock != nullptr ? clock->GetTickCount() : 0, canvas, UIPoint(), size);
    } else {
        (void)canvas.DrawImage(mTexture.Get(), UIPoint(mSourceRect.left, mSourceRect.top),
                               UIPoint(), size);
    }
    if (stretching) {
        canvas.SetRotatedDrawing(false);
        const UIFloatPoint now = canvas.GetFragmentScale();
        if (now.x != 1.0f || now.y != 1.0f) {
            canvas.SetFragmentScale(1.0f, 1.0f);
            canvas.SetImageScale(1.0f, 1.0f);
        }
    }
}
