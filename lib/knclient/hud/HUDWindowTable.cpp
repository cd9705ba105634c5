/*
 * Describes the HUD's windows as data: one table says how each window is made, which widget path
 * it belongs to and what happens right after binding, and two lists give the orders for unbinding
 * and deleting. The rows point at small factory templates with one shared signature, so a caller
 * can walk the table without knowing the class of a window. HUDWindowSet finds the finished
 * windows by using the role's number as the slot index. The enum, the table and the delete order
 * therefore have to change together when a role is added or removed, and the detach order too if
 * it names that role.
 */
#include "knclient/hud/HUDWindowTable.h"

#include "knclient/hud/chat/HUDAcceptVoiceInvitation.h"
#include "knclient/hud/chat/HUDChatOptions.h"
#include "knclient/hud/chat/HUDVoiceHost.h"
#include "knclient/hud/chat/VoiceMacro.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/radar/Radar.h"
#include "knclient/hud/social/FriendsList.h"
#include "knclient/hud/social/HUDAcceptOutfitInvitation.h"
#include "knclient/hud/social/HUDAddSoulMark.h"
#include "knclient/hud/social/HUDMailPane.h"
#include "knclient/hud/social/HUDOutfitCreationPane.h"
#include "knclient/hud/social/HUDOutfitListPane.h"
#include "knclient/hud/social/HUDOutfitPane.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/social/HUDSoulMark.h"
#include "knclient/hud/squads/HUDAcceptPlatoonInvitation.h"
#include "knclient/hud/squads/HUDAcceptSquadInvitation.h"
#include "knclient/hud/squads/HUDRequestSquadInvitation.h"
#include "knclient/hud/squads/SquadHomeBaseDialog.h"
#include "knclient/hud/squads/SquadList.h"
#include "knclient/hud/squads/SquadOrderDialog.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/hud/status/HUDAvatarOxygen.h"
#include "knclient/hud/status/HUDAwardPopup.h"
#include "knclient/hud/status/HUDAwardProgress.h"
#include "knclient/hud/status/HUDCombatEngineering.h"
#include "knclient/hud/status/HUDHeldTimedObject.h"
#include "knclient/hud/status/HUDPerformance.h"
#include "knclient/hud/status/HUDPowerOutageProgress.h"
#include "knclient/hud/status/HUDRankPopup.h"
#include "knclient/hud/status/HUDScores.h"
#include "knclient/hud/status/HUDSessionStats.h"
#include "knclient/hud/status/HUDStatusOverlay.h"
#include "knclient/hud/status/HUDVehicleIcon.h"
#include "knclient/hud/status/HUDVehicleOxygen.h"
#include "knclient/hud/status/HUDVehicleStatus.h"
#include "knclient/hud/status/MissionStatus.h"
#include "knclient/hud/views/CharacterInfoOverlay.h"
#include "knclient/hud/views/HUDSoldierManagement.h"
#include "knclient/hud/views/StatisticsInfoOverlay.h"
#include "knclient/hud/windows/ExclamationHelp.h"
#include "knclient/hud/windows/HUDAlarm.h"
#include "knclient/hud/windows/HUDBugReport.h"
#include "knclient/hud/windows/HUDEscape.h"
#include "knclient/hud/windows/HUDFlairDialog.h"
#include "knclient/hud/windows/HUDRabbit.h"
#include "knclient/hud/windows/HUDRespawnMenu.h"
#include "knclient/hud/windows/HUDShortcutsOverlay.h"
#include "knclient/hud/windows/IMEPage.h"
#include "knclient/hud/windows/PlayerInterfaceMenu.h"
#include "knclient/hud/windows/TrainingSelect.h"
#include "knclient/hud/windows/TrainingWarning.h"
#include "knclient/hud/windows/WarpQueueDialog.h"
#include "knclient/ui/HUDWindow.h"
#include "knclient/ui/KNUIModule.h"

namespace {
namespace FILE_LOCAL {

// For windows with a default constructor. The HUD is taken but not used, so that this factory has
// the same function type as the other two and fits HUDWindowRow::make.
template <class T>
std::unique_ptr<HUDWindow> Make(HUD& hud) {
    (void)hud;
    // The pointer converts to the base type on return, so T has to derive publicly from HUDWindow.
    // The window is later deleted through that base, which therefore needs a virtual destructor.
    return std::make_unique<T>();
}

// For windows that are built from the HUD itself instead of its context: the rabbit, warp queue,
// squad order and squad home base rows use it.
template <class T>
std::unique_ptr<HUDWindow> MakeWithHud(HUD& hud) {
    return std::make_unique<T>(hud);
}

// A window that takes what it uses of the client from the HUD's context.
template <class T>
std::unique_ptr<HUDWindow> MakeWithContext(HUD& hud) {
    // Context() is called when the window is made, not when the table is built, so the HUD's
    // context has to be ready before the rows are walked.
    return std::make_unique<T>(hud.Context());
}

using R = HUDRole;
using A = HUDAttachAction;

}  // namespace FILE_LOCAL
}  // namespace

// The order of the tests matters: an empty slot must not be dereferenced, and a window without a
// widget counts as hidden without being asked for its own state.
bool HUDWindowSet::IsVisible(HUDRole role) const {
    // Get indexes the slots without a range check, so the role has to be a real one; kCount would
    // read one past the end.
    const HUDWindow* window = Get(role);
    return window != nullptr && window->GetWidget() != nullptr && window->IsVisible();
}

// Asks the module on each call instead of keeping the pointer, so a set made before the page is
// bound sees the page later, and sees null again once the module has none.
UIPage* HUDWindowSet::Page() const {
    return mModule.GetPage();
}

// The place of a row equals the number of its role: kRadar is 2 and has the third row. The
// compiler does not compare the two orders, so a new role goes in at the same place in the enum
// and here.
const std::array<HUDWindowRow, kHUDRoleCount>& GetHUDWindowTable() {
    using namespace FILE_LOCAL;
    // The size follows kHUDRoleCount, now 53. One row too many does not compile, but one too few
    // does: the last row is then filled with zeros, so its role reads as kStatusOverlay and its
    // path and make are null. The rows of kStatusOverlay and kShortcutPage name widgets inside
    // ActiveItems and come before the row of ActiveItems itself.
    static const std::array<HUDWindowRow, kHUDRoleCount> table{{
        {R::kStatusOverlay, "ActiveItems.SoldierStatus", &Make<HUDStatusOverlay>, A::kKeep},
        {R::kVoiceMacro, "VoiceMacro", &MakeWithContext<VoiceMacro>, A::kHide},
        {R::kRadar, "Radar", &MakeWithContext<Radar>, A::kKeep},
        {R::kSquadList, "SquadList", &MakeWithContext<SquadList>, A::kKeep},
        {R::kFriendsList, "FriendsList", &Make<FriendsList>, A::kKeep},
        {R::kExclamationHelp, "ExclamationHelp", &MakeWithContext<ExclamationHelp>, A::kKeep},
        {R::kTrainingWarning, "OKDialog", &MakeWithContext<TrainingWarning>, A::kHide},
        {R::kTrainingSelect, "TrainingZone", &MakeWithContext<TrainingSelect>, A::kHide},
        {R::kCharacterPane, "CharacterPane", &MakeWithContext<CharacterInfoOverlay>, A::kHide},
        {R::kStatisticsPane, "StatisticsPane", &MakeWithContext<StatisticsInfoOverlay>, A::kHide},
        {R::kAwardProgress, "AwardProgress", &MakeWithContext<HUDAwardProgress>, A::kHide},
        {R::kVehicleIcons, "VehicleIcons", &MakeWithContext<HUDVehicleIcon>, A::kHide},
        {R::kDetailedDamageDisplay, "DetailedDamageDisplay", &MakeWithContext<HUDVehicleStatus>,
         A::kHide},
        {R::kShortcutPage, "ActiveItems.ShortcutPage", &MakeWithContext<HUDShortcutsOverlay>,
         A::kShow},
        {R::kActiveItems, "ActiveItems", &MakeWithContext<HUDActiveItemOverlay>, A::kLayout},
        {R::kMailPane, "Mail", &MakeWithContext<HUDMailPane>, A::kKeep},
        {R::kOutfitPane, "OutfitPane", &MakeWithContext<HUDOutfitPane>, A::kKeep},
        {R::kOutfitCreationPane, "OutfitCreationPane", &MakeWithContext<HUDOutfitCreationPane>,
         A::kKeep},
        {R::kOutfitListPane, "OutfitListPane", &MakeWithContext<HUDOutfitListPane>, A::kKeep},
        {R::kPlayerPane, "PlayerPane", &MakeWithContext<HUDPlayerPane>, A::kHide},
        {R::kOverheadMap, "OverheadMap", &MakeWithContext<OverheadMapUI>, A::kHide},
        {R::kSoldierManagement, "SoldierManagement", &MakeWithContext<HUDSoldierManagement>,
         A::kLayout},
        {R::kPlayerInterfaceMenu, "PlayerInterfaceMenu", &Make<PlayerInterfaceMenu>, A::kKeep},
        {R::kEscapeMenu, "EscapeMenu", &MakeWithContext<HUDEscape>, A::kKeep},
        {R::kFlairDialog, "FlairDialog", &Make<HUDFlairDialog>, A::kHide},
        {R::kBugReport, "BugReportPane", &MakeWithContext<HUDBugReport>, A::kKeep},
        {R::kAlarm, "Alarm", &MakeWithContext<HUDAlarm>, A::kKeep},
        {R::kVoiceHost, "VoiceHost", &Make<HUDVoiceHost>, A::kKeep},
        {R::kSoulMark, "SoulMark", &MakeWithContext<HUDSoulMark>, A::kKeep},
        {R::kAddSoulMark, "AddSoulMark", &Make<HUDAddSoulMark>, A::kKeep},
        {R::kRespawnMenu, "RespawnMenu", &Make<HUDRespawnMenu>, A::kKeep},
        {R::kCaptureFlagStatus, "CaptureFlagStatus", &MakeWithContext<HUDHeldTimedObject>,
         A::kHide},
        {R::kRabbitStatus, "RabbitStatus", &MakeWithHud<HUDRabbit>, A::kHide},
        {R::kPowerOutageProgress, "PowerOutageProgress", &MakeWithContext<HUDPowerOutageProgress>,
         A::kKeep},
        {R::kScores, "Scores", &MakeWithContext<HUDScores>, A::kHide},
        {R::kSessionStats, "SessionStats", &MakeWithContext<HUDSessionStats>, A::kLayout},
        {R::kChatOptions, "ChatOptions", &MakeWithContext<HUDChatOptions>, A::kKeep},
        {R::kMissionStatus, "MissionStatus", &MakeWithContext<MissionStatus>, A::kHide},
        {R::kOutfitInvitation, "AcceptOutfitInvitation", &Make<HUDAcceptOutfitInvitation>,
         A::kKeep},
        {R::kSquadInvitation, "AcceptSquadInvitation", &Make<HUDAcceptSquadInvitation>, A::kKeep},
        {R::kPlatoonInvitation, "AcceptPlatoonInvitation", &Make<HUDAcceptPlatoonInvitation>,
         A::kKeep},
        {R::kVoiceInvitation, "AcceptVoiceInvitation", &Make<HUDAcceptVoiceInvitation>, A::kKeep},
        {R::kSquadInvitationRequest, "RequestSquadInvitation",
         &MakeWithContext<HUDRequestSquadInvitation>, A::kKeep},
        {R::kPerformance, "Performance", &MakeWithContext<HUDPerformance>, A::kLayout},
        {R::kCombatEngineering, "CombatEngineering", &MakeWithContext<HUDCombatEngineering>,
         A::kLayout},
        {R::kAvatarOxygen, "AvatarOxygen", &Make<HUDAvatarOxygen>, A::kKeep},
        {R::kVehicleOxygen, "VehicleOxygen", &Make<HUDVehicleOxygen>, A::kKeep},
        {R::kRankPopup, "RankPopup", &Make<HUDRankPopup>, A::kKeep},
        {R::kAwardPopup, "AwardPopup", &Make<HUDAwardPopup>, A::kKeep},
        {R::kWarpQueue, "WarpQueueDialog", &MakeWithHud<WarpQueueDialog>, A::kHide},
        {R::kSquadOrder, "SquadOrderDialog", &MakeWithHud<SquadOrderDialog>, A::kHide},
        {R::kSquadHomeBase, "SquadHomeBaseBindDialog", &MakeWithHud<SquadHomeBaseDialog>, A::kHide},
        {R::kIME, "IME", &Make<IMEPage>, A::kKeep},
    }};
    // The table is static and const, so the reference stays valid between calls and callers share
    // one copy.
    return table;
}

// This order is not the creation order: the radar and the panes come first and the status overlay
// is twelfth. Eleven roles are not in it, namely the mail pane, power outage, session stats, chat
// options, mission status, both popups, the warp queue, both squad dialogs and the IME page, so a
// walk over this list does not reach them.
const std::array<HUDRole, 42>& GetHUDDetachOrder() {
    using FILE_LOCAL::R;
    // The 42 is written out here, in the return type and in the header, and all three have to
    // change with the list. If an entry is removed without that, the free place at the end becomes
    // value 0, kStatusOverlay, which then comes up twice.
    static const std::array<HUDRole, 42> order{
        R::kRadar,
        R::kCharacterPane,
        R::kStatisticsPane,
        R::kAwardProgress,
        R::kActiveItems,
        R::kVehicleIcons,
        R::kDetailedDamageDisplay,
        R::kOutfitPane,
        R::kOutfitCreationPane,
        R::kOutfitListPane,
        R::kPlayerPane,
        R::kStatusOverlay,
        R::kVoiceMacro,
        R::kPerformance,
        R::kCombatEngineering,
        R::kSquadList,
        R::kFriendsList,
        R::kExclamationHelp,
        R::kTrainingWarning,
        R::kTrainingSelect,
        R::kOverheadMap,
        R::kShortcutPage,
        R::kSoldierManagement,
        R::kPlayerInterfaceMenu,
        R::kEscapeMenu,
        R::kFlairDialog,
        R::kBugReport,
        R::kAlarm,
        R::kVoiceHost,
        R::kSoulMark,
        R::kAddSoulMark,
        R::kRespawnMenu,
        R::kCaptureFlagStatus,
        R::kRabbitStatus,
        R::kScores,
        R::kOutfitInvitation,
        R::kSquadInvitation,
        R::kPlatoonInvitation,
        R::kVoiceInvitation,
        R::kSquadInvitationRequest,
        R::kAvatarOxygen,
        R::kVehicleOxygen,
    };
    return order;
}

// The 53 windows and 6 other objects make 59 entries. The order differs from both creation and
// detaching: kMailPane is the sixteenth window made but goes near the end, after the minimise bar,
// and the dialog controllers go between kSquadInvitationRequest and kSquadList.
const std::array<HUDDeleteEntry, kHUDRoleCount + 6>& GetHUDDeleteOrder() {
    using FILE_LOCAL::R;
    using S = HUDDeleteStep;
    // A reader has to check the step before using the role: the entries that are not windows carry
    // kCount, which is 53 while the slots run from 0 to 52. A missing entry would be filled with
    // zeros, which reads as kWindow with kStatusOverlay and names that window a second time.
    static const std::array<HUDDeleteEntry, kHUDRoleCount + 6> order{{
        {S::kWindow, R::kRadar},
        {S::kWindow, R::kCharacterPane},
        {S::kWindow, R::kStatisticsPane},
        {S::kWindow, R::kAwardProgress},
        {S::kWindow, R::kActiveItems},
        {S::kWindow, R::kVehicleIcons},
        {S::kWindow, R::kDetailedDamageDisplay},
        {S::kWindow, R::kOutfitPane},
        {S::kWindow, R::kOutfitCreationPane},
        {S::kWindow, R::kOutfitListPane},
        {S::kWindow, R::kPlayerPane},
        {S::kWindow, R::kStatusOverlay},
        {S::kWindow, R::kVoiceMacro},
        {S::kWindow, R::kOverheadMap},
        {S::kWindow, R::kShortcutPage},
        {S::kWindow, R::kSoldierManagement},
        {S::kWindow, R::kPlayerInterfaceMenu},
        {S::kWindow, R::kEscapeMenu},
        {S::kWindow, R::kFlairDialog},
        {S::kWindow, R::kBugReport},
        {S::kWindow, R::kAlarm},
        {S::kWindow, R::kVoiceHost},
        {S::kWindow, R::kSoulMark},
        {S::kWindow, R::kAddSoulMark},
        {S::kWindow, R::kRespawnMenu},
        {S::kWindow, R::kCaptureFlagStatus},
        {S::kWindow, R::kRabbitStatus},
        {S::kWindow, R::kScores},
        {S::kWindow, R::kSessionStats},
        {S::kWindow, R::kChatOptions},
        {S::kWindow, R::kMissionStatus},
        {S::kWindow, R::kOutfitInvitation},
        {S::kWindow, R::kSquadInvitation},
        {S::kWindow, R::kPlatoonInvitation},
        {S::kWindow, R::kVoiceInvitation},
        {S::kWindow, R::kSquadInvitationRequest},
        {S::kDialogControllers, R::kCount},
        {S::kWindow, R::kSquadList},
        {S::kWindow, R::kFriendsList},
        {S::kWindow, R::kExclamationHelp},
        {S::kWindow, R::kTrainingWarning},
        {S::kWindow, R::kTrainingSelect},
        {S::kWindow, R::kPerformance},
        {S::kWindow, R::kCombatEngineering},
        {S::kDragAndDropManager, R::kCount},
        {S::kWindow, R::kAvatarOxygen},
        {S::kWindow, R::kVehicleOxygen},
        {S::kDamageIndicator, R::kCount},
        {S::kGriefIndicator, R::kCount},
        {S::kWindow, R::kRankPopup},
        {S::kWindow, R::kAwardPopup},
        {S::kIcons, R::kCount},
        {S::kWindow, R::kWarpQueue},
        {S::kWindow, R::kSquadOrder},
        {S::kWindow, R::kSquadHomeBase},
        {S::kWindow, R::kIME},
        {S::kMinimizeBar, R::kCount},
        {S::kWindow, R::kMailPane},
        {S::kWindow, R::kPowerOutageProgress},
    }};
    // A new role makes the array one longer by itself through kHUDRoleCount, so it needs its
    // kWindow entry in the list. A new kind of object needs a HUDDeleteStep value, and the 6
    // raised here and in the header.
    return order;
}
