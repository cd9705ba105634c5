#pragma once
#include <memory>
#include <string>
#include <vector>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "knclient/ui/KorvaneUIScreens.h"
#include "ui/UIBaseObject.h"

class UIButton;
class UICheckbox;
class UIData;
class UIDataSource;
class UIListbox;
class UIPage;
class UIText;

// The in-game help window: a field-manual tab of paragraphs and a general
// help tab with an expandable list of topics.  The markup's help container
// holds groups of topic rows (nested containers are walked); the window
// keeps them all in its own full list and lists only the rows of expanded
// headings.  A topic row: "Name" (found by ShowTopic), "Text" (shown, or a
// command's name), "command", "IsHeading", "IsExpanded", "Internationalize"
// (its string-table key, then its text) and "gmonly".
class HelpPage : public HUDWindow {
public:
    explicit HelpPage(const ClientContext& context);
    ~HelpPage() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    // Selects the topic of that name (expanding what hides it), shows its
    // text and then the window; an unknown name selects the first row.
    void ShowTopic(const std::u16string& name);

    // A button released over the topic list opens or closes the selected
    // heading, as a double click does.
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnShow(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxPressed(UIWidget* checkbox) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;
    void OnPagePacked(UIWidget* page) override;

    UIListbox* GetTopicsList() const { return mTopicsList; }
    UIText* GetTopicText() const { return mTopicText; }
    UIDataSource* GetFullTopics() const { return mFull.Get(); }
    UIDataSource* GetVisibleTopics() const { return mVisible.Get(); }
    size_t GetParagraphCount() const { return mParagraphs.size(); }

private:
    const ClientContext& mContext;
    void AddTopicRows(UIBaseObject* container);
    // The listed rows again from the full data (reset: the full data is
    // copied anew first).
    void RebuildVisibleList(bool reset);
    int32_t FindVisibleRow(const std::u16string& name) const;
    void ShowRowText(UIData* row);
    void ToggleExpanded(UIData* row);
    void SelectVisibleRow(int32_t index);
    void ShowTab(bool fieldManual);
    void BuildFieldManual();
    void LayOutFieldManual();
    void ClearFieldManual();

    UIButton* mCancel = nullptr;
    UICheckbox* mFieldManualTab = nullptr;
    UIWidget* mFieldManual = nullptr;
    UIPage* mTextPage = nullptr;
    UIText* mTextTemplate = nullptr;
    UIDataSource* mFieldManualData = nullptr;
    UICheckbox* mGeneralHelpTab = nullptr;
    UIWidget* mGeneralHelp = nullptr;
    UIText* mTopicText = nullptr;
    UIListbox* mTopicsList = nullptr;
    UIBaseObject* mHelpContainer = nullptr;
    UIRef<UIDataSource> mFull;
    UIRef<UIDataSource> mVisible;
    std::vector<UIRef<UIText>> mParagraphs;
};

// The help window as the client UI module holds it: made on first use,
// attached to the "ui_help.inc" page, asked to show topics.
class HelpPageWindow : public KorvaneUIWindow {
public:
    explicit HelpPageWindow(const ClientContext& context)
        : mPage(std::make_unique<HelpPage>(context)) {}
    void Attach(UIPage* page) override;
    void SetVisible(bool on) override;
    bool IsVisible() const override;
    void ShowTopic(const std::string& topic, bool flag) override;
    HelpPage& GetPage() { return *mPage; }

private:
    std::unique_ptr<HelpPage> mPage;
};
