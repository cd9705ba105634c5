#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UIDataSource.h"
#include "ui/UIRef.h"

class AvatarAwardMessage;
class GameObject;
class UIData;
class UIDataSource;
class UIListbox;

// Every award the player can work toward with the player's progress on it
// (page "AwardProgress"): not qualified, eligible, qualified or completed.
// The rows are built once per empire into pools; the list shows the
// all-empire pool with the player's empire's, grouped by progress and
// ordered by the column the player picks.
class HUDAwardProgress : public HUDWindow, public GameObjectObserver {
public:
    // An empire of none of the three: it sees only the all-empire rows.
    static constexpr int32_t kNoEmpire = 3;
    // No pool is in the list yet (after attaching or rebuilding).  Distinct
    // from kNoEmpire, or a first showing for a player of no empire would
    // leave the list empty.
    static constexpr int32_t kNothingShown = -1;

    explicit HUDAwardProgress(const ClientContext& context);
    ~HUDAwardProgress() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnListboxSelect(UIWidget* list) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

    // Progress from the world server, after the game applied it.
    void OnAvatarAward(const AvatarAwardMessage& message);
    // A new world session: shown rows go back to not qualified (clear:
    // emptied first); a list without rows is built again.
    void ResetRows(bool clear);
    void SelectEmpirePool(int32_t empire);
    // "NameHeading", "LevelHeading" or "TypeHeading"; toggle flips the
    // direction when the column stays.
    void SortBy(const std::string& heading, bool toggle);

    UIListbox* GetList() const { return mList; }
    int32_t GetShownEmpire() const { return mShownEmpire; }
    const std::string& GetSortColumn() const { return mSortColumn; }
    int32_t GetSortDirection() const { return mSortDirection; }
    GameObject* GetFollowedAvatar() const { return mAvatar; }

private:
    const ClientContext& mContext;
    void BuildRows();
    static void ResetRow(UIData* row);
    void Follow(GameObject* avatar);

    GameObject* mAvatar = nullptr;
    UIWidget* mCloseButton = nullptr;
    UIWidget* mHelpButton = nullptr;
    std::array<UIWidget*, 3> mHeadings{};
    UIListbox* mList = nullptr;
    UIWidget* mDescription = nullptr;
    int32_t mShownEmpire = kNothingShown;
    UIRef<UIDataSource> mAllEmpirePool;
    std::array<UIRef<UIDataSource>, 3> mEmpirePools;
    std::string mSortColumn = "AwardName";
    int32_t mSortDirection = 1;
    bool mSortPending = true;
};
