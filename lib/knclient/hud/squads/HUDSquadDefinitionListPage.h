#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "knobjects/shared/registry/GameObjectObserver.h"
#include "knshare/AutoReplication.h"
#include "ui/UIEventCallback.h"
#include "ui/UIRef.h"

class Avatar;
class GameObject;
class HUDSquadDefinitionFindPage;
class UIData;
class UIListbox;
class UIWidget;

// The squad finder's list: every published squad, coloured and grouped by
// how well it matches the player's last search, with the search's status
// row first; and the player's own "looking for a squad" switch.  The rows
// follow the squad-definition manager's replicated summary list, whose
// single observer the page is.
class HUDSquadDefinitionListPage : public UIEventCallback,
                                   public GameObjectObserver,
                                   public AutoReplication::ContainerObserver {
public:
    // The id of the search status row: squad ids are 16-bit, so it never
    // meets one.
    static constexpr int32_t kStatusRowId = -1;
    // Colours and sort groups by match status 0-3 (full or not certified,
    // open position, certification qualified, search hit).
    static constexpr int32_t kMatchColours[4] = {31, 32, 33, 34};
    static constexpr int32_t kStatusColour = 34;
    // The avatar's notices: deleted, search state, squad standing.
    static constexpr uint32_t kAvatarDeleted = 58;
    static constexpr uint32_t kSearchStateChanged = 161;
    static constexpr uint32_t kStandingChanged1 = 166;
    static constexpr uint32_t kStandingChanged2 = 167;

    explicit HUDSquadDefinitionListPage(HUDSquadDefinitionFindPage* owner) : mOwner(owner) {}
    ~HUDSquadDefinitionListPage() override;

    void Attach(UIWidget* page);
    void Detach();
    UIWidget* GetPage() const { return mPage.Get(); }

    // Refused (false) without an avatar, when it looks already, or for a
    // squad member who does not lead the squad (with the HUD's dialog).
    bool StartLooking(Avatar* avatar);
    bool StopLooking(Avatar* avatar);
    void RefreshLookingCaptions();
    void RefreshButtons();
    void RefreshStatusRow();
    // Rebuilds every summary's row and sorts.
    void RebuildRows();
    // Primary "sortgroup", secondary the key; the same key again turns the
    // order round.
    void SortBy(const char* key);

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxSet(UIWidget* checkbox) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;
    void OnPagePacked(UIWidget* page) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

    void OnElementChanged(AutoReplication::VectorBase& container, uint32_t index) override;
    void OnElementRemoved(AutoReplication::VectorBase& container, uint32_t index) override;
    void OnCleared(AutoReplication::VectorBase& container) override;
    void OnContainerChanged(AutoReplication::VectorBase& container) override;

private:
    enum Child : int32_t {
        kLeaderHeading,
        kPurposeHeading,
        kLocationHeading,
        kSizeHeading,
        kLegendHit,
        kLegendQualified,
        kLegendOpen,
        kLegendFull,
        kDetailsButton,
        kSearchButton,
        kCancelSearchButton,
        kLookingOn,
        kLookingOff,
        kChildCount
    };
    void Listen(bool on);
    void BuildRow(uint32_t index);
    void ColourRow(UIData* row, uint16_t id);
    void SetLayoutTexts(UIData* row) const;
    void RecomputeLayout();
    void ShowLooking(bool looking);
    void Watch(GameObject* avatar);
    void OpenSelected();
    bool IsVisible() const;

    HUDSquadDefinitionFindPage* mOwner;
    UIRef<UIWidget> mPage;
    std::array<UIWidget*, kChildCount> mChildren{};
    UIListbox* mList = nullptr;
    std::map<uint16_t, UIData*> mRows;
    bool mRebuild = true;
    UIData* mStatusRow = nullptr;
    GameObject* mWatched = nullptr;
    bool mSubscribed = false;
    std::string mSortKey = "squadleadername";
    int32_t mSortOrder = 1;
    std::u16string mPurposeWidth;
    std::u16string mZoneX;
    std::u16string mSizeX;
};
