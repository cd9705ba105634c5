/*
 * Builds a column of buttons from the records of a data source and reports which one was pressed.
 * Linking, a new style, a new source or a child notification from the source leads to Rebuild,
 * which discards every child and starts over, then has Layout size the column. A press arrives in
 * OnButtonPressed, which stores the choice before telling the menu's own callbacks. Don't keep
 * button pointers across a rebuild.
 */
#include "ui/widgets/UIPopupMenu.h"

#include <algorithm>

#include "core/FileLocal.h"

#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/styles/UIButtonStyle.h"
#include "ui/styles/UIPopupMenuStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIReferenceProperty.h"

namespace {
namespace FILE_LOCAL {

constexpr std::u16string_view kUnnamed = u"UNNAMED";
constexpr int32_t kLargestSize = 16384;

}  // namespace FILE_LOCAL
}  // namespace

UIPopupMenu::UIPopupMenu() = default;

// With the style already gone, Rebuild only detaches and removes the children and creates no new
// buttons.
UIPopupMenu::~UIPopupMenu() {
    mStyle.Reset();
    Rebuild();
    if (mDataSource) {
        mDataSource->RemoveObserver(this);
        mDataSource.Reset();
    }
}

const UIPropertyTable<UIPopupMenu>& UIPopupMenu::Properties() {
    using C = UIPopupMenu;
    static const UIPropertyTable<C> table{
        UIProperty::ReferenceThrough<&C::mDataSource, &C::SetDataSource, UITypeId::DataSource>(
            "DataSource"),
        UIProperty::ReferenceThrough<&C::mStyle, &C::SetStyle, UITypeId::PopupMenuStyle>("Style"),
    };
    return table;
}

// The style is linked before Rebuild asks it for its button style.
void UIPopupMenu::Link() {
    UIPage::Link();
    if (mStyle) {
        mStyle->Link();
    }
    Rebuild();
}

UIBaseObject* UIPopupMenu::GetStyle() const {
    return mStyle.Get();
}

void UIPopupMenu::SetStyle(UIPopupMenuStyle* style) {
    mStyle.Reset(style);
    Rebuild();
}

void UIPopupMenu::SetDataSource(UIDataSource* source) {
    if (RebindObserved(mDataSource, source, this)) {
        Rebuild();
    }
}

// Needs both a data source and a button style; lacking either, it stops once the old children are
// removed.
void UIPopupMenu::Rebuild() {
    UIObjectList children;
    GetChildren(children);
    // Counted references keep each child valid while it is being removed, and the separate list
    // keeps the loop independent of the changing child list.
    std::vector<UIRef<UIBaseObject>> held(children.begin(), children.end());
    for (const UIRef<UIBaseObject>& child : held) {
        if (child->IsA(UITypeId::Button)) {
            // Detached first, so a button that someone else still holds no longer reports to this
            // menu.
            static_cast<UIWidget*>(child.Get())->RemoveCallback(this);
        }
        (void)RemoveChild(child.Get());
    }
    const auto* style = static_cast<const UIPopupMenuStyle*>(mStyle.Get());
    UIButtonStyle* buttonStyle = style != nullptr ? style->GetButtonStyle() : nullptr;
    if (!mDataSource || buttonStyle == nullptr) {
        return;
    }
    UIObjectList records;
    mDataSource->GetChildren(records);
    for (UIBaseObject* record : records) {
        UIRef<UIButton> button = MakeUIRef<UIButton>();
        button->SetMenuItemMode(true);
        button->AddCallback(this);
        button->SetStyle(buttonStyle);
        // The button carries its record's name, which OnButtonPressed later stores as the selected
        // name.
        button->SetName(record->GetName());
        std::u16string label;
        // Only a record whose Text can't be read gets the placeholder; a Text that reads as empty
        // stays empty.
        if (!record->GetProperty("Text", label)) {
            label = FILE_LOCAL::kUnnamed;
        }
        bool enabled = true;
        if (!record->GetPropertyBoolean("Enabled", enabled)) {
            // Set again in case the failed read altered the variable; records count as enabled
            // unless they say otherwise.
            enabled = true;
        }
        button->SetEnabled(enabled);
        button->SetText(label);
        button->SetTransient(true);
        (void)AddChild(button.Get());
    }
    Layout();
}

void UIPopupMenu::GetButtons(std::vector<UIButton*>& out) const {
    UIObjectList children;
    GetChildren(children);
    for (UIBaseObject* child : children) {
        if (child->IsA(UITypeId::Button)) {
            out.push_back(static_cast<UIButton*>(child));
        }
    }
}

// Gives all buttons one width, the widest need or the minimum width, and stacks them from the top.
// Three buttons with an item height of 20 sit at 0, 20 and 40 and make the menu 60 high.
void UIPopupMenu::Layout() {
    const auto* style = static_cast<const UIPopupMenuStyle*>(mStyle.Get());
    if (style == nullptr) {
        return;
    }
    int32_t width = mMinimumWidth;
    const int32_t height = style->GetItemHeight();
    std::vector<UIButton*> buttons;
    GetButtons(buttons);
    for (const UIButton* button : buttons) {
        int32_t textWidth = 0;
        int32_t textHeight = 0;
        if (button->GetTextSize(textWidth, textHeight)) {
            // Twice the text height is added as side room: text 80 wide and 12 high asks for 104.
            width = std::max(width, textWidth + 2 * textHeight);
        }
    }
    int32_t total = 0;
    for (UIButton* button : buttons) {
        button->SetLocation(UIPoint(0, total));
        button->SetSize(UIPoint(width, height));
        total += height;
    }
    // The size follows from the clamping: open both bounds, then pin them.
    using FILE_LOCAL::kLargestSize;
    SetMaximumSize(UIPoint(FILE_LOCAL::kLargestSize, FILE_LOCAL::kLargestSize));
    SetMinimumSize(UIPoint(0, 0));
    SetMaximumSize(UIPoint(width, total));
    SetMinimumSize(UIPoint(width, total));
    SetMaximumSize(UIPoint(width, total));
}

void UIPopupMenu::SetMinimumWidth(int32_t width) {
    mMinimumWidth = width;
    Layout();
}

// Counts the source's records, not the buttons. With three records and no button style this
// returns 3 while GetItemButton(0) is null.
int32_t UIPopupMenu::GetItemCount() const {
    return mDataSource ? mDataSource->GetChildCount() : 0;
}

UIButton* UIPopupMenu::GetItemButton(int32_t index) const {
    std::vector<UIButton*> buttons;
    GetButtons(buttons);
    if (index < 0 || index >= static_cast<int32_t>(buttons.size())) {
        return nullptr;
    }
    return buttons[static_cast<size_t>(index)];
}

void UIPopupMenu::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    mSelectedName = button->GetName();
    std::vector<UIButton*> buttons;
    GetButtons(buttons);
    const auto at = std::find(buttons.begin(), buttons.end(), button);
    // The index counts buttons only, in child order, and is -1 when the pressed widget is not
    // among them.
    mSelectedIndex = at != buttons.end() ? static_cast<int32_t>(at - buttons.begin()) : -1;
    // Sent last, so a listener reads the new name and index.
    SendCallback(kOnPopupMenuSelect, this, nullptr);
}

void UIPopupMenu::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    (void)context;
    if (!mDataSource || server != static_cast<UINotificationServer*>(mDataSource.Get())) {
        return;
    }
    if (code == kUINotifyChildAdded || code == kUINotifyChildRemoved ||
        code == kUINotifyChildChanged) {
        // The extra reference keeps the menu alive until Rebuild returns, even if another owner
        // lets go of it meanwhile.
        const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
        Rebuild();
    }
}
