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
#include "ui/widgets/UIReferenceProperty.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

constexpr std::string_view kButtonStyle = "ButtonStyle";
constexpr std::string_view kButtonWidth = "ButtonWidth";
constexpr std::string_view kEditable = "Editable";
constexpr std::string_view kListStyle = "ListStyle";
constexpr std::string_view kScrollbarStyle = "ScrollbarStyle";
constexpr std::string_view kTextboxStyle = "TextboxStyle";
constexpr std::string_view kDataSource = "DataSource";
constexpr std::string_view kDropDownHeight = "DropDownHeight";
constexpr std::string_view kSelectedIndex = "SelectedIndex";
constexpr std::string_view kSelectedText = "SelectedText";
constexpr int32_t kInitialHeight = 16;
constexpr int32_t kInitialWidth = 64;
constexpr int32_t kInitialButtonWidth = 16;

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

void UIComboBox::GetPropertyNames(UIPropertyNameSet& names) const {
    for (std::string_view name :
         {FILE_LOCAL::kButtonStyle, FILE_LOCAL::kButtonWidth, FILE_LOCAL::kEditable,
          FILE_LOCAL::kListStyle, FILE_LOCAL::kScrollbarStyle, FILE_LOCAL::kTextboxStyle,
          FILE_LOCAL::kDataSource, FILE_LOCAL::kDropDownHeight, FILE_LOCAL::kSelectedIndex,
          FILE_LOCAL::kSelectedText}) {
        names.emplace(name);
    }
    UIPage::GetPropertyNames(names);
}

bool UIComboBox::SetProperty(std::string_view name, const std::u16string& value) {
    const struct {
        std::string_view name;
        int32_t typeId;
        UIRef<UIBaseObject>* slot;
    } styles[] = {
        {FILE_LOCAL::kButtonStyle, UITypeId::ButtonStyle, &mButtonStyle},
        {FILE_LOCAL::kTextboxStyle, UITypeId::TextboxStyle, &mTextboxStyle},
        {FILE_LOCAL::kListStyle, UITypeId::ListStyle, &mListStyle},
        {FILE_LOCAL::kScrollbarStyle, UITypeId::ScrollbarStyle, &mScrollbarStyle},
    };
    for (const auto& style : styles) {
        if (!UIUtils::EqualsNoCase(name, style.name)) {
            continue;
        }
        return ApplyReference(*this, name, value, style.typeId,
                              [this, &style](UIBaseObject* found) {
                                  style.slot->Reset(found);
                                  if (style.slot == &mButtonStyle) {
                                      mButton->SetStyle(static_cast<UIButtonStyle*>(found));
                                  } else if (style.slot == &mTextboxStyle) {
                                      mTextBox->SetStyle(static_cast<UITextboxStyle*>(found));
                                  } else if (style.slot == &mListStyle && mPopupList) {
                                      mPopupList->SetStyle(static_cast<UIListStyle*>(found));
                                  } else if (style.slot == &mScrollbarStyle && mPopupScroll) {
                                      mPopupScroll->SetStyle(static_cast<UIScrollbarStyle*>(found));
                                  }
                              }) ||
               UIPage::SetProperty(name, value);
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kDataSource)) {
        return ApplyReference(*this, name, value, UITypeId::DataSource,
                              &UIComboBox::SetDataSource) ||
               UIPage::SetProperty(name, value);
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kButtonWidth)) {
        int32_t width = 0;
        if (!UIUtils::ParseLong(value, width)) {
            return false;
        }
        SetButtonWidth(width);
        return true;
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kEditable)) {
        if (!UIUtils::ParseBoolean(value, mEditable)) {
            return false;
        }
        return mTextBox->SetProperty("Editable", value);
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kDropDownHeight)) {
        return UIUtils::ParseLong(value, mDropDownHeight);
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kSelectedIndex)) {
        int32_t index = 0;
        if (!UIUtils::ParseLong(value, index)) {
            return false;
        }
        SetSelectedIndex(index);
        return true;
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kSelectedText)) {
        if (!mEditable) {
            return false;
        }
        ChangeIndex(-1);
        UpdateText();
        mTextBox->SetText(value);
        return true;
    }
    return UIPage::SetProperty(name, value);
}

bool UIComboBox::GetProperty(std::string_view name, std::u16string& out) const {
    const std::pair<std::string_view, const UIBaseObject*> references[] = {
        {FILE_LOCAL::kButtonStyle, mButtonStyle.Get()},
        {FILE_LOCAL::kTextboxStyle, mTextboxStyle.Get()},
        {FILE_LOCAL::kListStyle, mListStyle.Get()},
        {FILE_LOCAL::kScrollbarStyle, mScrollbarStyle.Get()},
        {FILE_LOCAL::kDataSource, mSource.Get()},
    };
    for (const auto& [key, target] : references) {
        if (UIUtils::EqualsNoCase(name, key) && GetReferencePath(*this, target, out)) {
            return true;
        }
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kButtonWidth)) {
        return UIUtils::FormatLong(mButton->GetWidth(), out);
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kEditable)) {
        return UIUtils::FormatBoolean(mEditable, out);
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kDropDownHeight)) {
        return UIUtils::FormatLong(mDropDownHeight, out);
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kSelectedIndex)) {
        return UIUtils::FormatLong(mSelectedIndex, out);
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kSelectedText)) {
        out = mTextBox->GetLocalText();
        return true;
    }
    return UIPage::GetProperty(name, out);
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
