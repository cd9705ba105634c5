/*
 * Scales points held as fractions of the widget's size into vertices, then draws them as a thin
 * polyline or as a band of quads. Edits to the geometry only raise mDirty; the next Render
 * rebuilds, so several edits in a row cost one rebuild. The vertices are reused until an edit, a
 * move or a resize outdates them. For a band, color, opacity and the style's current frame are
 * read at each draw and need no rebuild.
 */
#include "ui/widgets/UIPolyLine.h"

#include <algorithm>

#include "ui/UICanvas.h"
#include "ui/UIClock.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIImageFrame.h"

UIPolyLine::UIPolyLine() {
    mPoints.reserve(2);
}

UIPolyLine::~UIPolyLine() = default;

const UIPropertyTable<UIPolyLine>& UIPolyLine::Properties() {
    using C = UIPolyLine;
    static const UIPropertyTable<C> table{
        UIProperty::Invalidating<&C::mThickness, &C::mDirty, &UIUtils::ParseFloat,
                                 &UIUtils::FormatFloat>("Thickness"),
        // Found among the line's own children; taken and reported, not listed.
        UIProperty::Unlisted(UIPropertyRow<C>{
            "Style",
            [](C& o, std::string_view name, const std::u16string& value) {
                // An empty value leaves found null and so clears the style. A name that matches no
                // image style among the children goes to the base class instead.
                UIBaseObject* found =
                    value.empty() ? nullptr : FindTypedChild(&o, value, UITypeId::ImageStyle);
                if (!value.empty() && found == nullptr) {
                    return o.UIWidget::SetProperty(name, value);
                }
                o.SetStyle(static_cast<UIImageStyle*>(found));
                return true;
            },
            [](const C& o, std::u16string& out) {
                return UIStyleReference::Get(o, o.mStyle.Get(), out);
            }}),
    };
    return table;
}

UIBaseObject* UIPolyLine::GetStyle() const {
    return mStyle.Get();
}

void UIPolyLine::SetStyle(UIImageStyle* style) {
    mStyle.Reset(style);
}

void UIPolyLine::SetThickness(float thickness) {
    mThickness = thickness;
    mDirty = true;
}

void UIPolyLine::AddPoint(UIFloatPoint point) {
    mPoints.push_back(point);
    mDirty = true;
}

void UIPolyLine::ClearPoints() {
    mPoints.clear();
    mDirty = true;
}

// Records the location and size it built for, which Render compares on later draws. The thin line
// keeps plain scaled points; a band gets four canvas-transformed corners per segment.
void UIPolyLine::Rebuild(const UICanvas& canvas) {
    mVertices.clear();
    mDirty = false;
    mBuiltLocation = GetWorldLocation();
    mBuiltSize = GetSize();
    const float w = static_cast<float>(GetWidth());
    const float h = static_cast<float>(GetHeight());
    std::vector<UIFloatPoint> pixels;
    pixels.reserve(mPoints.size());
    for (const UIFloatPoint& p : mPoints) {
        // In a 200 by 100 widget, the point (0.5, 0.25) becomes (100, 25).
        pixels.emplace_back(w * p.x, h * p.y);
    }
    if (mThickness <= 0.0f) {
        mVertices = std::move(pixels);
        return;
    }
    const float e = mThickness * 0.5f;
    for (size_t i = 0; i + 1 < pixels.size(); ++i) {
        const UIFloatPoint a = pixels[i];
        const UIFloatPoint b = pixels[i + 1];
        const UIFloatPoint d(b.x - a.x, b.y - a.y);
        const float length = d.Length();
        // Repeated points give a segment with no direction, and dividing by its length would fail.
        // Written as a negation, the test also skips a NaN length.
        if (!(length > 0.0f)) {
            continue;
        }
        // The offset is the segment's direction turned a quarter and scaled to half the thickness.
        // From (0, 0) to (10, 0) with thickness 4 it is (0, 2), giving corners (0, 2), (10, 2),
        // (0, -2) and (10, -2) before the transform. Render's texture coordinates rely on this
        // corner order.
        const float ox = -e * d.y / length;
        const float oy = e * d.x / length;
        mVertices.push_back(canvas.TransformPoint(a.x + ox, a.y + oy));
        mVertices.push_back(canvas.TransformPoint(b.x + ox, b.y + oy));
        mVertices.push_back(canvas.TransformPoint(a.x - ox, a.y - oy));
        mVertices.push_back(canvas.TransformPoint(b.x - ox, b.y - oy));
    }
}

void UIPolyLine::Render(UICanvas& canvas) {
    if (mPoints.size() < 2) {
        return;
    }
    if (mDirty || GetWorldLocation() != mBuiltLocation || GetSize() != mBuiltSize) {
        Rebuild(canvas);
    }
    if (mThickness <= 0.0f) {
        canvas.DrawPolyline(static_cast<int32_t>(mVertices.size()), mVertices.data());
        return;
    }
    const UIColor& widget = GetColor();
    // Clamping keeps the product within 0 to 255 before the narrowing cast; an opacity of 0.5
    // gives 127.
    const UIColor color(widget.r, widget.g, widget.b,
                        static_cast<uint8_t>(std::clamp(GetOpacity(), 0.0f, 1.0f) * 255.0f));
    const UIColor colors[4] = {color, color, color, color};
    UIImageFrame* frame = nullptr;
    const auto* style = static_cast<const UIImageStyle*>(mStyle.Get());
    if (style != nullptr) {
        UIClock* clock = GetClock();
        // Without a clock the frame is the one for tick 0.
        if (!style->GetFrameAt(clock != nullptr ? clock->GetTickCount() : 0, frame)) {
            frame = nullptr;
        }
    }
    std::vector<UIImageFragment*> fragments;
    if (frame != nullptr) {
        for (int32_t i = 0; i < frame->GetChildCount(); ++i) {
            if (UIImageFragment* fragment = frame->GetFragment(i)) {
                fragments.push_back(fragment);
            }
        }
        // A frame that yields no fragments of its own is drawn as a single fragment itself.
        if (fragments.empty()) {
            fragments.push_back(frame);
        }
    }
    auto drawQuads = [&](UICanvas* texture, const UIFloatPoint texCoords[4]) {
        for (size_t i = 0; i + 3 < mVertices.size(); i += 4) {
            (void)canvas.DrawQuadColored(texture, &mVertices[i], texCoords, colors);
        }
    };
    // With no frame to draw, the band is filled with the plain widget color.
    if (fragments.empty()) {
        const UIFloatPoint none[4] = {};
        drawQuads(nullptr, none);
        return;
    }
    for (UIImageFragment* fragment : fragments) {
        UICanvas* texture = fragment->GetTexture();
        // The size test also protects the divisions below from a zero width or height.
        if (texture == nullptr || texture->GetSize().x <= 0 || texture->GetSize().y <= 0) {
            continue;
        }
        const float tw = static_cast<float>(texture->GetSize().x);
        const float th = static_cast<float>(texture->GetSize().y);
        const UIRect& r = fragment->GetSourceRect();
        // Each fragment spans the whole length of every segment, later ones over earlier ones. A
        // source rectangle from 16 to 48 in a texture 64 wide maps to 0.25 through 0.75.
        const UIFloatPoint texCoords[4] = {{r.left / tw, r.top / th},
                                           {r.right / tw, r.top / th},
                                           {r.left / tw, r.bottom / th},
                                           {r.right / tw, r.bottom / th}};
        drawQuads(texture, texCoords);
    }
}
