#include "knclient/frontend/NewsUI.h"

#include "knclient/frontend/FrontEndServices.h"
#include "knclient/session/NewsReader.h"
#include "knclient/ui/KorvaneUI.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UIRef.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The news reader's rows as records of the UI's data source.
class NewsRows final : public NewsDataSourceInterface {
public:
    explicit NewsRows(UIDataSource& source) : mSource(source) {}
    void Clear() override { mSource.Clear(); }
    void AddItem(const Properties& properties) override {
        UIRef<UIData> row = MakeUIRef<UIData>();
        for (const auto& [name, value] : properties) {
            (void)row->SetProperty(name, value);
        }
        (void)mSource.AddChild(row.Get());
    }

private:
    UIDataSource& mSource;
};

std::u16string Read(const UIBaseObject* row, const char* name) {
    std::u16string value;
    if (row != nullptr) {
        (void)row->GetProperty(name, value);
    }
    return value;
}

}  // namespace FILE_LOCAL
}  // namespace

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
    if (auto* source = static_cast<UIDataSource*>(
            mUI.FindUIObject("Datasources.News", UITypeId::DataSource))) {
        return source;
    }
    auto* folder = static_cast<UIPage*>(mUI.FindUIObject("Datasources", UITypeId::Page));
    if (folder == nullptr) {
        return nullptr;
    }
    UIRef<UIDataSource> made = MakeUIRef<UIDataSource>();
    made->SetName("News");
    if (!folder->AddChild(made.Get())) {
        return nullptr;
    }
    return made.Get();
}

void NewsUI::OnShow(UIWidget* widget) {
    if (widget != mBoundPage || mBoundPage == nullptr) {
        return;
    }
    UIDataSource* source = FindNewsSource();
    if (source != nullptr) {
        FILE_LOCAL::NewsRows rows(*source);
        NewsReader reader;
        reader.SetLanguage(mServices.GetLanguage());
        reader.SetFolder(mServices.GetNewsFolder());
        reader.SetDataSourceFinder([&rows]() -> NewsDataSourceInterface* { return &rows; });
        reader.SetDateFormatter(&NewsReader::DefaultDateText);
        reader.Load();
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
    std::u16string date = FILE_LOCAL::Read(row, "Date");
    if (date.empty()) {
        date = FILE_LOCAL::Read(row, "date");
    }
    if (mText != nullptr) {
        mText->SetText(FILE_LOCAL::Read(row, "body"));
        mText->SetScrollLocation(UIPoint(0, 0));
    }
    if (mHeading != nullptr) {
        mHeading->SetLocalText(FILE_LOCAL::Read(row, "Title"));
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
