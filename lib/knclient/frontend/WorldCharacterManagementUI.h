#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "knclient/frontend/CharacterViewControls.h"
#include "knclient/frontend/ScreenHooks.h"
#include "knclient/ui/KorvaneUIScreens.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UIEventCallback.h"

class FrontEndServices;
class KorvaneUI;
class UIButton;
class UIData;
class UIDataSource;
class UIImage;
class UIListbox;
class UIPage;
class UIProgressbar;
class UIText;
class UIWidget;

// The character list ("WorldCharacterManagement"): the account's characters
// on the world, the selected one turning in front of the picture of its
// zone, the empires' incentives, playing, deleting (after a question) and
// creating a character, and leaving the world.  An empire lock greys the
// other empires' characters out and shows the time it has left.  The
// account's character file remembers the characters of every world and the
// one played last.
class WorldCharacterManagementUI final : public KorvaneUICharacterList,
                                         public UIEventCallback,
                                         public GameObjectObserver {
public:
    static constexpr int32_t kMaxCharacters = 24;
    static constexpr int32_t kNoEmpire = 3;
    static constexpr int32_t kAllowedColour = 76;
    static constexpr int32_t kLockedColour = 77;
    static constexpr uint32_t kNoZonePicture = 999;
    static constexpr uint32_t kIncentivesCode = 1;
    // Rows of the selection mark.
    static constexpr int32_t kMarkedRows = 32;

    WorldCharacterManagementUI(KorvaneUI& ui, FrontEndServices& services);
    ~WorldCharacterManagementUI() override;

    void AttachPage(UIPage* page) override;
    void DetachPage() override;
    void Update(uint32_t milliseconds) override;

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;

    void NotifyObjectChanged(GameObjectMessage* message) override;

    // KorvaneUICharacterList.
    void RefreshList() override;
    void AddCharacter(uint32_t characterId, uint16_t objectId, uint32_t zoneId,
                      uint32_t secondsSinceOnline) override;
    void SortList() override;
    bool SelectByName(const std::string& name) override;
    void SetEmpireLock(bool lock, uint32_t seconds, int32_t empire) override;
    void OnListChanged() override;

    bool IsEmpireAllowed(int32_t empire) const override;
    int32_t GetCharacterCount() const override;
    void ResetSelection();
    void ResetEmpireLock();
    void UpdateLockTimer();
    void UpdateEmpireIncentives();
    void UpdateCreateButton();
    void UpdateRowColours();
    void ComputeSortKeys();
    void ShowSelectedCharacter();
    void MarkSelectedRow();
    // Rewrites the account's character file; playedId 0: only listing.
    void UpdateCharacterCache(uint32_t playedId);
    // The rows (made under "Datasources" when the markup has none).
    UIDataSource* FindSource();
    // The world's name as the string table shows it.
    std::string WorldDisplayName() const;

    bool IsWaitingForResult() const { return mWaiting; }
    int32_t GetIncentivePercent(int32_t empire) const { return mIncentives[empire]; }
    int32_t GetSelectedIndex() const { return mSelected; }

private:
    void Unhook();
    // The selected row's object as an avatar of the list (null otherwise).
    UIData* SelectedRow() const;
    int32_t RowEmpire(const UIData* row) const;
    bool IsPlayableRow(const UIData* row) const;
    void Play();
    void ForgetDeleteDialog();
    void ShowPicture(UIImage* picture);

    KorvaneUI& mUI;
    FrontEndServices& mServices;
    int32_t mLock = kNoEmpire;
    uint32_t mLockEnd = 0;
    int32_t mAllowedEmpire = kNoEmpire;
    UIPage* mBoundPage = nullptr;
    ScreenHooks mHooks{*this};
    int32_t mSelected = -1;
    UIButton* mCreate = nullptr;
    UIListbox* mList = nullptr;
    UIButton* mDelete = nullptr;
    UIButton* mNext = nullptr;
    UIButton* mBack = nullptr;
    std::array<UIText*, 3> mIncentiveTexts{};
    std::array<UIButton*, 3> mIncentiveButtons{};
    std::array<UIProgressbar*, 3> mIncentiveBars{};
    CharacterViewControls mView;
    UIImage* mMapImage = nullptr;
    std::array<UIImage*, 3> mEmpireBackgrounds{};
    UIImage* mPicture = nullptr;
    UIWidget* mLockPage = nullptr;
    UIText* mLockTimer = nullptr;
    UIImage* mLockIcon = nullptr;
    UIButton* mDialogOk = nullptr;
    UIButton* mDialogCancel = nullptr;
    bool mWaiting = false;
    bool mObserving = false;
    std::string mRefusedAccount;
    bool mRefusedAccountLogged = false;
    std::array<int32_t, 3> mIncentives{};
};
