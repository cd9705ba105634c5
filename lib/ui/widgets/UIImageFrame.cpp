/*
 * Draws a set of child fragments in the coordinates of one frame, or the frame itself as a plain
 * fragment when it has no children. A null mChildren stands for "no children", and RemoveChild
 * frees the list when it empties to keep that true. While no SourceRect was set, AddChild
 * recomputes the frame's rectangle as the union of the children's placed rectangles.
 */
#include "ui/widgets/UIImageFrame.h"

#include <algorithm>

UIImageFrame::~UIImageFrame() {
    if (mChildren) {
        for (auto& child : *mChildren) {
            // Children are reference counted and may outlive the frame, so their parent link is
            // cleared here. One that has since been given another parent keeps it.
            if (child->GetParent() == this) {
                child->SetParent(nullptr);
            }
        }
    }
}

const UIPropertyTable<UIImageFrame>& UIImageFrame::Properties() {
    using C = UIImageFrame;
    static const UIPropertyTable<C> table{
        UIProperty::Accessor<&C::GetDuration, &C::SetDuration, &UIUtils::ParseLong,
                             &UIUtils::FormatLong>("Duration"),
    };
    return table;
}

bool UIImageFrame::AddChild(UIBaseObject* child) {
    if (child == nullptr || !child->IsA(UITypeId::ImageFragment)) {
        return false;
    }
    if (!mChildren) {
        mChildren = std::make_unique<std::vector<UIRef<UIImageFragment>>>();
    }
    // The type test above makes this cast valid. There is no check for duplicates: a child added
    // twice is held and drawn twice.
    mChildren->emplace_back(static_cast<UIImageFragment*>(child));
    child->SetParent(this);
    // The union does not raise the set flag, so this test passes again for the next child.
    if (!IsSourceRectSet()) {
        UniteChildRects();
    }
    return true;
}

void UIImageFrame::UniteChildRects() {
    bool first = true;
    UIRect united;
    for (const auto& child : *mChildren) {
        const UIRect placed = child->GetPlacedRect();
        // The first rectangle is copied rather than united with the empty start value, which would
        // pull the union to the origin. Placed rectangles (10, 10, 20, 20) and (15, 5, 40, 18)
        // give (10, 5, 40, 20).
        if (first) {
            united = placed;
            first = false;
            continue;
        }
        united.left = std::min(united.left, placed.left);
        united.top = std::min(united.top, placed.top);
        united.right = std::max(united.right, placed.right);
        united.bottom = std::max(united.bottom, placed.bottom);
    }
    AssignSourceRect(united);
}

bool UIImageFrame::RemoveChild(UIBaseObject* child) {
    if (child == nullptr || !mChildren || !child->IsA(UITypeId::ImageFragment)) {
        return false;
    }
    auto it =
        std::find_if(mChildren->begin(), mChildren->end(),
                     [child](const UIRef<UIImageFragment>& held) { return held.Get() == child; });
    if (it == mChildren->end()) {
        return false;
    }
    // Held until the list is consistent, so the child's destruction never
    // sees a half-updated frame.
    UIRef<UIImageFragment> removed = std::move(*it);
    mChildren->erase(it);
    if (removed->GetParent() == this) {
        removed->SetParent(nullptr);
    }
    // With the list gone, Draw falls back to the frame's own texture. The rectangle is not
    // recomputed on removal.
    if (mChildren->empty()) {
        mChildren.reset();
    }
    return true;
}

void UIImageFrame::GetChildren(UIObjectList& out) const {
    if (mChildren) {
        for (const auto& child : *mChildren) {
            out.push_back(child.Get());
        }
    }
}

int32_t UIImageFrame::GetChildCount() const {
    return mChildren ? static_cast<int32_t>(mChildren->size()) : 0;
}

UIImageFragment* UIImageFrame::GetFragment(int32_t index) const {
    if (!mChildren || index < 0 || index >= static_cast<int32_t>(mChildren->size())) {
        return nullptr;
    }
    return (*mChildren)[static_cast<size_t>(index)].Get();
}

void UIImageFrame::Draw(UICanvas& canvas) {
    const UIRect placed = GetPlacedRect();
    if (!mChildren) {
        UIImageFragment::Draw(canvas, placed);
        return;
    }
    // The children get the frame's rectangle as their window, so a child's place is measured from
    // the frame's top-left corner and the parts outside are cut.
    for (const auto& child : *mChildren) {
        child->Draw(canvas, placed);
    }
}

void UIImageFrame::DrawClipped(UICanvas& canvas, UIPoint clipSize) {
    const UIRect placed = GetPlacedRect();
    if (!mChildren) {
        UIImageFragment::DrawClipped(canvas, placed, clipSize);
        return;
    }
    for (const auto& child : *mChildren) {
        child->DrawClipped(canvas, placed, clipSize);
    }
}
