/*
 * Draws an image style or, when there is none, a rectangle of a texture, scaled to the widget
 * through the canvas's fragment and image scales. mSourceRect holds left, top, width and height,
 * while the property text gives four edges, so the SourceRect row converts in both directions.
 * mSourceRectSet tells a rectangle given by text from one derived from the texture, and SetTexture
 * replaces just the derived kind. Render sets the scales before it draws and puts them back to 1
 * after a stretched draw.
 */
#include "ui/widgets/UIImage.h"

#include "ui/UICanvas.h"
#include "ui/UIClock.h"
#include "ui/UIManager.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UIStyle.h"
#include "ui/widgets/UIReferenceProperty.h"

UIImage::UIImage() {
    SetGetsInput(false);
}

UIImage::~UIImage() = default;

const UIPropertyTable<UIImage>& UIImage::Properties() {
    using C = UIImage;
    static const UIPropertyTable<C> table{
        // Written as left, top, right, bottom; an empty text goes back to the
        // whole texture.
        {"SourceRect",
         [](C& o, std::string_view, const std::u16string& value) {
             if (value.empty()) {
                 o.mSourceRectSet = false;
                 if (o.mTexture) {
                     o.mSourceRect = UIRect(0, 0, o.mTexture->GetWidth(), o.mTexture->GetHeight());
                 }
                 return true;
             }
             // Parsed into a local first, so text that fails to parse leaves the current rectangle
             // as it was.
             UIRect rect;
             if (!UIUtils::ParseRect(value, rect)) {
                 return false;
             }
             // Edges become a size: "10, 20, 50, 80" is held as left 10, top 20, width 40, height
             // 60. The getter adds left and top back to report the same edges.
             o.mSourceRect =
                 UIRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
             o.mSourceRectSet = true;
             return true;
         },
         [](const C& o, std::u16string& out) {
             if (!o.mSourceRectSet) {
                 out.clear();
                 return true;
             }
             const UIRect& r = o.mSourceRect;
             return UIUtils::FormatRect(UIRect(r.left, r.top, r.left + r.right, r.top + r.bottom),
                                        out);
         }},
        // A texture the manager does not know is dropped and its name kept
        // as text.
        {"SourceResource",
         [](C& o, std::string_view name, const std::u16string& value) {
             if (value.empty()) {
                 o.SetTexture(nullptr);
                 return true;
             }
             UICanvas* texture = UIManager::GetInstance()->GetCanvas(value);
             o.SetTexture(texture);
             return texture != nullptr || o.UIWidget::SetProperty(name, value);
         },
         [](const C& o, std::u16string& out) {
             if (!o.mTexture) {
                 return false;
             }
             out = UIUtils::NarrowToWide(o.mTexture->GetName());
             return true;
         }},
        UIProperty::Boolean<&C::mStretch>("Stretch"),
        {"Style",
         [](C& o, std::string_view name, const std::u16string& value) {
             if (value.empty()) {
                 o.mStyle.Reset();
                 return true;
             }
             UIBaseObject* found = nullptr;
             // On a result other than kFound, the text goes to the base widget's property handling
             // and mStyle is not assigned here. The cast below relies on the ImageStyle type asked
             // for in this call.
             if (ResolveReference(o, value, UITypeId::ImageStyle, found) !=
                 UIReferenceText::kFound) {
                 return o.UIWidget::SetProperty(name, value);
             }
             o.SetStyle(static_cast<UIImageStyle*>(found));
             return true;
         },
         [](const C& o, std::u16string& out) {
             return UIStyleReference::Get(o, o.mStyle.Get(), out);
         }},
    };
    return table;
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
    // A rectangle given by text outlives a change of texture. With a null texture the last
    // rectangle stays, which does no harm because Render returns before reading it.
    if (!mSourceRectSet && mTexture) {
        mSourceRect = UIRect(0, 0, mTexture->GetWidth(), mTexture->GetHeight());
    }
}

void UIImage::Render(UICanvas& canvas) {
    RenderBackground(canvas);
    UIPoint image;
    // The style wins when both are set. For a texture, right and bottom are the width and height,
    // not edges.
    if (mStyle) {
        image = mStyle->GetSize();
    } else if (mTexture) {
        image = UIPoint(mSourceRect.right, mSourceRect.bottom);
    } else {
        return;
    }
    const UIPoint size = GetSize();
    // Both sizes end up as divisors below: the image size in the scale, the widget size in its
    // inverse. A zero in either would divide by zero.
    if (size.x == 0 || size.y == 0 || image.x == 0 || image.y == 0) {
        return;
    }
    float sx = 1.0f;
    float sy = 1.0f;
    // A 50 by 20 image in a 100 by 20 widget gives sx 2 and sy 1; equal sizes skip the stretched
    // path.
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
    // This also runs without stretching, so a scale left on the canvas by earlier drawing is
    // replaced by 1. The image scale is the inverse of the fragment scale: 2 goes with 0.5.
    const UIFloatPoint scale = canvas.GetFragmentScale();
    if (scale.x != sx || scale.y != sy) {
        canvas.SetFragmentScale(sx, sy);
        canvas.SetImageScale(1.0f / sx, 1.0f / sy);
    }
    if (mStyle) {
        // Without a clock the style is drawn as at tick 0.
        UIClock* clock = GetClock();
        mStyle->DrawSized(clock != nullptr ? clock->GetTickCount() : 0, canvas, UIPoint(), size);
    } else {
        (void)canvas.DrawImage(mTexture.Get(), UIPoint(mSourceRect.left, mSourceRect.top),
                               UIPoint(), size);
    }
    // The scales return to 1, not to the values found on entry.
    if (stretching) {
        canvas.SetRotatedDrawing(false);
        const UIFloatPoint now = canvas.GetFragmentScale();
        if (now.x != 1.0f || now.y != 1.0f) {
            canvas.SetFragmentScale(1.0f, 1.0f);
            canvas.SetImageScale(1.0f, 1.0f);
        }
    }
}
