#pragma once
#include <array>
#include <memory>

#include "ui/UIEventCallback.h"

struct ClientContext;
class HUDPlayerPane;
class HUDSquadDefinitionEditPage;
class HUDSquadDefinitionFavoritesPage;
class HUDSquadDefinitionFindPage;
class HUDSquadDefinitionViewPage;
class UIWidget;

// The player pane's four squad-definition page objects (edit, view, finder
// and favourites), bound to the pane's pages of those names, and the squad
// page's voice buttons.  Each page object reacts to its page being shown,
// so the pane's tabs reach them by showing their pages.
class HUDSquadDefinitionPages : public UIEventCallback {
public:
    enum VoiceButton : int32_t {
        kVoiceHostStart,
        kVoiceHostStop,
        kVoiceJoinStart,
        kVoiceJoinStop,
        kVoiceButtonCount
    };

    HUDSquadDefinitionPages(HUDPlayerPane& pane, const ClientContext& context);
    ~HUDSquadDefinitionPages() override;

    // Binds the pages and buttons under the pane's widget; null detaches.
    void Attach(UIWidget* paneWidget);
    void Detach();

    HUDSquadDefinitionEditPage& GetEditPage() { return *mEdit; }
    HUDSquadDefinitionViewPage& GetViewPage() { return *mView; }
    HUDSquadDefinitionFindPage& GetFindPage() { return *mFind; }
    HUDSquadDefinitionFavoritesPage& GetFavoritesPage() { return *mFavorites; }

    // The voice buttons: the host window, stopping the own host, joining
    // and leaving the squad's channel.
    void OnButtonPressed(UIWidget* button) override;

private:
    HUDPlayerPane& mPane;
    std::unique_ptr<HUDSquadDefinitionEditPage> mEdit;
    std::unique_ptr<HUDSquadDefinitionViewPage> mView;
    std::unique_ptr<HUDSquadDefinitionFindPage> mFind;
    std::unique_ptr<HUDSquadDefinitionFavoritesPage> mFavorites;
    std::array<UIWidget*, kVoiceButtonCount> mVoiceButtons{};
};
