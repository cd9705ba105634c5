/*
 * Fills a news data source when the page shows, puts the article selected in the archive list into
 * the heading, date and text widgets, and empties the source when the page hides. AttachPage looks
 * the widgets up, so the callbacks have nothing to work on before it has run; a widget the page
 * lacks stays null and its part is skipped. Showing the page and selecting a row both end in
 * ShowSelectedArticle.
 */
#include "knclient/frontend/NewsUI.h"

#include "knclient/frontend/FrontEndData.h"
#include "knclient/frontend/FrontEndServices.h"
#include "knclient/ui/KorvaneUI.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UIRef.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

NewsUI::NewsUI(KorvaneUI& ui, FrontEndServices& services) : mUI(ui), mServices(services) {}

NewsUI::~NewsUI() {
    Unhook();
}

void NewsUI::Unhook() {
    // The hooked widgets have this object as their callback, so it has to come off before this
    // object goes or turns to another page.
    mHooks.Release();
    mBoundPage = mNewsPage = mArchivePage = nullptr;
    mArchiveList = nullptr;
    mArchiveClose = mHeading = mArchiveOpen = mNext = nullptr;
    mDate = mText = nullptr;
}

void NewsUI::AttachPage(UIPage* page) {
    Unhook();
    KNUIModule::AttachPage(page);
    mBoundPage = page;
    if (page == nullptr) {
        return;
    }
    mHooks.Hook(page);
    mNewsPage = ScreenHooks::Find<UIPage>(page, "NewsPage", UITypeId::Page);
    mArchivePage = ScreenHooks::Find<UIPage>(page, "ArchivePage", UITypeId::Page);
    mArchiveList = mHooks.Take<UIListbox>(page, "ArchivePage.NewsSelection", UITypeId::Listbox);
    mArchiveClose = mHooks.Take<UIButton>(page, "ArchivePage.NewsArchive", UITypeId::Button);
    // Heading, date and text are only written to, so they are found without adding the callback.
    mHeading = ScreenHooks::Find<UIButton>(page, "NewsPage.NewsTopicHeading", UITypeId::Button);
    mDate = ScreenHooks::Find<UIText>(page, "NewsPage.NewsDate", UITypeId::Text);
    mArchiveOpen = mHooks.Take<UIButton>(page, "NewsPage.NewsArchive", UITypeId::Button);
    mText = ScreenHooks::Find<UIText>(page, "NewsPage.NewsText", UITypeId::Text);
    mNext = mHooks.Take<UIButton>(page, "FrontendBasic.NextButton", UITypeId::Button);
    if (mArchivePage != nullptr) {
        mArchivePage->SetVisible(false);
    }
}

void NewsUI::DetachPage() {
    Unhook();
    KNUIModule::DetachPage();
}

UIDataSource* NewsUI::FindNewsSource() {
    return FindOrMakeDataSource(mUI, "News");
}

void NewsUI::OnShow(UIWidget* widget) {
    // Take gives child widgets this callback too, so a show event for anything but the page itself
    // is left alone.
    if (widget != mBoundPage || mBoundPage == nullptr) {
        return;
    }
    UIDataSource* source = FindNewsSource();
    if (source != nullptr) {
        LoadNewsInto(*source, mServices);
        if (mArchiveList != nullptr && mArchiveList->GetDataSource() != source) {
            mArchiveList->SetDataSource(source);
        }
    }
    ShowSelectedArticle();
}

void NewsUI::OnHide(UIWidget* widget) {
    if (widget != mBoundPage) {
        return;
    }
    // Looked up and not made here: a source that does not exist has nothing to clear.
    if (auto* source = static_cast<UIDataSource*>(
            mUI.FindUIObject("Datasources.News", UITypeId::DataSource))) {
        source->Clear();
    }
}

void NewsUI::ShowSelectedArticle() {
    const UIBaseObject* row = nullptr;
    if (mArchiveList != nullptr) {
        if (mArchiveList->GetSelectedItemIndex() < 0) {
            mArchiveList->SetSelectedItemIndex(0);
        }
        row = mArchiveList->GetSelectedItem();
    }
    std::u16string date = ReadRowText(row, "Date");
    if (date.empty()) {
        date = ReadRowText(row, "date");
    }
    if (mText != nullptr) {
        mText->SetText(ReadRowText(row, "body"));
        // Without this, an article opened after a long one could start scrolled part of the way
        // down.
        mText->SetScrollLocation(UIPoint(0, 0));
    }
    if (mHeading != nullptr) {
        mHeading->SetLocalText(ReadRowText(row, "Title"));
    }
    if (mDate != nullptr) {
        mDate->SetLocalText(date);
    }
}

void NewsUI::OnButtonPressed(UIWidget* button) {
    // Members for missing buttons are null, so a null button could match one of them and act as a
    // press.
    if (button == nullptr) {
        return;
    }
    if (button == mNext) {
        mUI.PopPageState();
    } else if (button == mArchiveOpen && mArchivePage != nullptr) {
        mArchivePage->SetVisible(true);
    } else if (button == mArchiveClose && mArchivePage != nullptr) {
        mArchivePage->SetVisible(false);
    }
}

void NewsUI::OnListboxSelect(UIWidget* listbox) {
    if (listbox == mArchiveList && listbox != nullptr) {
        ShowSelectedArticle();
    }
}

void NewsUI::OnListboxDataChanged(UIWidget* listbox) {
    OnListboxSelect(listbox);
}

void NewsUI::OnListboxDoubleClick(UIWidget* listbox) {
    if (listbox == mArchiveList && listbox != nullptr && mArchivePage != nullptr) {
        mArchivePage->SetVisible(false);
    }
}
