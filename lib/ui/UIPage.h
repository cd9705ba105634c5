#pragma once
#include <list>
#include <vector>

#include "ui/UIPropertyTable.h"
#include "ui/UIWidget.h"

// The one container widget: children in one ordered list that is the
// drawing order (front drawn last) and the hit-test order (front first), a
// keyboard focus order, a focused, a capture and a hover child, packing of
// the children by their pack rules whenever the page's extent changes, and
// optional clipping of the children to the page.
//
// Children may be removed or moved from inside callbacks while the page
// walks its list: every walk registers its cursor in one process-wide list
// of active walks, and unlinking a node first moves every cursor on it to
// the node behind it.
//
// Split along its seams: children, properties and reordering in UIPage.cpp;
// routing, focus, hover and hit testing in UIPageInput.cpp; packing and
// drawing in UIPageRender.cpp.
class UIPage : public UIWithProperties<UIPage, UIWidget> {
public:
    using ChildList = std::list<UIRef<UIBaseObject>>;

    // One walk over a page's children; `next` is the node the walk takes
    // next, kept valid across unlinks by the registry.
    class ChildWalk {
    public:
        explicit ChildWalk(UIPage& page);
        ~ChildWalk();
        ChildWalk(const ChildWalk&) = delete;
        ChildWalk& operator=(const ChildWalk&) = delete;
        // The next child, held for the caller; null at the end.
        UIRef<UIBaseObject> Next();

    private:
        friend class UIPage;
        // The page is held for the walk: a callback may let it go.
        UIRef<UIWidget> mHold;
        UIPage& mPage;
        ChildList::iterator mNext;
    };

    UIPage();
    ~UIPage() override;

    static constexpr int32_t kUITypeId = UITypeId::Page;
    int32_t TypeId() const override { return kUITypeId; }
    UIRef<UIBaseObject> Clone() const override;
    static const UIPropertyTable<UIPage>& Properties();
    // "Pack" (set only, not listed) packs the children; a dotted name
    // ("child.name") goes to the first child named by the part before the dot.
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;
    void ResetLocalizedStrings() override;
    [[nodiscard]] bool AddChild(UIBaseObject* child) override;
    [[nodiscard]] bool RemoveChild(UIBaseObject* child) override;
    void SelectChild(UIBaseObject* child) override;
    UIBaseObject* GetChild(std::string_view path) const override;
    void GetChildren(UIObjectList& out) const override;
    int32_t GetChildCount() const override;
    void ClearCache() override;
    bool CanMoveChild(const UIBaseObject* child, int32_t direction) const override;
    [[nodiscard]] bool MoveChild(UIBaseObject* child, int32_t direction) override;
    void Link() override;

    void SetScrollExtent(UIPoint extent) override;
    UIWidget* GetWidgetFromPoint(UIPoint point, bool inputOnly) override;
    bool IsInputReady() const override;
    void SetFocused(bool focused) override;
    void SetUnderMouse(bool hover) override;
    UIWidget* GetFocusedLeaf() override;
    bool ProcessMessage(const UIMessage& message) override;
    UIBaseObject* GetStyle() const override { return nullptr; }
    void Render(UICanvas& canvas) override;

    // As AddChild, linked in front of the sibling (at the back when the
    // sibling is not a child).
    [[nodiscard]] virtual bool InsertChildBefore(UIBaseObject* child, UIBaseObject* sibling);
    // As AddChild, linked directly behind the sibling (at the back when the
    // sibling is not a child).
    [[nodiscard]] virtual bool InsertChildAfter(UIBaseObject* child, UIBaseObject* sibling);
    // PackSize and PackLocation of every widget child, depth first.
    virtual void Pack();
    virtual void RemoveAllChildren();

    void GetWidgetChildren(std::vector<UIWidget*>& out) const;
    // Holds the widget as the back child without making it the widget's
    // parent, without a focus entry and without pack bases.
    void AppendChildUnowned(UIWidget* widget);
    // The same at the front: the child drawn last, over its siblings, and
    // the first asked for the pointer.
    void PrependChildUnowned(UIWidget* widget);
    // The widget's PackSize, then its PackLocation.
    void PackChild(UIWidget* widget);
    void SetCaptureChild(UIWidget* widget);
    void SetMouseCapture(UIWidget* widget) { SetCaptureChild(widget); }
    UIWidget* GetCaptureChild() const { return mCaptureChild.Get(); }
    UIWidget* GetHoverChild() const { return mHoverChild.Get(); }
    UIWidget* GetFocusedChild() const { return mFocusedChild.Get(); }
    // Lets the capture child go (with MouseExit when the point is not on
    // it), in this page and every page below.
    void ReleaseCaptureAt(UIPoint point);
    // Recomputes the hover state for a mouse resting at the point.
    void UpdateHoverAt(UIPoint point);

    // Keyboard navigation.
    void FocusNextChild(const UIMessage& message);
    UIWidget* FindNextFocusable(UIWidget* after) const;
    UIWidget* FindPreviousFocusable(UIWidget* before) const;
    UIWidget* FindDefaultButton(bool recurse);
    UIWidget* FindCancelButton(bool recurse);

    bool GetClipToPage() const { return mClipToPage; }
    void SetClipToPage(bool clip) { mClipToPage = clip; }
    bool NeedsPack() const { return mNeedsPack; }
    void SetNeedsPack() { mNeedsPack = true; }
    // For pages whose own Pack lays the children out another way.
    void ClearNeedsPack() { mNeedsPack = false; }
    // The widget children in child order, rebuilt after the list changed.
    const UIObjectList& GetWidgetCache();

    // Number of walks registered process-wide (tests).
    static size_t GetActiveWalkCount();

private:
    ChildList::iterator FindNode(const UIBaseObject* child);
    ChildList::const_iterator FindNode(const UIBaseObject* child) const;
    // Moves every registered cursor of this page that is on the node to the
    // node behind it, and steps the routing walk over the child.
    void AdvanceCursorsPast(ChildList::iterator node);
    // The common part of adding: parent, focus entry, pack bases.
    void Adopt(UIBaseObject* child);
    std::list<UIWidget*>::iterator FindFocusEntry(const UIWidget* widget);
    std::list<UIWidget*>::const_iterator FindFocusEntry(const UIWidget* widget) const;
    UIWidget* FindMarkedButton(bool recurse, const char* mark);
    bool RouteKeyboard(const UIMessage& message);
    bool RouteMouse(const UIMessage& message);
    // The capture child's offset: its location plus the locations of its
    // widget ancestors below this page.
    UIPoint CaptureOffset() const;
    // Focuses the first (or last) focusable child, descending into pages.
    void FocusFirst(bool backward);

    ChildList mChildren;
    std::list<UIWidget*> mFocusOrder;
    UIRef<UIWidget> mFocusedChild;
    UIRef<UIWidget> mCaptureChild;
    UIRef<UIWidget> mHoverChild;
    bool mClipToPage = false;
    UIRect mSavedClipRect;
    bool mSavedClipEnabled = false;
    UIObjectList mWidgetChildren;
    bool mWidgetChildrenDirty = false;
    bool mNeedsPack = false;
};
