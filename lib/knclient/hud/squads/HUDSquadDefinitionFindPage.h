#pragma once
#include <cstdint>
#include <memory>

#include "ui/UIEventCallback.h"
#include "ui/UIRef.h"

class Avatar;
struct ClientContext;
class HUDSquadDefinitionListPage;
class HUDSquadRoleSearch;
class UIWidget;

// The player pane's squad finder tab: the list of published squads and the
// search page, one shown at a time.
class HUDSquadDefinitionFindPage : public UIEventCallback {
public:
    enum Mode : int32_t { kListMode = 0, kSearchMode = 1 };

    // The search takes its texts and colours from the context.
    explicit HUDSquadDefinitionFindPage(const ClientContext& context);
    ~HUDSquadDefinitionFindPage() override;

    // Binds "SquadListPage" and "SquadSearchPage" under the page to the two
    // controllers.  A null page detaches.
    void Attach(UIWidget* page);
    void Detach();
    UIWidget* GetPage() const { return mPage.Get(); }

    void ShowListPage();
    void ShowSearchPage();
    int32_t GetMode() const { return mMode; }
    // The player pane's looking switches; true when the state changed.
    bool StartLooking(Avatar* avatar);
    bool StopLooking(Avatar* avatar);

    HUDSquadDefinitionListPage& GetListPage() { return *mList; }
    HUDSquadRoleSearch& GetSearchPage() { return *mSearch; }

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;

private:
    UIRef<UIWidget> mPage;
    UIWidget* mListWidget = nullptr;
    UIWidget* mSearchWidget = nullptr;
    std::unique_ptr<HUDSquadDefinitionListPage> mList;
    std::unique_ptr<HUDSquadRoleSearch> mSearch;
    int32_t mMode = kListMode;
};
