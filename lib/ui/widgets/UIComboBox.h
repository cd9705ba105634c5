#pragma once
#include "ui/UIEventCallback.h"
#include "ui/UIPage.h"
#include "ui/UIPropertyTable.h"

class UIButton;
class UIButtonStyle;
class UIDataSource;
class UIList;
class UIListStyle;
class UIScrollbar;
class UIScrollbarStyle;
class UITextbox;
class UITextboxStyle;

// A one-line choice field: a text box showing the chosen record's text, a
// button at its right end, and a list of the records that opens below as a
// context pop-up.  Moving over the open list only highlights; a release on a
// row, Enter, or a click on the box above the list commits the choice.  An
// editable box also takes free text, which clears the index.
class UIComboBox : public UIWithProperties<UIComboBox, UIPage>, public UIEventCallback {
public:
    UIComboBox();
    ~UIComboBox() override;

    int32_t TypeId() const override { return UITypeId::ComboBox; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIComboBox>(); }
    static const UIPropertyTable<UIComboBox>& Properties();
    [[nodiscard]] bool AddChild(UIBaseObject* child) override;
    [[nodiscard]] bool InsertChildBefore(UIBaseObject* child, UIBaseObject* sibling) override;
    [[nodiscard]] bool InsertChildAfter(UIBaseObject* child, UIBaseObject* sibling) override;
    void Link() override;
    void Pack() override;

    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnGenericSelectionChanged(UIWidget* widget) override;

    void SetDataSource(UIDataSource* source);
    // Lowered to the last record; -1 without a source.
    void SetSelectedIndex(int32_t index);
    int32_t GetSelectedIndex() const { return mSelectedIndex; }
    void UpdateText();
    void OpenPopup();
    bool IsPopupOpen() const;
    UIButton* GetButton() const { return mButton.Get(); }
    UITextbox* GetTextbox() const { return mTextBox.Get(); }
    UIList* GetPopupList() const { return mPopupList.Get(); }
    UIPage* GetPopupPage() const { return mPopupPage.Get(); }
    UIScrollbar* GetPopupScrollbar() const { return mPopupScroll.Get(); }

private:
    // The records' count, or -1 without a source.
    int32_t ClampIndex(int32_t index) const;
    void ChangeIndex(int32_t index);
    void Commit();
    void SetButtonWidth(int32_t width);
    void MarkTransient(UIBaseObject* child);
    bool OnPopupMessage(const UIMessage& message);
    bool OnTextboxMessage(const UIMessage& message);

    UIRef<UIScrollbar> mPopupScroll;
    UIRef<UIButton> mButton;
    UIRef<UITextbox> mTextBox;
    UIRef<UIList> mPopupList;
    UIRef<UIPage> mPopupPage;
    UIRef<UIBaseObject> mButtonStyle;
    UIRef<UIBaseObject> mTextboxStyle;
    UIRef<UIBaseObject> mListStyle;
    UIRef<UIBaseObject> mScrollbarStyle;
    UIRef<UIDataSource> mSource;
    bool mEditable = false;
    bool mPressedOnText = false;
    int32_t mDropDownHeight = 64;
    int32_t mSelectedIndex = -1;
};
