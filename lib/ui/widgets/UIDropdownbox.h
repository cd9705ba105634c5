#pragma once
#include "ui/UINotification.h"
#include "ui/UIPropertyTable.h"
#include "ui/UIWidget.h"
#include "ui/templates/UITemplateCache.h"

class UIData;
class UIDataSource;
class UIDropdownboxStyle;
class UIListbox;
class UIPage;
class UIScrollbar;
class UITemplate;

// The closed selection box: one row showing the selected record between a
// start cap and a down arrow.  A press or Space opens a list box (and a
// scroll bar when the rows do not fit) below the box, appended to the
// container without becoming its children; a release on the list or the
// loss of focus takes the list's selection and closes it.
class UIDropdownbox : public UIWithProperties<UIDropdownbox, UIWidget>, public UINotification {
public:
    UIDropdownbox();
    ~UIDropdownbox() override;

    static constexpr int32_t kUITypeId = UITypeId::Dropdownbox;
    int32_t TypeId() const override { return kUITypeId; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIDropdownbox>(); }
    static const UIPropertyTable<UIDropdownbox>& Properties();
    // "SelectedItem.<name>" reaches the selected record's property.
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;
    void ClearCache() override;
    void SetFocused(bool focused) override;
    bool ProcessMessage(const UIMessage& message) override;
    void OnHostedMessage(UIWidget* widget, const UIMessage& message) override;
    UIBaseObject* GetStyle() const override;
    void Render(UICanvas& canvas) override;
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;

    void SetStyle(UIDropdownboxStyle* style);
    void SetDataSource(UIDataSource* source);
    UIDataSource* GetDataSource() const { return mDataSource.Get(); }
    void SetRowTemplate(UITemplate* rowTemplate);
    // Fires nothing: screens call it while they fill the box.
    void SetSelectedItemIndex(int32_t index);
    int32_t GetSelectedItemIndex() const { return mSelectedIndex; }
    // The index selected before the last selection change.
    int32_t GetPreviousItemIndex() const { return mPreviousIndex; }
    UIData* GetSelectedItem() const;
    void Open();
    void Close();
    bool IsOpen() const { return static_cast<bool>(mList); }
    UIListbox* GetList() const { return mList.Get(); }
    UIScrollbar* GetScrollbar() const { return mScrollbar.Get(); }
    UIPage* GetListPage() const { return mListPage.Get(); }

private:
    // The page that holds the open list: the parent page, else the root page.
    UIPage* FindContainer() const;
    // Takes the list's selection (0 for none) and fires when it changed.
    void TakeListSelection();
    void FireSelectIfChanged();
    void PlayNamedSound(std::string_view name) const;
    // Lets one of the open list's pieces go from the container it was
    // appended to.
    void Release(UIWidget* piece);

    UIRef<UIBaseObject> mStyle;
    UIRef<UIScrollbar> mScrollbar;
    UIRef<UIListbox> mList;
    UIRef<UIPage> mListPage;
    UIRef<UIDataSource> mDataSource;
    UIRef<UITemplate> mRowTemplate;
    UITemplateCache mRowCache;
    int32_t mSelectedIndex = 0;
    int32_t mPreviousIndex = 0;
    // The page the open list was appended to.  Not held: the page may go
    // first; while it lives it holds the list page too (see Release).
    UIPage* mContainer = nullptr;
};
