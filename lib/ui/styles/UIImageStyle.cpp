#include "ui/styles/UIImageStyle.h"

#include <cmath>

#include "ui/UICanvas.h"
#include "ui/UIContainerRules.h"
#include "ui/widgets/UIImageFrame.h"

UIImageStyle::UIImageStyle() = default;

UIImageStyle::~UIImageStyle() {
    for (auto& frame : mFrames) {
        if (frame->GetParent() == this) {
            frame->SetParent(nullptr);
        }
    }
}

const UIPropertyTable<UIImageStyle>& UIImageStyle::Properties() {
    using C = UIImageStyle;
    static const UIPropertyTable<C> table{
        UIProperty::Boolean<&C::mLoop>("Loop"),
        UIProperty::Float<&C::mPlaytime>("Playtime"),
    };
    return table;
}

bool UIImageStyle::AddChild(UIBaseObject* child) {
    if (child == nullptr || !child->IsA(UITypeId::ImageFrame)) {
        return false;
    }
    mFrames.emplace_back(static_cast<UIImageFrame*>(child));
    child->SetParent(this);
    return true;
}

int32_t UIImageStyle::IndexOf(const UIBaseObject* child) const {
    return UIIndexOfEntry(mFrames, child);
}

bool UIImageStyle::RemoveChild(UIBaseObject* child) {
    const int32_t index = IndexOf(child);
    if (index < 0) {
        return false;
    }
    UIRef<UIImageFrame> removed = std::move(mFrames[static_cast<size_t>(index)]);
    mFrames.erase(mFrames.begin() + index);
    if (removed->GetParent() == this) {
        removed->SetParent(nullptr);
    }
    return true;
}

UIBaseObject* UIImageStyle::GetChild(std::string_view name) const {
    for (const auto& frame : mFrames) {
        if (frame->GetName() == name) {
            return frame.Get();
        }
    }
    return nullptr;
}

void UIImageStyle::GetChildren(UIObjectList& out) const {
    for (const auto& frame : mFrames) {
        out.push_back(frame.Get());
    }
}

bool UIImageStyle::CanMoveChild(const UIBaseObject* child, int32_t code) const {
    // The page's rule: the first frame (a lone one too) cannot go up or to
    // the front, a later last frame not down or to the back.
    return UICanMoveChildAt(IndexOf(child), static_cast<int32_t>(mFrames.size()), code);
}

bool UIImageStyle::MoveChild(UIBaseObject* child, int32_t code) {
    const int32_t index = IndexOf(child);
    if (index < 0 || code < kMoveUp || code > kMoveToBack) {
        return false;
    }
    const auto at = static_cast<size_t>(index);
    const size_t last = mFrames.size() - 1;
    if (index == 0 && (code == kMoveUp || code == kMoveToFront)) {
        return false;
    }
    UIRef<UIImageFrame> moving = std::move(mFrames[at]);
    mFrames.erase(mFrames.begin() + index);
    size_t to = at;
    switch (code) {
        case kMoveUp:
            to = at - 1;
            break;
        case kMoveToFront:
            to = 0;
            break;
        case kMoveDown:
            to = at < last ? at + 1 : at;
            break;
        default:
            to = last;
            break;
    }
    mFrames.insert(mFrames.begin() + static_cast<std::ptrdiff_t>(to), std::move(moving));
    return true;
}

bool UIImageStyle::GetFrameAt(uint32_t ticks, UIImageFrame*& out) const {
    if (mFrames.empty()) {
        return false;
    }
    if (mFrames.size() == 1 || !(mPlaytime > 0.0f)) {
        // Several frames with no play time to share have no frame choice;
        // they show the first.
        out = mFrames.front().Get();
        return true;
    }
    float t = static_cast<float>(ticks) * (1.0f / 60.0f);
    if (t >= mPlaytime) {
        if (!mLoop) {
            out = mFrames.back().Get();
            return true;
        }
        t = std::fmod(t, mPlaytime);
    }
    int64_t total = 0;
    for (const auto& frame : mFrames) {
        total += frame->GetDuration();
    }
    // Truncated toward zero, so the index stays below the total.
    const auto index = static_cast<int64_t>(t / mPlaytime * static_cast<float>(total));
    int64_t sum = 0;
    for (const auto& frame : mFrames) {
        sum += frame->GetDuration();
        if (index < sum) {
            out = frame.Get();
            return true;
        }
    }
    return false;
}

void UIImageStyle::Draw(uint32_t ticks, UICanvas& canvas, UIPoint offset) const {
    DrawFrame(ticks, canvas, offset, nullptr);
}

void UIImageStyle::DrawSized(uint32_t ticks, UICanvas& canvas, UIPoint offset,
                             UIPoint clipSize) const {
    DrawFrame(ticks, canvas, offset, &clipSize);
}

void UIImageStyle::DrawFrame(uint32_t ticks, UICanvas& canvas, UIPoint offset,
                             const UIPoint* clipSize) const {
    UIImageFrame* frame = nullptr;
    if (!GetFrameAt(ticks, frame)) {
        return;
    }
    auto draw = [&] {
        if (clipSize != nullptr) {
            frame->DrawClipped(canvas, *clipSize);
        } else {
            frame->Draw(canvas);
        }
    };
    if (offset.IsOrigin()) {
        draw();
        return;
    }
    canvas.PushState();
    canvas.Translate(offset.x, offset.y);
    draw();
    canvas.PopState();
}

UIPoint UIImageStyle::GetSize() const {
    if (mFrames.empty()) {
        return UIPoint();
    }
    const UIRect& rect = mFrames.front()->GetSourceRect();
    return UIPoint(rect.right - rect.left, rect.bottom - rect.top);
}
