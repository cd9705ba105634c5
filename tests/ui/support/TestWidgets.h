/*
 * Gives widget tests a leaf and a container with little behaviour beyond the toolkit's own base.
 * The container keeps its children in one vector, and lists copied from it in that order go to
 * dispatch and drawing. A message is offered to the children first and reaches the container's own
 * UIWidget handling only if the dispatch returns false. AddChild and RemoveChild keep the vector
 * and the child's parent pointer in step.
 */
#pragma once
#include <string>
#include <vector>

#include "ui/UIContainerRules.h"
#include "ui/UIWidget.h"
#include "ui/support/CountingObject.h"

namespace uitest {

// A leaf widget: its style is whatever the test gives it, and Render
// records its name in a shared list.
class TestWidget : public UIWidget {
public:
    explicit TestWidget(std::vector<std::string>* drawn = nullptr) : mDrawn(drawn) {}

    // The clone writes to the same list but starts without the style.
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<TestWidget>(mDrawn); }
    UIBaseObject* GetStyle() const override { return mStyle.Get(); }
    void Render(UICanvas& canvas) override {
        (void)canvas;
        if (mDrawn != nullptr) {
            mDrawn->push_back(GetName());
        }
    }
    void SetStyle(UIBaseObject* style) { mStyle.Reset(style); }

private:
    std::vector<std::string>* mDrawn;
    UIRef<UIBaseObject> mStyle;
};

// A widget that holds children as pages do, in the least form the widget
// tests need: children in order, a pressed and a hovered child for
// DispatchToChildren, a focused child, and drawing through RenderChildren.
class TestContainer : public TestWidget {
public:
    using TestWidget::TestWidget;

    // No list is passed on and no children are copied, so rendering the clone records no name.
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<TestContainer>(); }
    bool AddChild(UIBaseObject* child) override {
        if (child == nullptr) {
            return false;
        }
        // The stored reference keeps the child alive after the caller drops its own, which the
        // tree builders rely on.
        mChildren.emplace_back(child);
        child->SetParent(this);
        if (child->IsA(UITypeId::Widget)) {
            static_cast<UIWidget*>(child)->RecordPackSize();
            static_cast<UIWidget*>(child)->RecordPackLocation();
        }
        return true;
    }
    bool RemoveChild(UIBaseObject* child) override {
        for (auto it = mChildren.begin(); it != mChildren.end(); ++it) {
            if (it->Get() == child) {
                // The child is still used here and by SetParent, so the erase, which may release
                // its last reference, has to come last.
                SkipDispatchOf(child);
                child->SetParent(nullptr);
                mChildren.erase(it);
                return true;
            }
        }
        return false;
    }
    void GetChildren(UIObjectList& out) const override {
        for (const auto& child : mChildren) {
            out.push_back(child.Get());
        }
    }
    int32_t GetChildCount() const override { return static_cast<int32_t>(mChildren.size()); }
    UIBaseObject* GetChild(std::string_view path) const override {
        UIObjectList children;
        GetChildren(children);
        return UIFindDottedChild(children, path);
    }
    void SelectChild(UIBaseObject* child) override {
        // A null child or one that is not a widget leaves the focus where it was.
        if (child != nullptr && child->IsA(UITypeId::Widget)) {
            mFocused = static_cast<UIWidget*>(child);
            static_cast<UIWidget*>(child)->SetFocused(true);
        }
    }
    bool ProcessMessage(const UIMessage& message) override {
        // Dispatch walks a copy, so a handler that adds or removes children does not invalidate
        // the iteration.
        UIObjectList children;
        GetChildren(children);
        bool handled = false;
        if (DispatchToChildren(message, children, pressed, hovered, mFocused, handled)) {
            return true;
        }
        return UIWidget::ProcessMessage(message);
    }
    UIWidget* GetWidgetFromPoint(UIPoint local, bool inputOnly) override {
        // Children are asked in the order they were added, so where two overlap the earlier one is
        // hit. The container itself is tried only when no child answers.
        for (const auto& child : mChildren) {
            if (!child->IsA(UITypeId::Widget)) {
                continue;
            }
            auto* widget = static_cast<UIWidget*>(child.Get());
            if (!widget->IsVisibleOrShown()) {
                continue;
            }
            // Converts the point to the child's own coordinates: with local x 50, scroll x 20 and
            // the child at x 30, the child is asked about x 40.
            const UIPoint q(local.x + GetScrollLocation().x - widget->GetLocation().x,
                            local.y + GetScrollLocation().y - widget->GetLocation().y);
            if (UIWidget* hit = widget->GetWidgetFromPoint(q, inputOnly)) {
                return hit;
            }
        }
        return UIWidget::GetWidgetFromPoint(local, inputOnly);
    }
    void Render(UICanvas& canvas) override {
        // Records the container's name before its children render, so a shared list reads parent
        // first.
        TestWidget::Render(canvas);
        RenderBackground(canvas);
        UIObjectList children;
        GetChildren(children);
        RenderChildren(canvas, children);
    }

    // These are owning references, so a pressed or hovered widget stays alive here even after
    // RemoveChild lets go of it.
    UIRef<UIWidget> pressed;
    UIRef<UIWidget> hovered;

private:
    std::vector<UIRef<UIBaseObject>> mChildren;
    UIWidget* mFocused = nullptr;
};

}  // namespace uitest
