/*
 * Builds a row of buttons from the records of a data source and shows the matching widget on a
 * target page. RebuildTabs recreates the buttons whenever the source, the style or the records
 * change, LayoutTabs places them, and SetActiveTab switches tabs and sends the callback. A tab is
 * known by its position, which has to mean the same in the source and among the button children.
 * Presses come back through OnMessage and OnButtonPressed, and record changes through Notify.
 */
#include "ui/widgets/UITabbedPane.h"

#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIUtils.h"
#include "ui/styles/UIButtonStyle.h"
#include "ui/styles/UIPopupMenuStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIReferenceProperty.h"

UITabbedPane::~UITabbedPane() {
    // With the style gone, RebuildTabs removes the old buttons and stops before making new ones.
    // The observer is taken off afterwards, as the source may outlive the pane.
    mStyle.Reset();
    RebuildTabs();
    if (mDataSource) {
        mDataSource->RemoveObserver(this);
        mDataSource.Reset();
    }
}

const UIPropertyTable<UITabbedPane>& UITabbedPane::Properties() {
    using C = UITabbedPane;
    static const UIPropertyTable<C> table{
        UIProperty::ReferenceThrough<&C::mDataSource, &C::SetDataSource, UITypeId::DataSource>(
            "DataSource"),
        UIProperty::Accessor<&C::GetActiveTab, &C::SetActiveTab, &UIUtils::ParseLong,
                             &UIUtils::FormatLong>("ActiveTab"),
        UIProperty::ReferenceThrough<&C::mStyle, &C::SetTabbedPaneStyle, UITypeId::TabbedPaneStyle>(
            "Style"),
        UIProperty::ReferenceThrough<&C::mTargetPage, &C::SetTargetPage, UITypeId::Page>(
            "TargetPage"),
    };
    return table;
}

void UITabbedPane::SetDataSource(UIDataSource* source) {
    // A false result skips both the rebuild and the return to the first tab.
    if (!RebindObserved(mDataSource, source, static_cast<UINotification*>(this))) {
        return;
    }
    RebuildTabs();
    SetActiveTab(0);
}

void UITabbedPane::SetTabbedPaneStyle(UITabbedPaneStyle* style) {
    mStyle.Reset(style);
    RebuildTabs();
}

UIBaseObject* UITabbedPane::GetStyle() const {
    return mStyle.Get();
}

void UITabbedPane::Link() {
    UIPage::Link();
    if (mStyle) {
        mStyle->Link();
    }
    RebuildTabs();
}

void UITabbedPane::SetSize(UIPoint size) {
    UIPage::SetSize(size);
    LayoutTabs();
}

UIWidget* UITabbedPane::GetWidgetFromPoint(UIPoint point, bool inputOnly) {
    (void)inputOnly;
    // The caller's inputOnly is ignored; the lookup always runs with false.
    return UIPage::GetWidgetFromPoint(point, false);
}

// Any button child counts as a tab, whoever added it, so a foreign button would shift the indexes
// and be removed by the next rebuild. The result is a separate list, which lets RebuildTabs remove
// children while walking it.
UIObjectList UITabbedPane::TabButtons() const {
    UIObjectList children;
    GetChildren(children);
    UIObjectList buttons;
    for (UIBaseObject* child : children) {
        if (child->IsA(UITypeId::Button)) {
            buttons.push_back(child);
        }
    }
    return buttons;
}

void UITabbedPane::RebuildTabs() {
    for (UIBaseObject* child : TabButtons()) {
        static_cast<UIWidget*>(child)->RemoveCallback(this);
        (void)RemoveChild(child);
    }
    // Old buttons are already gone here, so losing the source or the style leaves an empty row.
    if (!mDataSource || !mStyle || mStyle->GetButtonStyle() == nullptr) {
        return;
    }
    const int32_t count = mDataSource->GetChildCount();
    for (int32_t index = 0; index < count; ++index) {
        const UIData* item = mDataSource->GetChildByIndex(index);
        UIRef<UIButton> button = MakeUIRef<UIButton>();
        button->AddCallback(this);
        button->SetStyle(mStyle->GetButtonStyle());
        button->SetTransient(true);
        std::u16string name;
        // "Name" is the record's own name, so an unnamed record reads empty.
        if (!item->GetProperty("Name", name) || name.empty()) {
            name = u"UNNAMED";
        }
        button->SetName(UIUtils::WideToNarrow(name));
        button->SetText(name);
        std::u16string dragType;
        if (item->GetProperty("DragType", dragType)) {
            button->SetDragable(true);
            (void)button->SetProperty("DragType", dragType);
        }
        bool flag = false;
        if (item->GetPropertyBoolean("ContextCapable", flag)) {
            button->SetContextCapable(flag);
        }
        if (item->GetPropertyBoolean("ContextToParent", flag)) {
            button->SetFlag(kContextToParent, flag);
        }
        // The active tab is the disabled button; SetActiveTab keeps the same rule when it
        // switches.
        if (index == mActiveTab) {
            button->SetEnabled(false);
        }
        (void)AddChild(button.Get());
        button->Link();
    }
    // Brings a stale index back into range after records went away: with 3 records and active tab
    // 5, tab 2 is chosen. With no records the index is left as it is.
    if (count > 0) {
        if (mActiveTab < 0) {
            SetActiveTab(0);
        } else if (mActiveTab >= count) {
            SetActiveTab(count - 1);
        }
    }
    LayoutTabs();
}

void UITabbedPane::LayoutTabs() {
    int32_t x = 0;
    for (UIBaseObject* child : TabButtons()) {
        auto* button = static_cast<UIButton*>(child);
        button->SetLocation(UIPoint(x, 0));
        button->SetHeight(GetHeight());
        int32_t w = 0;
        int32_t h = 0;
        // Half of the padding of 2 * h falls to each side in size: text of 40 by 12 gives a width
        // of 64, so the next tab starts 64 further on. Without a text size the tab is as wide as
        // it is high.
        button->SetWidth(button->GetTextSize(w, h) ? w + 2 * h : GetHeight());
        x += button->GetWidth();
    }
}

void UITabbedPane::SetActiveTab(int32_t index) {
    if (!mDataSource) {
        return;
    }
    // Too large an index means the last tab, and an empty source gives -1. A negative index passes
    // through and leaves no button disabled.
    const int32_t n = std::min(index, mDataSource->GetChildCount() - 1);
    // Choosing the active tab again neither refreshes the target page nor sends the callback.
    if (n == mActiveTab) {
        return;
    }
    mActiveTab = n;
    int32_t running = 0;
    for (UIBaseObject* child : TabButtons()) {
        static_cast<UIWidget*>(child)->SetEnabled(running++ != n);
    }
    if (mTargetPage) {
        const UIData* item = mDataSource->GetChildByIndex(n);
        std::string target;
        UIBaseObject* shown = nullptr;
        if (item != nullptr && item->GetPropertyNarrow("Target", target)) {
            shown = mTargetPage->GetObjectFromPathTyped(target, UITypeId::Widget);
        }
        UIObjectList children;
        mTargetPage->GetChildren(children);
        for (UIBaseObject* child : children) {
            if (child->IsA(UITypeId::Widget)) {
                auto* widget = static_cast<UIWidget*>(child);
                // Only direct children of the target page are switched. If the record has no
                // target, or its path leads to nothing or to a deeper widget, all of them are
                // hidden and disabled.
                widget->SetVisible(child == shown);
                widget->SetEnabled(child == shown);
            }
        }
    }
    SendCallback(kOnTabbedPaneChanged, this, nullptr);
}

void UITabbedPane::OnButtonPressed(UIWidget* button) {
    const UIObjectList buttons = TabButtons();
    int32_t index = -1;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] == button) {
            index = static_cast<int32_t>(i);
        }
    }
    // The position among the buttons serves as the record index, as RebuildTabs adds one button
    // per record in source order.
    SetActiveTab(index);
}

bool UITabbedPane::OnMessage(UIWidget* widget, const UIMessage& message) {
    // Only messages from direct children are dispatched, and one that arrives while another is
    // being handled is answered with true at once.
    if (mReentry || widget == this || widget == nullptr || widget->GetParent() != this) {
        return true;
    }
    mReentry = true;
    const bool answer = DispatchOnMessage(message, widget);
    mReentry = false;
    return answer;
}

void UITabbedPane::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    if (!mDataSource || server != static_cast<UINotificationServer*>(mDataSource.Get())) {
        return;
    }
    // New records get defaults so they show up as usable tabs: an empty Name is replaced as well
    // as a missing one, but an empty Target is kept.
    if (code == kUINotifyChildAdded && context != nullptr) {
        std::u16string text;
        if (!context->GetProperty("Name", text) || text.empty()) {
            (void)context->SetProperty("Name", u"Tab");
        }
        if (!context->GetProperty("Target", text)) {
            (void)context->SetProperty("Target", u"SomeWidget");
        }
    }
    if (code == kUINotifyChildAdded || code == kUINotifyChildRemoved ||
        code == kUINotifyChildChanged) {
        // Rebuilding and switching tabs can run callbacks that release the pane, so it is held
        // until both are done.
        const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
        RebuildTabs();
        // Needed when the last record goes: RebuildTabs leaves index 0 alone, and this call turns
        // it into -1, so that the next record added is selected as tab 0.
        SetActiveTab(mActiveTab);
    }
}
