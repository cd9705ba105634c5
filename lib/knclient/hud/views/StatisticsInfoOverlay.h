#pragma once
#include <array>
#include <cstdint>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class UICheckbox;
class UIDataSource;
class UIImage;
class UIImageStyle;
class UIListbox;
class UIPage;

// The player's statistics window: four tabs ("Kill", "Assist", "Facility",
// "Support") of rows from the statistics display lists, each row counting per
// empire how often the player did the deed, once from each of the session's
// two statistics records (columns "...old" and "...new") with a total that
// leaves out the player's own empire.  The column headers are the empire
// logos, the player's own empire first.
class StatisticsInfoOverlay : public HUDWindow, public GameObjectObserver {
public:
    static constexpr int32_t kTabCount = 4;
    static constexpr const char* kTabNames[kTabCount] = {"Kill", "Assist", "Facility", "Support"};
    static constexpr int32_t kNoEmpire = 3;

    explicit StatisticsInfoOverlay(const ClientContext& context);
    ~StatisticsInfoOverlay() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxSet(UIWidget* checkbox) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

    // Reorders the logo columns for the empire (3: lists and logos hidden);
    // nothing when unchanged and not forced.
    void SetEmpire(int32_t empire, bool force);
    // Rewrites every count from the statistics handler's records.
    void RefreshCounts();
    // The row of (kind, type) in every tab takes the counts (per empire) in
    // the old or the new columns; unchanged properties are not written.
    void UpdateRowCounts(uint32_t kind, uint32_t type, const int32_t counts[4], bool newRecord);
    void SelectTab(int32_t index);

    // The column empire e (0..3) is shown in.
    int32_t ColumnOf(int32_t empire) const;
    int32_t GetEmpire() const { return mEmpire; }
    UIDataSource* GetTabSource(int32_t tab) const;
    UIImage* GetLogo(int32_t tab, int32_t column) const;
    UIListbox* GetTabList(int32_t tab) const;

private:
    const ClientContext& mContext;
    struct Tab {
        UICheckbox* check = nullptr;
        UIPage* page = nullptr;
        UIListbox* list = nullptr;
        UIDataSource* source = nullptr;
        std::array<UIImage*, 4> logos{};
    };

    void Follow(GameObject* avatar);
    void FillTabs();

    GameObject* mAvatar = nullptr;
    UIWidget* mCloseButton = nullptr;
    UIWidget* mHelpButton = nullptr;
    std::array<UIImageStyle*, 4> mEmpireLogoStyles{};
    std::array<Tab, kTabCount> mTabs{};
    int32_t mEmpire = kNoEmpire;
    bool mListening = false;
};
