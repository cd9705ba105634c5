#pragma once
#include <array>
#include <cstdint>
#include <memory>

class HUD;
class HUDWindow;
class KNUIModule;
class UIPage;

// The HUD's windows bound by path, in creation order: each row says the
// window's role, the path of its widget under the "hud" page, how it is made
// and what the HUD does with it right after binding.
enum class HUDRole : int32_t {
    kStatusOverlay,
    kVoiceMacro,
    kRadar,
    kSquadList,
    kFriendsList,
    kExclamationHelp,
    kTrainingWarning,
    kTrainingSelect,
    kCharacterPane,
    kStatisticsPane,
    kAwardProgress,
    kVehicleIcons,
    kDetailedDamageDisplay,
    kShortcutPage,
    kActiveItems,
    kMailPane,
    kOutfitPane,
    kOutfitCreationPane,
    kOutfitListPane,
    kPlayerPane,
    kOverheadMap,
    kSoldierManagement,
    kPlayerInterfaceMenu,
    kEscapeMenu,
    kFlairDialog,
    kBugReport,
    kAlarm,
    kVoiceHost,
    kSoulMark,
    kAddSoulMark,
    kRespawnMenu,
    kCaptureFlagStatus,
    kRabbitStatus,
    kPowerOutageProgress,
    kScores,
    kSessionStats,
    kChatOptions,
    kMissionStatus,
    kOutfitInvitation,
    kSquadInvitation,
    kPlatoonInvitation,
    kVoiceInvitation,
    kSquadInvitationRequest,
    kPerformance,
    kCombatEngineering,
    kAvatarOxygen,
    kVehicleOxygen,
    kRankPopup,
    kAwardPopup,
    kWarpQueue,
    kSquadOrder,
    kSquadHomeBase,
    kIME,
    kCount
};

inline constexpr size_t kHUDRoleCount = static_cast<size_t>(HUDRole::kCount);

// What the HUD does with a window right after binding it.  kKeep leaves the
// visibility the widget has in the markup; kLayout leaves what the window's
// own layout (the user's layout file) made of it.
enum class HUDAttachAction : uint8_t { kKeep, kHide, kShow, kLayout };

struct HUDWindowRow {
    HUDRole role;
    const char* path;
    std::unique_ptr<HUDWindow> (*make)(HUD& hud);
    HUDAttachAction action;
};

// The HUD's windows by role and the page they sit on: what a face of the
// HUD that only shows, hides and asks its windows reaches.  The HUD owns
// the windows and the page, and each face that takes a set lives inside it.
class HUDWindowSet {
public:
    using Slots = std::array<std::unique_ptr<HUDWindow>, kHUDRoleCount>;

    HUDWindowSet(const Slots& windows, const KNUIModule& module)
        : mWindows(windows), mModule(module) {}

    HUDWindow* Get(HUDRole role) const { return mWindows[static_cast<size_t>(role)].get(); }
    template <class T>
    T* As(HUDRole role) const {
        return static_cast<T*>(Get(role));
    }
    // Made, bound to its widget and showing.
    bool IsVisible(HUDRole role) const;
    // The page the HUD is bound to; null while it is bound to none.
    UIPage* Page() const;

private:
    const Slots& mWindows;
    const KNUIModule& mModule;
};

// The rows in creation order (one per role, in the enum's order).
const std::array<HUDWindowRow, kHUDRoleCount>& GetHUDWindowTable();

// The windows that DetachPage unbinds, in its order (the dialog controllers
// and the minimise bar, which are no table windows, follow them).
const std::array<HUDRole, 42>& GetHUDDetachOrder();

// One step of the HUD's deletion: a table window, or one of the objects made
// before any widget lookup, at its place in the order.
enum class HUDDeleteStep : int32_t {
    kWindow,
    kDialogControllers,
    kDragAndDropManager,
    kDamageIndicator,
    kGriefIndicator,
    kIcons,
    kMinimizeBar,
};
struct HUDDeleteEntry {
    HUDDeleteStep step;
    HUDRole role;  // for kWindow
};
// Every table window once, with the other objects among them.
const std::array<HUDDeleteEntry, kHUDRoleCount + 6>& GetHUDDeleteOrder();
