#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "knobjects/shared/avatar/CertificationTable.h"
#include "ui/UIEventCallback.h"
#include "ui/UIRef.h"

class Avatar;
struct ClientContext;
class ClientSquadDefinitionManager;
class UIButton;
class UICheckbox;
class UIDropdownbox;
class UIListbox;
class UITextbox;
class UIWidget;

// The search page of the squad finder: a role text, a location, one of four
// matching modes and, in modes 2 and 3, a set of specified certifications.
// The criteria are loaded from the squad-definition manager on every show
// and reach it only through Search.
class HUDSquadRoleSearch : public UIEventCallback {
public:
    // The player pane's keyboard hold while the role box may take keys.
    static constexpr uint32_t kTextEntryBit = 4;
    enum Mode : int32_t {
        kAnyMatchingPosition = 0,
        kAnyAvailablePosition = 1,
        kAnySpecifiedCertification = 2,
        kAllSpecifiedCertifications = 3,
    };
    static constexpr float kDisabledOpacity = 0.5f;
    // HUD colour table entries of a held and a missing certification.
    static constexpr int32_t kHeldColour = 57;
    static constexpr int32_t kMissingColour = 58;

    // Its texts and colours are the context's (it outlives the search).
    explicit HUDSquadRoleSearch(const ClientContext& context) : mContext(context) {}
    ~HUDSquadRoleSearch() override;
    HUDSquadRoleSearch(const HUDSquadRoleSearch&) = delete;
    HUDSquadRoleSearch& operator=(const HUDSquadRoleSearch&) = delete;

    // Binds the page's children (each may be missing), fills the location
    // list and applies the certification state.  A null page detaches.
    void Attach(UIWidget* page);
    void Detach();
    UIWidget* GetPage() const { return mPage.Get(); }
    // What brings the pane back to the squad list (after Search and on
    // Cancel).
    void SetReturnToList(std::function<void()> back) { mReturnToList = std::move(back); }

    // The criteria from the manager; the lists follow.
    void LoadCriteria();
    // Hands the page's criteria to the manager, then the pane returns to
    // the squad list.
    void Search();
    void FillLocations();
    // The left list: every certification neither specified nor a default
    // one; the right list: the specified ones.  Only with a player avatar.
    void RefreshCertificationLists();
    void AddSelectedCertification();
    void RemoveSelectedCertification();
    // Mode 2 or 3 enables the lists; unless forced, only a change acts.
    void ApplyCertificationState(bool force);
    void SetMode(int32_t mode);

    int32_t GetMode() const { return mMode; }
    const CertificationSet& GetSpecified() const { return mSpecified; }

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxSet(UIWidget* checkbox) override;
    void OnCheckboxUnset(UIWidget* checkbox) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;

private:
    void Listen(bool on);
    void RefreshButtons();
    void FillCertificationList(UIListbox* list, const CertificationSet& set);
    static ClientSquadDefinitionManager* Manager();
    static Avatar* PlayerAvatar();

    const ClientContext& mContext;
    UIRef<UIWidget> mPage;
    UITextbox* mRoleBox = nullptr;
    UIDropdownbox* mLocations = nullptr;
    std::array<UICheckbox*, 4> mModeBoxes{};
    // Titles, lists and scroll bars follow the certification state in
    // both enabled state and opacity; rectangles and buttons in opacity.
    std::vector<UIWidget*> mEnabledParts;
    std::vector<UIWidget*> mDimmedParts;
    UIListbox* mAvailable = nullptr;
    UIListbox* mSpecifiedList = nullptr;
    UIButton* mAddButton = nullptr;
    UIButton* mRemoveButton = nullptr;
    UIButton* mSearchButton = nullptr;
    UIButton* mCancelButton = nullptr;
    int32_t mMode = kAnyMatchingPosition;
    bool mModeGuard = false;
    bool mSelectionGuard = false;
    bool mListsApply = true;
    CertificationSet mSpecified;
    std::function<void()> mReturnToList;
};
