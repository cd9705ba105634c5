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
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mBoundPage), static_cast<UIWidget*>(mNext),
          static_cast<UIWidget*>(mArchiveList), static_cast<UIWidget*>(mArchiveOpen),
          static_cast<UIWidget*>(mArchiveClose)}) {
        if (widget != nullptr) {
            widget->RemoveCallback(this);
        }
    }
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
    page->AddCallback(this);
    auto find = [page](const char* path, int32_t type) {
        return page->GetObjectFromPathTyped(path, type);
    };
    mNewsPage = static_cast<UIPage*>(find("NewsPage", UITypeId::Page));
    mArchivePage = static_cast<UIPage*>(find("ArchivePage", UITypeId::Page));
    mArchiveList = static_cast<UIListbox*>(find("ArchivePage.NewsSelection", UITypeId::Listbox));
    mArchiveClose = static_cast<UIButton*>(find("ArchivePage.NewsArchive", UITypeId::Button));
    mHeading = static_cast<UIButton*>(find("NewsPage.NewsTopicHeading", UITypeId::Button));
    mDate = static_cast<UIText*>(find("NewsPage.NewsDate", UITypeId::Text));
    mArchiveOpen = static_cast<UIButton*>(find("NewsPage.NewsArchive", UITypeId::Button));
    mText = static_cast<UIText*>(find("NewsPage.NewsText", UITypeId::Text));
    mNext = static_cast<UIButton*>(find("FrontendBasic.NextButton", UITypeId::Button));
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mNext), static_cast<UIWidget*>(mArchiveList),
          static_cast<UIWidget*>(mArchiveOpen), static_cast<UIWidget*>(mArchiveClose)}) {
        if (widget != nullptr) {
            widget->AddCallback(this);
        }
    }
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
