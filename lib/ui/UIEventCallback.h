#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ui/UITypes.h"

class UIBaseObject;
class UIWidget;
struct UIMessage;

// The listener interface of widget events, implemented by screens, HUD
// windows and widgets; every operation does nothing unless overridden.  A
// callback that dies leaves every widget that still holds it.
class UIEventCallback {
public:
    UIEventCallback() = default;
    UIEventCallback(const UIEventCallback&) = delete;
    UIEventCallback& operator=(const UIEventCallback&) = delete;
    virtual ~UIEventCallback();

    // False consumes the message: the later callbacks and the widget's own
    // handling do not see it.
    virtual bool OnMessage(UIWidget* widget, const UIMessage& message);
    virtual void OnShow(UIWidget* widget) { (void)widget; }
    virtual void OnHide(UIWidget* widget) { (void)widget; }
    virtual void OnHoverIn(UIWidget* widget) { (void)widget; }
    virtual void OnHoverOut(UIWidget* widget) { (void)widget; }
    virtual void OnEnable(UIWidget* widget) { (void)widget; }
    virtual void OnDisable(UIWidget* widget) { (void)widget; }
    virtual void OnActivate(UIWidget* widget) { (void)widget; }
    virtual void OnDeactivate(UIWidget* widget) { (void)widget; }
    virtual void OnChildFocused(UIWidget* widget) { (void)widget; }
    virtual void OnChildUnfocused(UIWidget* widget) { (void)widget; }
    virtual void OnDragDrop(UIWidget* dropped) { (void)dropped; }
    virtual void OnWidgetPropertyChanged(UIWidget* widget, std::string_view name,
                                         const std::u16string& value) {
        (void)widget;
        (void)name;
        (void)value;
    }
    virtual void OnButtonPressed(UIWidget* button) { (void)button; }
    virtual void OnCheckboxPressed(UIWidget* checkbox) { (void)checkbox; }
    virtual void OnCheckboxSet(UIWidget* checkbox) { (void)checkbox; }
    virtual void OnCheckboxUnset(UIWidget* checkbox) { (void)checkbox; }
    virtual void OnDropdownboxSelect(UIWidget* dropdown) { (void)dropdown; }
    virtual void OnGridSelect(UIWidget* grid) { (void)grid; }
    virtual void OnListboxSelect(UIWidget* listbox) { (void)listbox; }
    virtual void OnListboxDataChanged(UIWidget* listbox) { (void)listbox; }
    virtual void OnListboxDoubleClick(UIWidget* listbox) { (void)listbox; }
    virtual void OnPagePacked(UIWidget* page) { (void)page; }
    virtual void OnSliderbarChanged(UIWidget* slider) { (void)slider; }
    virtual void OnSliderplaneChanged(UIWidget* plane) { (void)plane; }
    virtual void OnScrollbarChanged(UIWidget* scrollbar) { (void)scrollbar; }
    virtual void OnTextboxChanged(UIWidget* textbox) { (void)textbox; }
    virtual void OnTextboxOverflow(UIWidget* textbox) { (void)textbox; }
    virtual void OnTextboxGotFocus(UIWidget* textbox) { (void)textbox; }
    virtual void OnTextboxLostFocus(UIWidget* textbox) { (void)textbox; }
    virtual void OnTextLinkClicked(UIWidget* text, const std::u16string& link) {
        (void)text;
        (void)link;
    }
    virtual void OnTabbedPaneChanged(UIWidget* pane) { (void)pane; }
    virtual void OnPopupMenuSelect(UIWidget* menu) { (void)menu; }
    virtual void OnVolumePageSelect(UIWidget* page) { (void)page; }
    // The proposed rectangle before a user move or resize is applied; the
    // callback may change it.
    virtual void OnUserMoveResize(UIWidget* widget, UIRect& rect) {
        (void)widget;
        (void)rect;
    }
    virtual void OnGenericSelectionChanged(UIWidget* widget) { (void)widget; }

    // The names other callers use.
    void OnTextLinkPressed(UIWidget* text, const std::u16string& link) {
        OnTextLinkClicked(text, link);
    }
    void OnUserResize(UIWidget* widget, UIRect& rect) { OnUserMoveResize(widget, rect); }
    void OnWidgetMoving(UIWidget* widget, UIRect& rect) { OnUserMoveResize(widget, rect); }

private:
    friend class UIWidget;
    // The widgets that hold this callback, each once, kept by UIWidget's
    // add, remove and destructor: a dying callback visits only these, not
    // every widget of the tree, and leaves widgets outside the manager's
    // root tree no dangling entry.
    std::vector<UIWidget*> mHolders;
};
