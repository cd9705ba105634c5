#include "ui/widgets/UIComboBox.h"

#include <algorithm>

#include "core/FileLocal.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/styles/UIButtonStyle.h"
#include "ui/styles/UIListStyle.h"
#include "ui/styles/UIScrollbarStyle.h"
#include "ui/styles/UITextboxStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kInitialHeight = 16;
constexpr int32_t kInitialWidth = 64;
constexpr int32_t kInitialButtonWidth = 16;

// A style the box keeps and hands to the part that draws with it (the
// pop-up's list and bar once they exist).
template <auto Slot, auto Part, class Style>
void HandStyle(UIComboBox& box, UIBaseObject* found) {
    (box.*Slot).Reset(found);
    if (box.*Part) {
        (box.*Part)->SetStyle(static_cast<Style*>(found));
    }
}

}  // namespace FILE_LOCAL
}  // namespace

UIComboBox::UIComboBox() {
    mButton = MakeUIRef<UIButton>();
    mTextBox = MakeUIRef<UITextbox>();
    mButton->SetName("ComboButton");
    mTextBox->SetName("ComboTextbox");
    mButton->SetTransient(true);
    mTextBox->SetTransient(true);
    SetSize(UIPoint(FILE_LOCAL::kInitialWidth, FILE_LOCAL::kInitialHeight));
    mButton->SetHeight(FILE_LOCAL::kInitialHeight);
    mTextBox->SetHeight(FILE_LOCAL::kInitialHeight);
    (void)AddChild(mButton.Get());
    (void)AddChild(mTextBox.Get());
    SetButtonWidth(FILE_LOCAL::kInitialButtonWidth);
    (void)mButton->SetProperty("PackSize", u"f,a");
    (void)mButton->SetProperty("PackLocation", u"fff");
    (void)mTextBox->SetProperty("PackSize", u"a,a");
    mButton->AddCallback(this);
    AddCallback(this);
    mTextBox->AddCallback(this);
}

UIComboBox::~UIComboBox() {
    mButton->RemoveCallback(this);
    RemoveCallback(this);
    mTextBox->RemoveCallback(this);
    if (mPopupPage) {
        mPopupPage->RemoveCallback(this);
        if (mPopupPage->IsVisible()) {
            mPopupPage->SetVisible(false);
        }
    }
    if (mPopupList) {
        mPopupList->RemoveCallback(this);
    }
}

const UIPropertyTable<UIComboBox>& UIComboBox::Properties() {
    using C = UIComboBox;
    using FILE_LOCAL::HandStyle;
    static const UIPropertyTable<C> table{
        UIProperty::ReferenceThrough<&C::mButtonStyle,
                                     &HandStyle<&C::mButtonStyle, &C::mButton, UIButtonStyle>,
                                     UITypeId::ButtonStyle>("ButtonStyle"),
        {"ButtonWidth",
         [](C& box, std::string_view, const std::u16string& value) {
             int32_t width = 0;
             if (!UIUtils::ParseLong(value, width)) {
                 return false;
             }
             box.SetButtonWidth(width);
             return true;
         },
         [](const C& box, std::u16string& out) {
             return UIUtils::FormatLong(box.mButton->GetWidth(), out);
         }},
        {"Editable",
         [](C& box, std::string_view, const std::u16string& value) {
             if (!UIUtils::ParseBoolean(value, box.mEditable)) {
                 return false;
             }
             return box.mTextBox->SetProperty("Editable", value);
         },
         [](const C& box, std::u16string& out) {
             return UIUtils::FormatBoolean(box.mEditable, out);
         }},
        UIProperty::ReferenceThrough<&C::mListStyle,
                                     &HandStyle<&C::mListStyle, &C::mPopupList, UIListStyle>,
                                     UITypeId::ListStyle>("ListStyle"),
        UIProperty::ReferenceThrough<
            &C::mScrollbarStyle,
            &HandStyle<&C::mScrollbarStyle, &C::mPopupScroll, UIScrollbarStyle>,
            UITypeId::ScrollbarStyle>("ScrollbarStyle"),
        UIProperty::ReferenceThrough<&C::mTextboxStyle,
                                     &HandStyle<&C::mTextboxStyle, &C::mTextBox, UITextboxStyle>,
                                     UITypeId::TextboxStyle>("TextboxStyle"),
        UIProperty::ReferenceThrough<&C::mSource, &C::SetDataSource, UITypeId::DataSource>(
            "DataSource"),
        UIProperty::Long<&C::mDropDownHeight>("DropDownHeight"),
        UIProperty::Accessor<&C::GetSelectedIndex, &C::SetSelectedIndex, &UIUtils::ParseLong,
                             &UIUtils::FormatLong>("SelectedIndex"),
        // Free text, taken only by an editable box: it clears the index.
        {"SelectedText",
         [](C& box, std::string_view, const std::u16string& value) {
             if (!box.mEditable) {
                 return false;
             }
             box.ChangeIndex(-1);
             box.UpdateText();
             box.mTextBox->SetText(value);
             return true;
         },
         [](const C& box, std::u16string& out) {
             out = box.mTextBox->GetLocalText();
             return true;
         }},
    };
    return table;
}

void UIComboBox::MarkTransient(UIBaseObject* child) {
    if (child != nullptr && child->IsA(UITypeId::Widget)) {
        static_cast<UIWidget*>(child)->SetTransient(true);
    }
}

bool UIComboBox::AddChild(UIBaseObject* child) {
    MarkTransient(child);
    return UIPage::AddChild(child);
}

bool UIComboBox::InsertChildBefore(UIBaseObject* child, UIBaseObject* sibling) {
    MarkTransient(child);
    return UIPage::InsertChildBefore(child, sibling);
}

bool UIComboBox::InsertChildAfter(UIBaseObject* child, UIBaseObject* sibling) {
    MarkTransient(child);
    return UIPage::InsertChildAfter(child, sibling);
}

void UIComboBox::Link() {
    UIPage::Link();
    for (const UIRef<UIBaseObject>* style :
         {&mButtonStyle, &mTextboxStyle, &mListStyle, &mScrollbarStyle}) {
        if (*style) {
            (*style)->Link();
        }
    }
    if (mPopupList) {
        mPopupList->SetStyle(static_cast<UIListStyle*>(mListStyle.Get()));
    }
    if (mPopupScroll) {
        mPopupScroll->SetStyle(static_cast<UIScrollbarStyle*>(mScrollbarStyle.Get()));
    }
}

void UIComboBox::Pack() {
    UIPage::Pack();
    PackChild(mTextBox.Get());
    PackChild(mButton.Get());
}

void UIComboBox::SetButtonWidth(int32_t width) {
    mButton->SetSize(UIPoint(width, GetHeight()));
    mButton->SetLocation(UIPoint(GetWidth() - mButton->GetWidth(), 0));
    mTextBox->SetSize(UIPoint(GetWidth() - mButton->GetWidth(), GetHeight()));
    mTextBox->SetLocation(UIPoint(0, 0));
}

int32_t UIComboBox::ClampIndex(int32_t index) const {
    return mSource ? std::min(index, mSource->GetChildCount() - 1) : -1;
}

void UIComboBox::ChangeIndex(int32_t index) {
    if (index != mSelectedIndex) {
        mSelectedIndex = index;
        SendCallback(kOnGenericSelectionChanged, this, nullptr);
    }
}

void UIComboBox::SetSelectedIndex(int32_t index) {
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    ChangeIndex(ClampIndex(index));
    UpdateText();
}

void UIComboBox::SetDataSource(UIDataSource* source) {
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    mSource.Reset(source);
    if (mPopupPage && mPopupPage->IsVisible()) {
        mPopupPage->SetVisible(false);
    }
    ChangeIndex(ClampIndex(mSelectedIndex));
    UpdateText();
}

void UIComboBox::UpdateText() {
    const UIData* record =
        mSource && mSelectedIndex >= 0 ? mSource->GetChildByIndex(mSelectedIndex) : nullptr;
    std::u16string text;
    if (record != nullptr && !record->GetProperty("LocalText", text) &&
        !record->GetProperty("Text", text)) {
        text.clear();
    }
    mTextBox->SetText(text);
}

bool UIComboBox::IsPopupOpen() const {
    return mPopupPage && mPopupPage->IsVisible() && mPopupPage->GetParent() != nullptr;
}

void UIComboBox::OpenPopup() {
    mTextBox->ClearSelection();
    if (!mPopupPage) {
        mPopupPage = MakeUIRef<UIPage>();
        mPopupPage->SetName("TransientComboPopup");
        mPopupPage->AddCallback(this);
        mPopupPage->SetTransient(true);
        mPopupList = MakeUIRef<UIList>();
        mPopupList->SetMultiSelection(false);
        mPopupList->SetName("TransientComboList");
        mPopupList->AddCallback(this);
        mPopupList->SetTransient(true);
        (void)mPopupPage->AddChild(mPopupList.Get());
        mPopupScroll = MakeUIRef<UIScrollbar>();
        mPopupScroll->SetName("TransientComboScroll");
        mPopupScroll->SetTransient(true);
        (void)mPopupPage->AddChild(mPopupScroll.Get());
    }
    const float opacity = static_cast<float>(GetBackgroundColor().a) / 255.0f;
    UIList& list = *mPopupList;
    list.SetTrackHover(true);
    list.SetReleasedInside(false);
    list.SetSize(UIPoint(0, 0));
    list.SetDataSource(mSource.Get());
    list.SetBackgroundOpacity(opacity);
    list.SetStyle(static_cast<UIListStyle*>(mListStyle.Get()));
    const int32_t extent = list.GetScrollExtent().y;
    const int32_t listHeight = std::min(mDropDownHeight, extent);
    list.SetSize(UIPoint(GetWidth() - mButton->GetWidth(), listHeight));
    list.SetLocation(UIPoint(0, GetHeight()));
    list.SetSelectedRow(std::max(mSelectedIndex, 0));

    mPopupPage->SetSize(UIPoint(GetWidth(), listHeight + GetHeight()));
    if (mDropDownHeight >= extent) {
        mPopupScroll->SetVisible(false);
    } else {
        mPopupScroll->SetStyle(static_cast<UIScrollbarStyle*>(mScrollbarStyle.Get()));
        mPopupScroll->SetSize(UIPoint(mButton->GetWidth(), listHeight));
        mPopupScroll->SetVisible(true);
        mPopupScroll->SetOpacity(opacity);
        mPopupScroll->SetLocation(UIPoint(list.GetWidth(), GetHeight()));
        (void)mPopupScroll->SetControl(&list);
    }
    // Green but fully transparent: the page only catches the mouse over the
    // box and the list.
    mPopupPage->SetBackgroundColor(UIColor(0, 255, 0, 255));
    mPopupPage->SetBackgroundOpacity(0.0f);
    mPopupPage->SetLocation(GetWorldLocation());
    UIManager::GetInstance()->PushContextWidget(mPopupPage.Get(), 0, false);
}

void UIComboBox::Commit() {
    const int32_t row = mPopupList ? mPopupList->GetSelectedRow() : -1;
    ChangeIndex(ClampIndex(row));
    UpdateText();
}

bool UIComboBox::OnPopupMessage(const UIMessage& message) {
    if ((message.kind == UIMessage::KeyDown || message.kind == UIMessage::KeyDownRepeat) &&
        message.key == UIKey::Enter) {
        Commit();
        return true;
    }
    if (message.location.y >= mPopupList->GetLocation().y) {
        return true;
    }
    if (message.kind == UIMessage::MouseWheel) {
        return !mPopupList->ProcessMessage(message);
    }
    if (message.kind == UIMessage::LeftButtonDown) {
        Commit();
    }
    return true;
}

bool UIComboBox::OnTextboxMessage(const UIMessage& message) {
    switch (message.kind) {
        case UIMessage::LeftButtonDown:
            mPressedOnText = true;
            return false;
        case UIMessage::LeftButtonUp:
            if (!mPressedOnText) {
                return true;
            }
            mPressedOnText = false;
            if (!mEditable) {
                OpenPopup();
            }
            return false;
        case UIMessage::LeftDoubleClick:
            OpenPopup();
            return false;
        case UIMessage::KeyDown:
        case UIMessage::KeyDownRepeat:
            if (message.key == UIKey::Enter) {
                if (!mEditable) {
                    return true;
                }
                ChangeIndex(-1);
                return false;
            }
            if (message.key == UIKey::Down && !IsPopupOpen()) {
                OpenPopup();
                return false;
            }
            return true;
        default:
            return true;
    }
}

bool UIComboBox::OnMessage(UIWidget* widget, const UIMessage& message) {
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    if (widget == this) {
        if (message.kind != UIMessage::MouseWheel) {
            return true;
        }
        mPressedOnText = false;
        OpenPopup();
        return false;
    }
    if (mPopupPage && widget == mPopupPage.Get()) {
        return !(mPopupList && mPopupPage->IsVisible()) || OnPopupMessage(message);
    }
    if (widget == mTextBox.Get()) {
        return OnTextboxMessage(message);
    }
    return true;
}

void UIComboBox::OnButtonPressed(UIWidget* button) {
    if (button == mButton.Get()) {
        const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
        OpenPopup();
    }
}

void UIComboBox::OnGenericSelectionChanged(UIWidget* widget) {
    if (mPopupList && widget == mPopupList.Get() && mPopupList->GetReleasedInside()) {
        const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
        Commit();
    }
}
