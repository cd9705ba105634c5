/*
 * Builds and drives a two-tab help window. AttachWidget finds the parts in the markup, copies a
 * text template into field-manual paragraphs and gathers the topic rows into mFull.
 * RebuildVisibleList then filters mFull by the open or closed state of its headings into mVisible,
 * which is what the listbox shows. A click or ShowTopic changes "IsExpanded" in mFull and
 * rebuilds, so mFull holds the lasting state and mVisible is disposable. The two lists hold
 * separate copies, so a row is found in the other one by its "Name".
 */
#include "knclient/hud/windows/HelpPage.h"

#include <string>

#include "core/text/TextConversion.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/session/KorvaneGlobals.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// A paragraph is laid out this tall, then shrunk to its text.
constexpr int32_t kParagraphLayoutHeight = 16535;

// T must fit the type id passed in: the cast itself checks nothing.
template <class T>
T* FindHelpWidget(UIWidget* in, const char* path, int32_t type) {
    return static_cast<T*>(in->GetObjectFromPathTyped(path, type));
}

// A null row and a missing property both read as empty text; where the difference matters,
// HasRowProperty tells whether the property is there.
std::u16string RowText(const UIData* row, const char* property) {
    std::u16string value;
    return row != nullptr && row->GetProperty(property, value) ? value : std::u16string();
}

// Three spellings count as true, so "TRUE" or "yes" reads as false, as does a missing property.
bool RowFlag(const UIData* row, const char* property) {
    std::u16string value;
    if (row == nullptr || !row->GetProperty(property, value)) {
        return false;
    }
    return value == u"true" || value == u"True" || value == u"1";
}

// Separates "absent" from "false": a row with "IsExpanded" set to "False" is a closed heading,
// while a row without the property is one that cannot be opened or closed.
bool HasRowProperty(const UIData* row, const char* property) {
    std::u16string value;
    return row != nullptr && row->GetProperty(property, value);
}

// The row must not be null. The copy is independent, so a property set on it leaves the original
// as it was.
UIRef<UIData> CopyRow(const UIData* row) {
    UIRef<UIBaseObject> copy = row->DuplicateObject();
    return UIRef<UIData>(static_cast<UIData*>(copy.Get()));
}

// A string-table key's text (the text itself when it names no key).
std::u16string KeyText(StringTable& strings, const std::u16string& key) {
    // Text that does not begin with '@', or cannot be narrowed, is taken as literal text and
    // returned without a lookup.
    std::string narrow;
    if (key.empty() || key[0] != u'@' || !ToNarrowString(key, narrow)) {
        return key;
    }
    const char16_t* text = strings.FindString(narrow);
    return text != nullptr ? std::u16string(text) : key;
}

}  // namespace FILE_LOCAL
}  // namespace

HelpPage::HelpPage(const ClientContext& context) : mContext(context) {}

// Detaches if that has not been done yet; DetachWidget returns at once when no widget is bound.
HelpPage::~HelpPage() {
    HelpPage::DetachWidget();
}

// The base must accept the widget first, because DetachWidget undoes its work only while
// GetWidget() is set. Parts the markup lacks stay null, which is why the other methods test the
// pointers before they use them.
bool HelpPage::AttachWidget(UIWidget* widget) {
    if (widget == nullptr || !HUDWindow::AttachWidget(widget)) {
        return false;
    }
    using FILE_LOCAL::FindHelpWidget;
    mCancel = FindHelpWidget<UIButton>(widget, "CancelButton", UITypeId::Button);
    mFieldManualTab = FindHelpWidget<UICheckbox>(widget, "FieldManualTab", UITypeId::Checkbox);
    mFieldManual = FindHelpWidget<UIWidget>(widget, "FieldManual", UITypeId::Page);
    mTextPage = FindHelpWidget<UIPage>(widget, "FieldManual.TextPage", UITypeId::Page);
    mTextTemplate = FindHelpWidget<UIText>(widget, "FieldManual.TextTemplate", UITypeId::Text);
    mFieldManualData =
        FindHelpWidget<UIDataSource>(widget, "FieldManual.Data", UITypeId::DataSource);
    mGeneralHelpTab = FindHelpWidget<UICheckbox>(widget, "GeneralHelpTab", UITypeId::Checkbox);
    mGeneralHelp = FindHelpWidget<UIWidget>(widget, "GeneralHelp", UITypeId::Page);
    mTopicText = FindHelpWidget<UIText>(widget, "GeneralHelp.TopicText", UITypeId::Text);
    mTopicsList = FindHelpWidget<UIListbox>(widget, "GeneralHelp.TopicsList", UITypeId::Listbox);
    mHelpContainer =
        widget->GetObjectFromPathTyped("GeneralHelp.HelpContainer", UITypeId::DataSourceContainer);
    // The template is only a pattern for copies, so it is hidden; BuildFieldManual turns each copy
    // visible again.
    if (mTextTemplate != nullptr) {
        mTextTemplate->SetVisible(false);
    }
    BuildFieldManual();
    // Has to exist before AddTopicRows runs, as that inserts into mFull without a test. With no
    // help container it stays an empty list.
    mFull = MakeUIRef<UIDataSource>();
    if (mHelpContainer != nullptr) {
        AddTopicRows(mHelpContainer);
    }
    RebuildVisibleList(true);
    widget->SetVisible(false);
    SetWidgetsListening({mCancel, mFieldManualTab, mGeneralHelpTab, mTopicsList}, this, true);
    SetFlag(kNeedsMouse, true);
    (void)LoadLayout();
    return true;
}

void HelpPage::DetachWidget() {
    if (GetWidget() == nullptr) {
        return;
    }
    SetWidgetsListening({mCancel, mFieldManualTab, mGeneralHelpTab, mTopicsList}, this, false);
    // Must come before mTextPage is cleared below, since the paragraphs are removed from that
    // page.
    ClearFieldManual();
    // The list lets go of its source before the reference in mVisible is dropped.
    if (mTopicsList != nullptr) {
        mTopicsList->SetDataSource(nullptr);
    }
    mFull.Reset(nullptr);
    mVisible.Reset(nullptr);
    mCancel = nullptr;
    mFieldManualTab = mGeneralHelpTab = nullptr;
    mFieldManual = mGeneralHelp = nullptr;
    mTextPage = nullptr;
    mTextTemplate = nullptr;
    mFieldManualData = nullptr;
    mTopicText = nullptr;
    mTopicsList = nullptr;
    mHelpContainer = nullptr;
    HUDWindow::DetachWidget();
}

// Takes each group in two passes: the first turns string-table keys into text, the second copies
// the rows into mFull. Nested containers are entered where they stand, so the groups follow one
// another in markup order and sorting stays within a group.
void HelpPage::AddTopicRows(UIBaseObject* container) {
    UIObjectList children;
    container->GetChildren(children);
    const bool gmClient = gKorvaneGlobals.GetGMClient();
    for (UIBaseObject* child : children) {
        if (child == nullptr) {
            continue;
        }
        if (child->TypeId() == UITypeId::DataSourceContainer) {
            AddTopicRows(child);
            continue;
        }
        if (child->TypeId() != UITypeId::DataSource) {
            continue;
        }
        auto* group = static_cast<UIDataSource*>(child);
        for (int32_t i = 0; i < group->GetChildCount(); ++i) {
            UIData* row = group->GetChildByIndex(i);
            std::string key;
            if (row == nullptr || !row->GetPropertyNarrow("Internationalize", key) || key.empty()) {
                continue;
            }
            // Kept because the next step overwrites the key with its text, while "Text" is still
            // to be derived from the key.
            const std::u16string wideKey = ToWideString(key);
            (void)row->SetProperty("Internationalize", mContext.strings.Lookup(key.c_str()));
            // With the key "@Map", a command row gets the "Text" "@Map", from which ShowRowText
            // forms its two help keys; another row without a "Text" gets "@MapText". A "Text"
            // given in the markup is kept for rows that are not commands.
            if (FILE_LOCAL::RowFlag(row, "command")) {
                (void)row->SetProperty("Text", wideKey);
            } else if (!FILE_LOCAL::HasRowProperty(row, "Text")) {
                // A second key, read when the topic is shown.
                (void)row->SetProperty("Text", wideKey + u"Text");
            }
        }
        // Set after the keys have been replaced, so that rows are ordered by the words the player
        // reads and not by key.
        group->SetSortKey(UIDataSource::kSortAscending, UIDataSource::kSortText,
                          "Internationalize");
        for (int32_t i = 0; i < group->GetChildCount(); ++i) {
            const UIData* row = group->GetChildByIndex(i);
            // Rows for game masters are left out of mFull itself, so on other clients neither the
            // list nor ShowTopic can reach them.
            if (row == nullptr || (FILE_LOCAL::RowFlag(row, "gmonly") && !gmClient)) {
                continue;
            }
            UIRef<UIData> copy = FILE_LOCAL::CopyRow(row);
            (void)mFull->InsertChildAt(copy.Get(), mFull->GetChildCount());
        }
    }
}

// One pass carries two flags down the rows. Take a closed heading H1 with topic a, then an open
// heading H2 with topic b and a closed sub-heading S with topic c: the list becomes H1, H2, b, S.
// Row indexes and row pointers from the former visible list no longer hold afterwards, so callers
// look their row up again by name.
void HelpPage::RebuildVisibleList(bool reset) {
    if (reset && mFull) {
        UIRef<UIDataSource> fresh = MakeUIRef<UIDataSource>();
        for (int32_t i = 0; i < mFull->GetChildCount(); ++i) {
            UIRef<UIData> copy = FILE_LOCAL::CopyRow(mFull->GetChildByIndex(i));
            (void)fresh->InsertChildAt(copy.Get(), fresh->GetChildCount());
        }
        mFull = fresh;
    }
    UIRef<UIDataSource> visible = MakeUIRef<UIDataSource>();
    bool headingCollapsed = false;
    bool subheadingCollapsed = false;
    for (int32_t i = 0; mFull && i < mFull->GetChildCount(); ++i) {
        const UIData* row = mFull->GetChildByIndex(i);
        const bool heading = FILE_LOCAL::RowFlag(row, "IsHeading");
        const bool expandable = FILE_LOCAL::HasRowProperty(row, "IsExpanded");
        const bool expanded = FILE_LOCAL::RowFlag(row, "IsExpanded");
        bool listed = false;
        if (heading) {
            listed = true;
            // A heading without "IsExpanded" cannot be closed, so the topics under it stay listed.
            headingCollapsed = expandable && !expanded;
            // A new heading ends the reach of the sub-heading before it.
            subheadingCollapsed = false;
        } else if (expandable) {
            listed = !headingCollapsed;
            // Stays in force over plain rows until the next expandable row or heading, so a closed
            // sub-heading hides everything up to there.
            subheadingCollapsed = !expanded;
        } else {
            listed = !headingCollapsed && !subheadingCollapsed;
        }
        if (listed) {
            UIRef<UIData> copy = FILE_LOCAL::CopyRow(row);
            (void)visible->InsertChildAt(copy.Get(), visible->GetChildCount());
        }
    }
    mVisible = visible;
    if (mTopicsList != nullptr) {
        mTopicsList->SetDataSource(mVisible.Get());
    }
}

// Gives the first match, or -1 when the name is unknown or its row is hidden under something
// closed.
int32_t HelpPage::FindVisibleRow(const std::u16string& name) const {
    for (int32_t i = 0; mVisible && i < mVisible->GetChildCount(); ++i) {
        if (FILE_LOCAL::RowText(mVisible->GetChildByIndex(i), "Name") == name) {
            return i;
        }
    }
    return -1;
}

void HelpPage::ShowRowText(UIData* row) {
    if (mTopicText == nullptr || row == nullptr) {
        return;
    }
    const std::u16string text = FILE_LOCAL::RowText(row, "Text");
    if (FILE_LOCAL::RowFlag(row, "command")) {
        std::string command;
        (void)ToNarrowString(text, command);
        StringTable& strings = mContext.strings;
        // For the command "who" the keys are "who_usage" and "who_help". A text that is not found
        // counts as empty, and the blank line between the two remains.
        const char16_t* usage = strings.FindString(command + "_usage");
        const char16_t* help = strings.FindString(command + "_help");
        mTopicText->SetLocalText(std::u16string(usage != nullptr ? usage : u"") + u"\n\n" +
                                 (help != nullptr ? help : u""));
        return;
    }
    mTopicText->SetLocalText(FILE_LOCAL::KeyText(mContext.strings, text));
}

// The row passed in is a copy from mVisible, so the change is made to the row of the same name in
// mFull; a change to the copy would be lost in the rebuild. Rows without "IsExpanded" are ignored,
// which lets the mouse handlers call this for plain topics too.
void HelpPage::ToggleExpanded(UIData* row) {
    if (row == nullptr || !FILE_LOCAL::HasRowProperty(row, "IsExpanded") || !mFull) {
        return;
    }
    // Read before the rebuild, which replaces the list that the row belongs to.
    const std::u16string name = FILE_LOCAL::RowText(row, "Name");
    for (int32_t i = 0; i < mFull->GetChildCount(); ++i) {
        UIData* full = mFull->GetChildByIndex(i);
        if (FILE_LOCAL::RowText(full, "Name") == name) {
            (void)full->SetProperty("IsExpanded",
                                    FILE_LOCAL::RowFlag(full, "IsExpanded") ? u"False" : u"True");
            break;
        }
    }
    RebuildVisibleList(false);
    // The toggled row is still listed, since its state affects only the rows below it, but its
    // index is taken from the new list.
    SelectVisibleRow(FindVisibleRow(name));
}

// An index of -1 is passed on as the selection, while the scroll position falls back to the top
// row.
void HelpPage::SelectVisibleRow(int32_t index) {
    if (mTopicsList == nullptr) {
        return;
    }
    mTopicsList->SetSelectedItemIndex(index);
    mTopicsList->ScrollToRow(index < 0 ? 0 : index);
}

// Looks among the listed rows first, and searches mFull only when the topic is hidden. Whatever
// the outcome of the search, the window ends up shown.
void HelpPage::ShowTopic(const std::u16string& name) {
    int32_t index = FindVisibleRow(name);
    if (index < 0 && mFull) {
        // Open the heading and the collapsed sub-heading above the topic.
        UIData* heading = nullptr;
        UIData* subheading = nullptr;
        for (int32_t i = 0; i < mFull->GetChildCount(); ++i) {
            UIData* row = mFull->GetChildByIndex(i);
            if (FILE_LOCAL::RowFlag(row, "IsHeading")) {
                heading = row;
                subheading = nullptr;
            } else if (FILE_LOCAL::HasRowProperty(row, "IsExpanded") &&
                       !FILE_LOCAL::RowFlag(row, "IsExpanded")) {
                subheading = row;
            }
            // Compared after the row has been noted as heading or sub-heading, so a hidden closed
            // sub-heading that is itself the topic is opened along with the heading above it.
            if (FILE_LOCAL::RowText(row, "Name") == name) {
                for (UIData* above : {heading, subheading}) {
                    if (above != nullptr) {
                        (void)above->SetProperty("IsExpanded", u"True");
                    }
                }
                // Passing false matters here: a reset would replace mFull while this loop still
                // walks it and holds pointers to its rows.
                RebuildVisibleList(false);
                index = FindVisibleRow(name);
                break;
            }
        }
    }
    if (index >= 0) {
        UIData* row = mVisible->GetChildByIndex(index);
        // Comes before the toggle below, because the rebuild there replaces the list that owns
        // this row.
        ShowRowText(row);
        // A closed heading that is asked for is opened. The test for "not expanded" is needed
        // since ToggleExpanded would close one that is open already.
        if (FILE_LOCAL::RowFlag(row, "IsHeading") &&
            FILE_LOCAL::HasRowProperty(row, "IsExpanded") &&
            !FILE_LOCAL::RowFlag(row, "IsExpanded")) {
            ToggleExpanded(row);
            index = FindVisibleRow(name);
        }
        SelectVisibleRow(index);
    } else {
        SelectVisibleRow(0);
    }
    (void)SetVisible(true);
}

// Announces the opening to the game's observers, by two calls for two kinds of observer. Without a
// session or an object manager nothing is sent.
void HelpPage::OnShow(UIWidget* widget) {
    HUDWindow::OnShow(widget);
    SessionFace* game = HUDSession();
    if (GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr) {
        GameObjectMessage shown(Game_HelpPageShown, nullptr);
        objects->NotifyObjectObservers(&shown);
        objects->NotifyCodeObservers(&shown);
    }
}

void HelpPage::OnButtonPressed(UIWidget* button) {
    // The null test is needed because mCancel is null when the markup has no such button, and two
    // nulls would compare equal.
    if (button != nullptr && button == mCancel) {
        Hide();
    }
}

void HelpPage::OnCheckboxPressed(UIWidget* checkbox) {
    if (checkbox == nullptr) {
        return;
    }
    if (checkbox == mFieldManualTab) {
        ShowTab(true);
    } else if (checkbox == mGeneralHelpTab) {
        ShowTab(false);
    }
}

// Sets both checkboxes itself, so the tabs act as a pair: pressing the tab already in front leaves
// it checked.
void HelpPage::ShowTab(bool fieldManual) {
    // Laid out before it is shown, as OnPagePacked skips a hidden manual and the page's width may
    // have changed meanwhile.
    if (fieldManual) {
        LayOutFieldManual();
    }
    if (mFieldManual != nullptr) {
        mFieldManual->SetVisible(fieldManual);
    }
    if (mGeneralHelp != nullptr) {
        mGeneralHelp->SetVisible(!fieldManual);
    }
    if (mFieldManualTab != nullptr) {
        mFieldManualTab->SetChecked(fieldManual);
    }
    if (mGeneralHelpTab != nullptr) {
        mGeneralHelpTab->SetChecked(!fieldManual);
    }
}

void HelpPage::OnListboxSelect(UIWidget* listbox) {
    if (listbox != nullptr && listbox == mTopicsList) {
        ShowRowText(mTopicsList->GetSelectedItem());
    }
}

// Messages from the topic list stop here, whatever their kind; those from other widgets go to the
// base. The release of any of the three buttons toggles the selected row.
bool HelpPage::OnMessage(UIWidget* widget, const UIMessage& message) {
    if (widget == nullptr || widget != mTopicsList) {
        return HUDWindow::OnMessage(widget, message);
    }
    // The list selected the row under the button when it went down.
    switch (message.kind) {
        case UIMessage::LeftButtonUp:
        case UIMessage::MiddleButtonUp:
        case UIMessage::RightButtonUp:
            ToggleExpanded(mTopicsList->GetSelectedItem());
            break;
        default:
            break;
    }
    return true;
}

void HelpPage::OnListboxDoubleClick(UIWidget* listbox) {
    if (listbox != nullptr && listbox == mTopicsList) {
        ToggleExpanded(mTopicsList->GetSelectedItem());
    }
}

void HelpPage::OnPagePacked(UIWidget* page) {
    (void)page;
    // Packing can change the page's width and with it the line breaks, so the paragraph heights
    // are measured again.
    if (mFieldManual != nullptr && mFieldManual->IsVisible()) {
        LayOutFieldManual();
    }
}

// Starts by clearing, so calling it again does not double the paragraphs. Each data row with a
// non-empty "Name" gives one paragraph, whose text is that name expanded through the string table.
void HelpPage::BuildFieldManual() {
    ClearFieldManual();
    if (mTextPage == nullptr || mTextTemplate == nullptr || mFieldManualData == nullptr) {
        return;
    }
    for (int32_t i = 0; i < mFieldManualData->GetChildCount(); ++i) {
        std::string name;
        const UIData* row = mFieldManualData->GetChildByIndex(i);
        if (row == nullptr || !row->GetPropertyNarrow("Name", name) || name.empty()) {
            continue;
        }
        UIRef<UIBaseObject> copy = mTextTemplate->DuplicateObject();
        UIRef<UIText> paragraph(static_cast<UIText*>(copy.Get()));
        paragraph->SetLocalText(mContext.strings.ExpandText(ToWideString(name)));
        paragraph->SetVisible(true);
        // Only paragraphs the page accepted are kept, so the layout and the later removal deal
        // with actual children of the page.
        if (mTextPage->AddChild(paragraph.Get())) {
            mParagraphs.push_back(paragraph);
        }
    }
    LayOutFieldManual();
}

// Stacks the paragraphs from the top with the template's height as the gap. With a gap of 12 and
// texts 40 and 60 high, they stand at 0 and 52 and the page becomes 112 high.
void HelpPage::LayOutFieldManual() {
    if (mTextPage == nullptr || mTextTemplate == nullptr) {
        return;
    }
    const int32_t width = mTextPage->GetSize().x;
    const int32_t gap = mTextTemplate->GetSize().y;
    int32_t y = 0;
    for (size_t i = 0; i < mParagraphs.size(); ++i) {
        UIText* paragraph = mParagraphs[i].Get();
        paragraph->SetLocation(UIPoint(0, y));
        // The width must be set before measuring, because it decides where lines wrap; the great
        // height leaves the text room until its extent is known.
        paragraph->SetSize(UIPoint(width, FILE_LOCAL::kParagraphLayoutHeight));
        const UIPoint extent = paragraph->GetTextExtent();
        paragraph->SetSize(UIPoint(width, extent.y));
        // No gap follows the last paragraph, so the page ends with its text.
        y += extent.y + (i + 1 < mParagraphs.size() ? gap : 0);
    }
    mTextPage->SetSize(UIPoint(width, y));
}

// Each paragraph is still referenced by mParagraphs while the page gives it up; the references are
// dropped together at the end.
void HelpPage::ClearFieldManual() {
    for (UIRef<UIText>& paragraph : mParagraphs) {
        if (mTextPage != nullptr) {
            (void)mTextPage->RemoveChild(paragraph.Get());
        }
    }
    mParagraphs.clear();
}

// --- the module's window -----------------------------------------------------

void HelpPageWindow::Attach(UIPage* page) {
    (void)mPage->AttachWidget(page);
}

void HelpPageWindow::SetVisible(bool on) {
    (void)mPage->SetVisible(on);
}

bool HelpPageWindow::IsVisible() const {
    return mPage->IsWidgetVisible();
}

void HelpPageWindow::ShowTopic(const std::string& topic, bool flag) {
    (void)flag;
    // Widened because row names are compared as UTF-16 text.
    mPage->ShowTopic(ToWideString(topic));
}
