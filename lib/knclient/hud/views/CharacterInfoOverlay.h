#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/ClockObserver.h"
#include "core/text/StringRef.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/avatar/ShortcutTable.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class Avatar;
class AvatarAwardMessage;
class CharacterMissionLink;
class GameObject;
class HUD;
class MissionData;
class UIListbox;

// The player's own character in four tabs (page "CharacterPane"): Soldier
// (name, ranks and their progress, points, the battle-frame imprint, the
// implant slots, certifications, black ops), Achievements (awards received
// and the three displayed), Events (the first-time checklist) and Missions
// (training missions with their requirements).  While shown it is bound to
// the player's avatar and follows its notices; each showing refills the
// current tab.
//
// Split by tab: the window, its tabs and inputs here and in
// CharacterInfoOverlay.cpp; the Soldier tab in CharacterInfoSoldier.cpp, the
// awards in CharacterInfoAwards.cpp, events and missions in
// CharacterInfoMissions.cpp.
class CharacterInfoOverlay : public HUDWindow, public GameObjectObserver, public ClockObserver {
public:
    enum Tab : int32_t { kSoldier = 0, kAchievements = 1, kEvents = 2, kMissions = 3 };
    static constexpr int32_t kTabCount = 4;
    static constexpr int32_t kSlotCount = 3;
    // The client objects' clock category the black-ops tick runs in.
    static constexpr int32_t kClockCategory = 6;
    // The avatar's notices the window follows, in subscription order.
    static constexpr std::array<uint32_t, 19> kAvatarCodes = {
        58, 85, 92, 93, 104, 105, 106, 108, 109, 110, 117, 134, 140, 141, 142, 143, 148, 149, 127};
    // The generic action that asks to leave black ops.
    static constexpr uint32_t kLeaveBlackOpsAction = 57;

    // The widgets by lookup order (the slots' widgets are kept apart).
    enum Widget : int32_t {
        kCloseButton,
        kHelpButton,
        kSoldierTab,
        kAchievementsTab,
        kEventTab,
        kMissionTab,
        kSoldierPage,
        kCharacterName,
        kBattleRank,
        kBattleProgressLarge,
        kBattleProgressSmall,
        kCommandRank,
        kCommandProgressLarge,
        kCommandProgressSmall,
        kCertificationPoints,
        kGriefPoints,
        kImprintPage,
        kImprintedText,
        kCaptureProgress,
        kCaptureText,
        kKillProgress,
        kKillText,
        kCertificationPage,
        kCertificationList,
        kFlairButton,
        kStatsButton,
        kBlackOpsButton,
        kBlackOpsTimer,
        kAchievementsPage,
        kAwardProgressButton,
        kDateHeading,
        kNameHeading,
        kTypeHeading,
        kTitleHeading,
        kAwardList,
        kEventPage,
        kEventHeader,
        kEventList,
        kCompletedOn,
        kCompletedOff,
        kMissionPage,
        kMissionList,
        kMissionDescription,
        kMissionRequirement,
        kStartMission,
        kShowMissionStatus,
        kWidgetCount
    };
    // Per implant slot and per display slot.
    enum SlotWidget : int32_t { kImplantGrid, kImplantProgress, kImplantCheck };
    enum DisplayWidget : int32_t { kDisplayPage, kDisplayName, kDisplayIcon };

    explicit CharacterInfoOverlay(const ClientContext& context);
    ~CharacterInfoOverlay() override;

    // The Missions tab reaches the training missions through here.
    static void SetMissionLink(CharacterMissionLink* link);
    static CharacterMissionLink* GetMissionLink();

    // --- the window (CharacterInfoOverlay.cpp) ----------------------------------
    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxPressed(UIWidget* box) override;
    void OnCheckboxSet(UIWidget* box) override;
    void OnListboxSelect(UIWidget* list) override;
    void OnListboxDoubleClick(UIWidget* list) override;
    void OnPagePacked(UIWidget* page) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    // At most once a game-clock second: the black-ops time.
    void OnClock(GameClock* clock) override;

    // Opens the window on the Missions tab.
    void ShowMissionTab();
    void SelectTab(int32_t tab);
    void BindAvatar(GameObject* object);
    void UnbindAvatar();
    // A display slot (0..2) shows the award (-1 none): asked of the world
    // server for the bound avatar; nothing for another slot or no avatar.
    void SendDisplayedAward(int32_t slot, int32_t award);
    // The per-game-frame step: the implant bars.
    void UpdateGameFrame(float seconds);
    // A new world session: the award list and display slots start over.
    void Reset();

    // --- the Soldier tab (CharacterInfoSoldier.cpp) -----------------------------
    void RefreshSummary();
    void ClearSummary();
    // The battle rank's progress on its two bars: the large one in tenths,
    // the small one inside the current tenth.
    void ShowBattleProgress(float progress);
    void RefreshBlackOpsTimer();
    void RefreshBfmImprint();
    void ClearBfmImprint();
    void RefreshCertifications();
    void RefreshImplants();
    void RefreshImplantSlot(int32_t slot);
    // The slot's initialisation bar from the HUD's action progress.
    void StartImplantTimer(int32_t slot, float fraction, GameObject* avatar);
    void UpdateImplantTimers();

    // --- the Achievements tab (CharacterInfoAwards.cpp) --------------------------
    // An award granted or taken away, after the game applied it.
    void OnAvatarAward(const AvatarAwardMessage& message);
    void SortAwardList(UIWidget* heading);
    void RefreshDisplayedAwards();
    void ResetDisplayedAward(int32_t slot);
    void ResetDisplayedAwards();
    void ClearAwardList();

    // --- the Events and Missions tabs (CharacterInfoMissions.cpp) ----------------
    void RefreshEvents();
    void RefreshMissions();
    void ShowMissionRequirements(const MissionData& mission);
    void StartSelectedMission(StringRef name);

    int32_t GetCurrentTab() const { return mCurrentTab; }
    uint32_t GetFilled() const { return mFilled; }
    Avatar* GetBoundAvatar() const { return mAvatar; }
    UIWidget* GetWidgetAt(Widget which) const { return mWidgets[which]; }
    UIWidget* GetSlotWidget(int32_t slot, SlotWidget which) const;
    UIWidget* GetDisplayWidget(int32_t slot, DisplayWidget which) const;
    const Shortcut& GetImplantShortcut(int32_t slot) const { return mImplantShortcuts[slot]; }
    uint32_t GetImplantTimerStart(int32_t slot) const { return mImplantTimerStart[slot]; }
    uint32_t GetImplantTimerEnd(int32_t slot) const { return mImplantTimerEnd[slot]; }
    int32_t GetFrameSteps() const { return mFrameSteps; }

private:
    const ClientContext& mContext;
    template <class T>
    T* Get(Widget which) const {
        return static_cast<T*>(mWidgets[which]);
    }
    HUD* Hud();
    void LookUpWidgets(UIWidget* page);
    void ObserveAvatarCodes(bool on);
    void ObserveGameCodes(bool on);
    void ShowMissionButtons(bool missionRunning);
    // The award list's selection and a carried award go (the tabs but
    // Achievements).
    void DropAwardSelection();
    void SetFilterPair(bool filterOn);
    bool IsFilterOn() const;
    void OnSlotPointer(UIWidget* widget, const UIMessage& message);
    void OnImplantCheck(int32_t slot, bool checked);
    void OnAwardSelected();
    void OnMissionSelected();
    int32_t FindSlot(const UIWidget* widget, SlotWidget which) const;
    int32_t FindDisplay(const UIWidget* widget) const;

    uint32_t mFilled = 0;
    Avatar* mAvatar = nullptr;
    int32_t mCurrentTab = kSoldier;
    std::array<UIWidget*, kWidgetCount> mWidgets{};
    std::array<std::array<UIWidget*, 3>, kSlotCount> mSlotWidgets{};
    std::array<std::array<UIWidget*, 3>, kSlotCount> mDisplayWidgets{};
    std::array<Shortcut, kSlotCount> mImplantShortcuts{};
    std::array<uint32_t, kSlotCount> mImplantTimerStart{};
    std::array<uint32_t, kSlotCount> mImplantTimerEnd{};
    uint32_t mImplantTimerLastUpdate = 0;
    uint32_t mBlackOpsTimerLastUpdate = 0;
    bool mClockRegistered = false;
    int32_t mFrameSteps = 0;
};
