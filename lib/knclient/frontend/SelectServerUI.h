#pragma once
#include <cstdint>
#include <string>

#include "knclient/session/LoginComm.h"
#include "knclient/ui/KorvaneUIScreens.h"
#include "ui/UIEventCallback.h"

class FrontEndServices;
class KorvaneUI;
class UIButton;
class UIData;
class UIDataSource;
class UIListbox;
class UIPage;
class UIText;
class UIWidget;

// The server list ("SelectServer"): the worlds the login server listed,
// their state, ping and need, sorted by the column heading clicked last (kept
// per user in the layout file), a scrolling news banner with the news pages,
// and the transfer to the chosen world.  It is the login session's server
// screen: the session builds the rows through it and reports pings to it.
class SelectServerUI final : public KorvaneUISelectServer,
                             public UIEventCallback,
                             public ServerSelectInterface {
public:
    static constexpr uint32_t kPingInterval = 5000;
    // The world name's longest form in the transfer request.
    static constexpr size_t kWorldNameLimit = 32;
    static constexpr const char* kLayoutSection = "SelectServer";

    SelectServerUI(KorvaneUI& ui, FrontEndServices& services);
    ~SelectServerUI() override;

    void AttachPage(UIPage* page) override;
    void DetachPage() override;
    void Update(uint32_t milliseconds) override;

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDataChanged(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;

    // KorvaneUISelectServer.
    void TakeLoginSession(KorvaneUILogin& login) override;
    void RequestWorld(const std::string& world) override { (void)RequestWorldByName(world); }
    void OnWorldEntered() override;

    // ServerSelectInterface: the login session's rows and pings.
    std::string Localize(const std::string& key) override;
    void ClearServerList() override;
    void AddServerRow(const ServerListRow& row) override;
    std::string GetSelectedServerName() override;
    void SelectServerRow(int index) override;
    void OnPingResult(int worldIndex, uint32_t roundTripMs) override {
        SetWorldPing(worldIndex, roundTripMs);
    }
    uint32_t GetUITicks() override;
    void EnableAnonymousChat() override { mPrivileged = true; }
    void DetachSession() override { mSession = nullptr; }

    // Asks the login server for the transfer; false without a session.
    [[nodiscard]] bool RequestWorldByName(const std::string& world);
    void SetWorldPing(int worldIndex, uint32_t milliseconds);
    void ShowSelectedNews();
    void SaveSortSettings() const;
    void LoadSortSettings();
    void UpdateNextButton();
    // The world rows (made under "Datasources" when the markup has none).
    UIDataSource* FindServerSource();

    void SetSession(LoginComm* session) { mSession = session; }
    LoginComm* GetSession() const { return mSession; }
    bool IsPrivileged() const { return mPrivileged; }
    void SetPrivileged(bool on) { mPrivileged = on; }
    const std::string& GetSortColumn() const { return mSortColumn; }
    int32_t GetSortOrder() const { return mSortOrder; }
    int32_t GetSortKind() const { return mSortKind; }
    float GetBannerPosition() const { return mBannerPosition; }

private:
    struct Heading {
        const char* path;
        const char* column;
        int32_t kind;
    };
    static const Heading kHeadings[6];

    void Unhook();
    void Hook(UIWidget* widget);
    UIData* SelectedWorld() const;
    void SortBy(const Heading& heading);
    void ApplySort();

    KorvaneUI& mUI;
    FrontEndServices& mServices;
    LoginComm* mSession = nullptr;
    // The world of the last transfer request, stored as the last server once
    // the world server takes the client.
    std::string mRequestedWorld;
    UIPage* mBoundPage = nullptr;
    UIButton* mNext = nullptr;
    UIButton* mClose = nullptr;
    UIButton* mHelp = nullptr;
    UIButton* mOptions = nullptr;
    UIButton* mCredits = nullptr;
    UIText* mBanner = nullptr;
    UIButton* mNewsButton = nullptr;
    UIListbox* mServerList = nullptr;
    UIButton* mHeadings[6] = {};
    UIPage* mNewsPage = nullptr;
    UIPage* mArchivePage = nullptr;
    UIListbox* mNewsList = nullptr;
    UIButton* mArchiveClose = nullptr;
    UIButton* mNewsHeading = nullptr;
    UIText* mNewsDate = nullptr;
    UIButton* mArchiveOpen = nullptr;
    UIText* mNewsText = nullptr;
    UIPage* mStarPage = nullptr;
    uint32_t mLastPing = 0;
    uint32_t mLastUpdate = 0;
    bool mClockStarted = false;
    float mBannerSpeed = 70.0f;
    float mBannerPosition = 0.0f;
    std::string mSortColumn = "num";
    int32_t mSortOrder = 1;
    int32_t mSortKind = 1;
    bool mPrivileged = false;
};
