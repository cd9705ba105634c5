#include "knclient/frontend/SelectServerUI.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/files/IniFile.h"
#include "core/text/TextConversion.h"
#include "knclient/frontend/FrontEndData.h"
#include "knclient/frontend/FrontEndServices.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/session/ClientVersionStamp.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UIRef.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

template <class T>
T* Find(UIPage* page, const char* path, int32_t type) {
    return static_cast<T*>(page->GetObjectFromPathTyped(path, type));
}

std::string ReadNarrow(const UIBaseObject* row, const char* name) {
    std::string out;
    (void)ToNarrowString(ReadRowText(row, name), out);
    // A unit past 8 bits leaves zeros behind the converted prefix.
    out.resize(std::strlen(out.c_str()));
    return out;
}

}  // namespace FILE_LOCAL
}  // namespace

const SelectServerUI::Heading SelectServerUI::kHeadings[6] = {
    {"ServerListPage.ServerNameHeading", "serverName", UIDataSource::kSortText},
    {"ServerListPage.ServerLocationHeading", "location", UIDataSource::kSortText},
    {"ServerListPage.ServerStatusHeading", "status", UIDataSource::kSortText},
    {"ServerListPage.ServerTypeHeading", "type", UIDataSource::kSortText},
    {"ServerListPage.ServerPingHeading", "ping", UIDataSource::kSortInteger},
    {"ServerListPage.ServerNeedHeading", "need", UIDataSource::kSortInteger},
};

SelectServerUI::SelectServerUI(KorvaneUI& ui, FrontEndServices& services)
    : mUI(ui), mServices(services) {}

SelectServerUI::~SelectServerUI() {
    Unhook();
}

void SelectServerUI::Hook(UIWidget* widget) {
    if (widget != nullptr) {
        widget->AddCallback(this);
    }
}

void SelectServerUI::Unhook() {
    UIWidget* hooked[] = {mBoundPage, mNext,         mClose,       mHelp,
                          mOptions,   mCredits,      mNewsButton,  mServerList,
                          mNewsList,  mArchiveClose, mArchiveOpen, mNewsHeading};
    for (UIWidget* widget : hooked) {
        if (widget != nullptr) {
            widget->RemoveCallback(this);
        }
    }
    for (UIButton*& heading : mHeadings) {
        if (heading != nullptr) {
            heading->RemoveCallback(this);
        }
        heading = nullptr;
    }
    mBoundPage = nullptr;
    mNext = mClose = mHelp = mOptions = mCredits = mNewsButton = nullptr;
    mArchiveClose = mNewsHeading = mArchiveOpen = nullptr;
    mBanner = mNewsDate = mNewsText = nullptr;
    mServerList = mNewsList = nullptr;
    mNewsPage = mArchivePage = mStarPage = nullptr;
}

void SelectServerUI::AttachPage(UIPage* page) {
    Unhook();
    KNUIModule::AttachPage(page);
    mBoundPage = page;
    mClockStarted = false;
    if (page == nullptr) {
        return;
    }
    using FILE_LOCAL::Find;
    page->AddCallback(this);
    mNext = Find<UIButton>(page, "FrontendBasic.NextButton", UITypeId::Button);
    mClose = Find<UIButton>(page, "FrontendBasic.CloseButton", UITypeId::Button);
    mHelp = Find<UIButton>(page, "FrontendBasic.HelpButton", UITypeId::Button);
    mOptions = Find<UIButton>(page, "FrontendBasic.OptionsButton", UITypeId::Button);
    mCredits = Find<UIButton>(page, "FrontendBasic.CreditsButton", UITypeId::Button);
    mBanner = Find<UIText>(page, "ScrollingTextPage.Text", UITypeId::Text);
    mNewsButton = Find<UIButton>(page, "ScrollingTextPage.NewsButton", UITypeId::Button);
    mServerList = Find<UIListbox>(page, "ServerListPage.ServerList", UITypeId::Listbox);
    for (size_t i = 0; i < std::size(kHeadings); ++i) {
        mHeadings[i] = Find<UIButton>(page, kHeadings[i].path, UITypeId::Button);
        Hook(mHeadings[i]);
    }
    mNewsPage = Find<UIPage>(page, "NewsPage", UITypeId::Page);
    mArchivePage = Find<UIPage>(page, "ArchivePage", UITypeId::Page);
    mNewsList = Find<UIListbox>(page, "ArchivePage.NewsSelection", UITypeId::Listbox);
    mArchiveClose = Find<UIButton>(page, "ArchivePage.NewsArchive", UITypeId::Button);
    mNewsHeading = Find<UIButton>(page, "NewsPage.NewsTopicHeading", UITypeId::Button);
    mNewsDate = Find<UIText>(page, "NewsPage.NewsDate", UITypeId::Text);
    mArchiveOpen = Find<UIButton>(page, "NewsPage.NewsArchive", UITypeId::Button);
    mNewsText = Find<UIText>(page, "NewsPage.NewsText", UITypeId::Text);
    mStarPage = Find<UIPage>(page, "StarPage", UITypeId::Page);
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mNext), static_cast<UIWidget*>(mClose),
          static_cast<UIWidget*>(mHelp), static_cast<UIWidget*>(mOptions),
          static_cast<UIWidget*>(mCredits), static_cast<UIWidget*>(mNewsButton),
          static_cast<UIWidget*>(mServerList), static_cast<UIWidget*>(mNewsList),
          static_cast<UIWidget*>(mArchiveClose), static_cast<UIWidget*>(mArchiveOpen),
          static_cast<UIWidget*>(mNewsHeading)}) {
        Hook(widget);
    }
    if (mBanner != nullptr) {
        mBanner->SetScrollHorizontal(true);
    }
    if (mArchivePage != nullptr) {
        mArchivePage->SetVisible(false);
    }
    // Hidden and shown again: its show effects start over.
    if (mStarPage != nullptr) {
        mStarPage->SetVisible(false);
        mStarPage->SetVisible(true);
    }
    mBannerSpeed = mServices.GetBannerScrollSpeed();
    UIDataSource* source = FindServerSource();
    if (mServerList != nullptr && source != nullptr && mServerList->GetDataSource() != source) {
        mServerList->SetDataSource(source);
    }
    LoadSortSettings();
    ApplySort();
}

void SelectServerUI::DetachPage() {
    Unhook();
    KNUIModule::DetachPage();
}

UIDataSource* SelectServerUI::FindServerSource() {
    return FindOrMakeDataSource(mUI, "ServerList");
}

void SelectServerUI::TakeLoginSession(KorvaneUILogin& login) {
    (void)login;
    LoginComm* session = mServices.GetLoginSession();
    if (session != nullptr && session != mSession) {
        mSession = session;
    }
}

void SelectServerUI::Update(uint32_t milliseconds) {
    if (mBoundPage == nullptr || !mBoundPage->IsVisible()) {
        // The banner's clock starts again with the next frame shown.
        mClockStarted = false;
        return;
    }
    if (!mClockStarted) {
        mClockStarted = true;
        mLastUpdate = milliseconds;
    }
    if (mBanner != nullptr) {
        mBannerPosition += static_cast<float>(milliseconds - mLastUpdate) * 0.001f * mBannerSpeed;
        // Past the end of its text the banner enters again from the right.
        if (static_cast<float>(mBanner->GetTextExtent().x) < mBannerPosition) {
            mBannerPosition = -static_cast<float>(mBanner->GetWidth());
        }
        mBanner->SetScrollLocation(UIPoint(static_cast<int32_t>(std::lround(mBannerPosition)), 0));
    }
    if (mSession != nullptr && mSession->HasWorldList() &&
        milliseconds - mLastPing > kPingInterval) {
        mSession->SendPings();
        mLastPing = milliseconds;
    }
    mLastUpdate = milliseconds;
}

void SelectServerUI::OnShow(UIWidget* widget) {
    if (widget != mBoundPage || mBoundPage == nullptr) {
        return;
    }
    if (UIDataSource* news = FindOrMakeDataSource(mUI, "News")) {
        LoadNewsInto(*news, mServices);
        if (mNewsList != nullptr && mNewsList->GetDataSource() != news) {
            mNewsList->SetDataSource(news);
        }
    }
    UpdateNextButton();
    ShowSelectedNews();
}

void SelectServerUI::OnHide(UIWidget* widget) {
    if (widget != mBoundPage || mBoundPage == nullptr) {
        return;
    }
    if (auto* news = static_cast<UIDataSource*>(
            mUI.FindUIObject("Datasources.News", UITypeId::DataSource))) {
        news->Clear();
    }
}

UIData* SelectServerUI::SelectedWorld() const {
    return mServerList != nullptr ? mServerList->GetSelectedItem() : nullptr;
}

void SelectServerUI::UpdateNextButton() {
    if (mNext == nullptr) {
        return;
    }
    bool enabled = false;
    std::u16string status;
    if (const UIData* row = SelectedWorld();
        row != nullptr && row->GetProperty("status_num", status)) {
        // Up or full: anyone; locked: only a privileged account; down: no one.
        enabled = status == u"0" || (status == u"1" && mPrivileged);
    }
    mNext->SetEnabled(enabled);
}

bool SelectServerUI::RequestWorldByName(const std::string& world) {
    if (mSession == nullptr) {
        klog::Warning("SelectServerUI", "RequestWorld", "No login session for world \"%.32s\"",
                      world.c_str());
        return false;
    }
    // Remembered now, stored once the world takes the client: a world the
    // login server refuses is no last server.
    mRequestedWorld = world;
    // The transfer request has the world connection's layout; the login
    // server reads the name (at most 32 characters) and the version.
    ConnectToWorldRequestMessage request;
    const std::string name = world.substr(0, kWorldNameLimit);
    request.SetWorldName(name.c_str());
    StampClientVersion(request);
    return mSession->SendMessage(request, true);
}

void SelectServerUI::OnWorldEntered() {
    if (!mRequestedWorld.empty()) {
        mServices.SetLastServer(mRequestedWorld);
        mRequestedWorld.clear();
    }
}

void SelectServerUI::SetWorldPing(int worldIndex, uint32_t milliseconds) {
    UIDataSource* source = FindServerSource();
    if (source == nullptr) {
        return;
    }
    const std::u16string id = ToWideString(std::to_string(worldIndex));
    UIObjectList rows;
    source->GetChildren(rows);
    for (UIBaseObject* row : rows) {
        std::u16string value;
        if (row->GetProperty("ID", value) && value == id) {
            (void)row->SetProperty("ping", ToWideString(std::to_string(milliseconds)));
            return;
        }
    }
}

void SelectServerUI::ShowSelectedNews() {
    const UIBaseObject* row = nullptr;
    if (mNewsList != nullptr) {
        if (mNewsList->GetSelectedItemIndex() < 0) {
            mNewsList->SetSelectedItemIndex(0);
        }
        row = mNewsList->GetSelectedItem();
    }
    if (mNewsText != nullptr) {
        mNewsText->SetText(ReadRowText(row, "body"));
        mNewsText->SetScrollLocation(UIPoint(0, 0));
    }
    if (mNewsHeading != nullptr) {
        mNewsHeading->SetLocalText(ReadRowText(row, "Title"));
    }
    if (mNewsDate != nullptr) {
        mNewsDate->SetLocalText(ReadRowText(row, "Date"));
    }
}

void SelectServerUI::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mNext) {
        const std::string world = FILE_LOCAL::ReadNarrow(SelectedWorld(), "world_name");
        if (RequestWorldByName(world)) {
            mNext->SetEnabled(false);
            (void)mUI.SetUIProperty("dialogs.connectingtoworldserver.progress.progress", "0");
            (void)mUI.ShowDialog("ConnectingToWorldServer");
        }
    } else if (button == mNewsButton) {
        mUI.ShowNews();
    } else if (button == mClose) {
        if (UIManager* manager = UIManager::Find()) {
            manager->ExecuteScript(u"quit", button);
        }
    } else if (button == mCredits) {
        mUI.ShowCredits();
    } else if (button == mHelp) {
        mServices.ShowHelpTopic("FrontendServer");
    } else if (button == mOptions) {
        mUI.ShowOptions(KorvaneUI::kOptionsCurrentPage, true);
    } else if (button == mArchiveOpen && mArchivePage != nullptr) {
        mArchivePage->SetVisible(true);
    } else if (button == mArchiveClose && mArchivePage != nullptr) {
        mArchivePage->SetVisible(false);
    } else {
        for (size_t i = 0; i < std::size(kHeadings); ++i) {
            if (button == mHeadings[i]) {
                SortBy(kHeadings[i]);
                return;
            }
        }
    }
}

void SelectServerUI::SortBy(const Heading& heading) {
    int32_t order = UIDataSource::kSortAscending;
    UIDataSource* source = mServerList != nullptr ? mServerList->GetDataSource() : nullptr;
    // The same column again turns the list's current order round.
    if (source != nullptr && source->GetSortProperty() == heading.column) {
        order = source->GetSortOrder() == UIDataSource::kSortAscending
                    ? UIDataSource::kSortDescending
                    : UIDataSource::kSortAscending;
    }
    mSortColumn = heading.column;
    mSortKind = heading.kind;
    mSortOrder = order;
    ApplySort();
    SaveSortSettings();
}

void SelectServerUI::ApplySort() {
    UIDataSource* source = mServerList != nullptr ? mServerList->GetDataSource() : nullptr;
    if (source != nullptr) {
        source->SetSortKey(mSortOrder, mSortKind, mSortColumn);
    }
}

void SelectServerUI::OnListboxSelect(UIWidget* listbox) {
    if (listbox == nullptr) {
        return;
    }
    if (listbox == mServerList) {
        UpdateNextButton();
    } else if (listbox == mNewsList) {
        ShowSelectedNews();
    }
}

void SelectServerUI::OnListboxDataChanged(UIWidget* listbox) {
    if (listbox == nullptr) {
        return;
    }
    if (listbox == mServerList) {
        if (mServerList->GetSelectedItemIndex() < 0) {
            const std::string last = mServices.GetLastServer();
            UIObjectList rows;
            if (UIDataSource* source = mServerList->GetDataSource();
                source != nullptr && !last.empty()) {
                source->GetChildren(rows);
            }
            for (UIBaseObject* row : rows) {
                if (FILE_LOCAL::ReadNarrow(row, "world_name") == last) {
                    mServerList->SelectItem(static_cast<UIData*>(row));
                    break;
                }
            }
        }
        UpdateNextButton();
    } else if (listbox == mNewsList) {
        ShowSelectedNews();
    }
}

void SelectServerUI::OnListboxDoubleClick(UIWidget* listbox) {
    if (listbox == nullptr) {
        return;
    }
    if (listbox == mServerList) {
        if (mNext != nullptr && mNext->IsEnabled()) {
            mNext->Press();
        }
    } else if (listbox == mNewsList && mArchivePage != nullptr) {
        mArchivePage->SetVisible(false);
    }
}

void SelectServerUI::SaveSortSettings() const {
    const IniFile file(mUI.GetLayoutPath());
    (void)file.WriteString(kLayoutSection, "sortcolumn", mSortColumn.c_str());
    (void)file.WriteInt(kLayoutSection, "sortorder", mSortOrder);
    (void)file.WriteInt(kLayoutSection, "sorttype", mSortKind);
}

void SelectServerUI::LoadSortSettings() {
    const IniFile file(mUI.GetLayoutPath());
    mSortColumn = file.ReadString(kLayoutSection, "sortcolumn", "num");
    mSortOrder = file.ReadInt(kLayoutSection, "sortorder", UIDataSource::kSortAscending);
    mSortKind = file.ReadInt(kLayoutSection, "sorttype", UIDataSource::kSortInteger);
    // A damaged file must not leave the list unsorted or sorted by a kind
    // the data source does not know.
    if (mSortOrder != UIDataSource::kSortAscending && mSortOrder != UIDataSource::kSortDescending) {
        klog::Warning("SelectServerUI", "LoadSortSettings", "Bad sortorder %d; ascending",
                      mSortOrder);
        mSortOrder = UIDataSource::kSortAscending;
    }
    if (mSortKind != UIDataSource::kSortText && mSortKind != UIDataSource::kSortInteger) {
        klog::Warning("SelectServerUI", "LoadSortSettings", "Bad sorttype %d; integers", mSortKind);
        mSortKind = UIDataSource::kSortInteger;
    }
}

std::string SelectServerUI::Localize(const std::string& key) {
    const char16_t* text = mUI.Context().strings.Lookup(key);
    if (text == nullptr || text[0] == u'\0') {
        return key;
    }
    std::string out;
    (void)ToNarrowString(std::u16string(text), out);
    out.resize(std::strlen(out.c_str()));
    return out;
}

void SelectServerUI::ClearServerList() {
    if (UIDataSource* source = FindServerSource()) {
        source->Clear();
    }
}

void SelectServerUI::AddServerRow(const ServerListRow& row) {
    UIDataSource* source = FindServerSource();
    if (source == nullptr) {
        return;
    }
    UIRef<UIData> record = MakeUIRef<UIData>();
    for (const auto& [name, value] : row) {
        (void)record->SetProperty(name, ToWideString(value));
    }
    // The world's index is its number in the list: the default sort.
    std::u16string id;
    if (record->GetProperty("ID", id)) {
        (void)record->SetProperty("num", id);
    }
    (void)source->AddChild(record.Get());
}

std::string SelectServerUI::GetSelectedServerName() {
    return FILE_LOCAL::ReadNarrow(SelectedWorld(), "ServerName");
}

void SelectServerUI::SelectServerRow(int index) {
    // The session selects the row that was selected before the list came
    // again; without one the list keeps what it chose for itself (the last
    // world played), so a new list does not drop it.
    if (mServerList != nullptr && index >= 0) {
        mServerList->SetSelectedItemIndex(index);
    }
}

uint32_t SelectServerUI::GetUITicks() {
    const GameClock* clock = &mUI.Context().clock;
    if (clock == nullptr) {
        return 0;
    }
    return static_cast<uint32_t>(static_cast<uint64_t>(clock->now) * 60u / 1000u);
}
