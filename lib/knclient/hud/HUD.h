#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/CommandParser.h"
#include "core/text/StringRef.h"
#include "knclient/hud/HUDCharacterPanes.h"
#include "knclient/hud/HUDCrosshairs.h"
#include "knclient/hud/HUDGameModes.h"
#include "knclient/hud/HUDIndicators.h"
#include "knclient/hud/HUDMessages.h"
#include "knclient/hud/HUDNotices.h"
#include "knclient/hud/HUDObjectViews.h"
#include "knclient/hud/HUDProgress.h"
#include "knclient/hud/HUDPrompts.h"
#include "knclient/hud/HUDStatusRefresh.h"
#include "knclient/hud/HUDToolWindows.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/status/HUDResistanceSource.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/KorvaneUIHud.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UIEventCallback.h"
#include "ui/UITypes.h"

class Avatar;
class AvatarViewer;
class ChatManagerLink;
class ChatOverlay;
class ItemTransactionResultMessage;
class ChatMsg;
class ClientChatManager;
class GameScoreUpdateMessage;
class RabbitUpdateMessage;
class SessionFace;
class GameObject;
class HUDCentreMessage;
class HUDCrosshair;
class HUDCrosshairLink;
class HUDMapSquadLink;
class HUDDamage;
class HUDDialog;
class HUDDialogController;
class HUDDragAndDropManager;
class HUDEscape;
class HUDGameHudHost;
struct GameHud;
class OverheadMapUI;
class HUDGrief;
class GunnerVisor;
class HUDIcon;
class HUDMinimizeOverlay;
class HUDSessionReceiver;
class TradeViewUI;
class HUDView;
class IMEPage;
class UIPage;
class UIProgressbar;
class UIText;
class UIWidget;
struct HUDEscapeLinks;
struct KillLineParty;

// The in-game UI module: the module of the page "hud".  It owns every
// in-game window (the table of HUDWindowTable.h) and binds them to the page
// when it is attached, keeps the crosshairs and the mouse-capture state,
// the action progress bar and the info widgets, and answers the game
// session (GameHud) and the sessions (HUDInterface) through the two
// small objects it owns for them.
//
// Split by topic: construction, attach and destruction in HUD.cpp; the
// per-frame steps, layout, zoom and debug text in HUDUpdate.cpp; dialogs in
// their own.  The object-view registry is a part the HUD owns
// (HUDObjectViews), made with the HUD and its context.  The families of
// operations that keep little state of their own are faces the HUD
// inherits, each with its header and source, made with the HUD and reaching
// it through the reference they take (the HUD names them its friends): the
// centre message and chat printing (HUDMessages), the catalogue and prompts
// (HUDPrompts), the indicators (HUDIndicators), the progress bar, info
// widgets and feedback (HUDProgress) and the crosshairs, cursor windows and
// chat input (HUDCrosshairs).  The notices handed on (HUDNotices), the status
// bars (HUDStatusRefresh) and the tools' windows (HUDToolWindows) use only
// what the HUD shows everyone; the information panes (HUDCharacterPanes) and
// the game modes' windows (HUDGameModes) take only the HUD's windows and page
// (HUDWindowSet).
class HUD : public KorvaneUIHud,
            public CommandParserInterface,
            public GameObjectObserver,
            public UIEventCallback,
            public HUDMessages,
            public HUDPrompts,
            public HUDNotices,
            public HUDIndicators,
            public HUDCharacterPanes,
            public HUDGameModes,
            public HUDToolWindows,
            public HUDStatusRefresh,
            public HUDProgress,
            public HUDCrosshairs {
public:
    // The camera's default field of view: magnifications are measured
    // against it.
    static constexpr float kDefaultFieldOfView = 1.1219975f;
    HUD* AsGameHud() override { return this; }
    // The console command "hprint".
    static constexpr int32_t kCommandHprint = 0;
    // The performance-monitor section around the game-frame step.
    static constexpr int32_t kPerformanceSection = 50;
    // The client setting that keeps the engine statistics off the debug
    // panel (the display word's bit, which the traffic log shares), and the
    // one of the system word that lists the battle frame's resistances.
    static constexpr uint32_t kSettingNoEngineStatistics = 0x4000000;
    static constexpr uint32_t kSettingResistanceLines = 0x2;
    // Progress bar types with their own colour and label.
    enum ProgressType : int32_t {
        kProgressHack = 1,
        kProgressRepair = 2,
        kProgressHeal = 3,
        kProgressRevive = 5,
        kProgressChargeModule = 10,
        kProgressLazer = 11,
        kProgressUpgradeShield = 12,
        kProgressUpgradeAmmo = 13,
        kProgressUpgrade = 14,
    };
    // The sound of a hit taken in a vehicle.
    static constexpr const char* kVehicleHitSound = "vehicle_hit.wav";
    static constexpr float kVehicleHitRange = 10.0f;

    // The HUD over the program's context; its windows, views and dialogs
    // take what they use from it.
    explicit HUD(const ClientContext& context);
    // A HUD over the services in the hub (a tool's or a test's own HUD).
    HUD();
    ~HUD() override;

    const ClientContext& Context() const { return mContext; }
    // The game session the HUD shows: the one the program hands over when
    // it makes the session (null: the process's current session).
    SessionFace* Session() const;
    void SetSession(SessionFace* session) { mSession = session; }
    // The chat manager of the process, taken when the HUD is made and again
    // when it binds a page (a restarted manager is the one it binds); ready
    // for use (its first use initialises it).
    ClientChatManager& Chat() const;

    // --- the module (HUD.cpp) ---------------------------------------------------
    // Builds every window and binds it to the page; a null page makes the
    // windows bound to nothing.
    void AttachPage(UIPage* page) override;
    void DetachPage() override;
    // Once a UI frame with the UI clock's milliseconds (HUDUpdate.cpp).
    void Update(uint32_t now) override;
    // Once a game frame with the clamped frame time (HUDUpdate.cpp).
    void UpdateGameFrame(float seconds);
    void UpdateLayout() override;
    // The UI module's camera step; a field of view of 0 or less magnifies
    // nothing.
    void SetFieldOfView(float radians) override;
    float GetFieldOfView() const { return mFieldOfView; }
    void SetTargetName(const std::u16string& text);
    const std::u16string& GetTargetName() const { return mTargetName; }
    // Appends "\#RRGGBB<text>" and a line feed to the statistics panel;
    // nothing when the panel was not built.
    void AddDebugLine(const std::string& text, int32_t colour);
    void ClearDebugText();
    UIText* GetDebugText() const { return mDebugText; }
    // Where the resistance lines come from (not owned; null: none shown).
    void SetResistanceSource(HUDResistanceSource* source) { mResistances = source; }
    // One resistance line: "kind (N%)" with "!" before the ")" when the
    // entry's flag is clear, and "part: " first for a sub-part's entry.
    static std::string FormatResistanceLine(const std::string& part,
                                            const HUDResistanceSource::Entry& entry);

    // --- KorvaneUIHud ------------------------------------------------------------
    void PrintChatLine(const std::string& text) override;
    // The launcher shows the keys bound to its panes' toggles again.
    void RefreshKeyLabels() override;
    // The screen was fitted: the page and the windows are laid out again.
    void Refresh(int32_t width, int32_t height) override;
    void CaptureMouseCursor() override;
    void ReleaseMouseCursor(bool force) override;
    bool IsCursorShown() const override;
    void SetShowCursor(bool show) override;
    void SetWantsInput(const char* value) override;
    bool IsOverheadMapOpen() const override;
    // The overhead map window (HUDOverheadMap.cpp); null while detached.
    OverheadMapUI* GetOverheadMap() const;
    void ShowOverheadMap() override;
    void HideOverheadMap() override;
    void ResetOverheadMapView() override;
    void ChangeOverheadMapPan(uint32_t set, uint32_t clear) override;
    KorvaneUIMinimizeBar* GetMinimizeBar() override;
    void CloseAllWindowsAndReset() override;
    // The world session closed: the inbox empties.
    void ClearMail() override;
    // The launcher's titles, keys and button states again (the player's
    // outfit state changed).
    void RefreshSoldierManagement();
    void ResetCharacterPanes() override;
    void HideActionProgress() override;
    void RefreshShortcutBar() override;
    // The module's frame: the measured rate to the performance pane.
    void SetPerformanceFrameRate(float framesPerSecond) override;
    bool IsTrainingWarningVisible() const override;
    // The hud page and the voice invitation window are both visible.
    bool IsVoiceInvitationOpen() const;
    void ReleaseMouseCapture() override { ReleaseMouseCursor(true); }

    // CommandParserInterface: "hprint".
    bool HandleCommand(int id, const ArgList& args) override;
    // GameObjectObserver: the player's notices.
    void NotifyObjectChanged(GameObjectMessage* message) override;
    // UIEventCallback: the page itself under the mouse ends the skipped hover.
    void OnHoverIn(UIWidget* widget) override;

    // --- windows -----------------------------------------------------------------
    HUDWindow* GetWindow(HUDRole role) const { return mWindows[static_cast<size_t>(role)].get(); }
    template <class T>
    T* GetWindowAs(HUDRole role) const {
        return static_cast<T*>(GetWindow(role));
    }
    HUDMinimizeOverlay* GetMinimizeOverlay() const { return mMinimizeBar.get(); }
    HUDEscape* GetEscapeMenu() const;
    IMEPage* GetIMEPage() const;
    HUDDragAndDropManager* GetDragAndDropManager() const { return mDragAndDrop.get(); }
    HUDDamage* GetDamageIndicator() const { return mDamage.get(); }
    HUDGrief* GetGriefIndicator() const { return mGrief.get(); }
    HUDIcon* GetIcon(size_t slot) const {
        return slot < mIcons.size() ? mIcons[slot].get() : nullptr;
    }
    HUDDialogController* GetDialogController(size_t index) const {
        return index < mControllers.size() ? mControllers[index].get() : nullptr;
    }
    // What the escape menu reaches beyond the HUD; kept for menus made later.
    void SetEscapeLinks(const HUDEscapeLinks& links);
    const HUDEscapeLinks& GetEscapeLinks() const { return *mEscapeLinks; }
    const std::vector<std::string>& GetChatLines() const { return mChatLines; }

    // The game session's, the sessions' and the frame drawer's views of the
    // HUD.
    HUDGameHudHost& GetGameHudHost() const { return *mGameHost; }
    // The HUD's parts as the game session takes them (KorvaneGame::SetHud).
    GameHud GetGameHud() const;
    HUDSessionReceiver& GetSessionReceiver() const { return *mSessionReceiver; }
    HUDCrosshairLink& GetCrosshairLink() const { return *mCrosshairLink; }
    // The sight overlays the frame draws after the world: made at attach
    // over the page, rebuilt by the layout.
    GunnerVisor* GetGunnerVisor() const { return mGunnerVisor.get(); }

    // --- the player binding (HUDPlayerBinding.cpp) ----------------------------
    // The HUD listens to the player's object, his avatar, the tools and
    // weapons he holds or sits behind, and the vehicle he sits in with its
    // own carrier, each for its own codes.  A new player gets a new viewer
    // over the shared inventory and favourites sources.
    void SetPlayerObject(GameObject* object);
    // Stops listening to the player and his avatar, held objects and mounts.
    void ClearPlayerObject();
    // Listens to a held tool or weapon (never twice); nothing for null.  The
    // caller decides whether it becomes the held object.
    void SetHeldObject(GameObject* object);
    // Stops listening to one held object; false when it was not watched.  A
    // held object that goes is replaced by the next watched one the avatar
    // still carries.
    bool UnwatchHeldObject(GameObject* object);
    void UnwatchHeldObjects();
    // Listens to a vehicle the avatar sits in (or its carrier) and the
    // weapons of the avatar's seat, the first of which he then holds; null
    // watches the avatar's own held object instead.
    void WatchMountObject(GameObject* object);
    void UnwatchMountObjects();
    // Seated at a terminal mounted in a ground vehicle, the terminal's screen
    // opens; anywhere else the item strip's mount gauges are refreshed.
    void RefreshMountDisplay();
    GameObject* GetHeldObject() const { return mHeldObject; }
    GameObject* GetMountObject() const { return mMountObject; }
    GameObject* GetMountParent() const { return mMountParent; }
    const std::vector<GameObject*>& GetWatchedObjects() const { return mWatchedItems; }
    // The player's avatar viewer (HUDAvatarViewers.cpp); null without one.
    AvatarViewer* GetAvatarViewer() const { return mAvatarViewer.get(); }
    GameObject* GetPlayerObject() const { return mPlayerObject; }
    Avatar* GetPlayerAvatar() const { return mPlayerAvatar; }
    // The held weapon, or null while it is being removed (flags 0x100, 0x2000).
    GameObject* GetHeldWeapon() const;

    // --- crosshairs, cursor and chat input (HUDCrosshairs.h, HUDCrosshairs.cpp) ---------------
    void OpenChatInput(int32_t mode) override;
    void OpenChatInputWithText(const std::u16string& text) override;

    // --- progress bar, info widgets and feedback (HUDProgress.h, HUDProgress.cpp) -----------

    // --- the soldier's status bars (HUDStatusRefresh.h, HUDStatusRefresh.cpp) --------------------

    // The console's HUD colour: the page's marked widgets take it; nothing
    // while the HUD has no page.
    void SetHudColour(const UIColor& colour) override;

    // --- object views (the registry is HUDObjectViews.h, a part the HUD owns) ---
    using ViewFactory = HUDObjectViews::ViewFactory;
    HUDObjectViews& ObjectViews() { return mObjectViews; }
    const HUDObjectViews& ObjectViews() const { return mObjectViews; }
    HUDView* OpenObjectView(GameObject* object, int32_t mode, const UIPoint* position = nullptr) {
        return mObjectViews.OpenObjectView(object, mode, position);
    }
    HUDView* FindObjectView(const GameObject* object) {
        return mObjectViews.FindObjectView(object);
    }
    bool HasObjectView(const GameObject* object) const {
        return mObjectViews.HasObjectView(object);
    }
    HUDView* OpenView(std::unique_ptr<HUDView> view, const UIPoint* position = nullptr);
    void CloseObjectView(GameObject* object, bool closedByServer) {
        mObjectViews.CloseObjectView(object, closedByServer);
    }
    void RefreshObjectViews() { mObjectViews.RefreshObjectViews(); }
    bool ToggleObjectView(GameObject* object, int32_t mode, const UIPoint* position) {
        return mObjectViews.ToggleObjectView(object, mode, position);
    }
    void OpenObjectWithInventory(GameObject* own, GameObject* other) {
        mObjectViews.OpenObjectWithInventory(own, other);
    }
    void OpenVehicleLoadoutViews(GameObject* own, GameObject* vehicle) {
        mObjectViews.OpenVehicleLoadoutViews(own, vehicle);
    }
    void CloseViewsOfClass(uint32_t classId) { mObjectViews.CloseViewsOfClass(classId); }
    bool CloseView(HUDView* view) { return mObjectViews.CloseView(view); }
    void CloseAllObjectViews() override { mObjectViews.CloseAllObjectViews(); }
    void PurgeClosedViews() { mObjectViews.PurgeClosedViews(); }
    bool IsViewOpen(const HUDView* view) const { return mObjectViews.IsViewOpen(view); }
    size_t GetOpenViewCount() const { return mObjectViews.GetOpenViewCount(); }
    void SetOpenContainerViewer(HUDView* viewer) { mObjectViews.SetOpenContainerViewer(viewer); }
    HUDView* GetOpenContainerViewer() const { return mObjectViews.GetOpenContainerViewer(); }
    void SetTradeView(TradeViewUI* view) { mObjectViews.SetTradeView(view); }
    TradeViewUI* GetTradeView() const { return mObjectViews.GetTradeView(); }
    TradeViewUI* StartTrade(GameObject* other, bool initiator) {
        return mObjectViews.StartTrade(other, initiator);
    }
    void OpenPlayerMenu(GameObject* target) { mObjectViews.OpenPlayerMenu(target); }

    // --- dialogs (HUDDialogs.cpp) -------------------------------------------
    // A dialog on a copy of "OKDialog" (or "OKCancelDialog"), hidden, on top
    // of the HUD page; a released one of the same kind is taken again.
    HUDDialog* CreateDialog(bool withCancel);
    // Files a dialog that was hidden among the dead ones: the next game
    // frame deletes it, and until then CreateDialog may take it again.
    void ReleaseDialog(HUDDialog* dialog);
    // Deletes the dead dialogs with their page copies (the game frame's step).
    void PurgeDeadDialogs();
    size_t GetDialogCount() const { return mDialogs.size(); }
    // The HUD's message dialog with the text of the key.
    void ShowMessageDialog(const char* key);
    // The message dialog with a text of its own.
    void ShowDialogText(const std::u16string& text);
    // The alarm window (the chat command "@CMT_ALARM").
    void ShowAlarm();
    // The bug report form (the chat command "@CMT_BUGREPORT").
    void ShowBugReport();
    void HideBugReport();
    // A standard message dialog of the UI module with the key's text; its
    // OK button quits the program with quitOnOk, else only hides it.
    void ShowGameDialog(const char* key, bool quitOnOk);
    // The appeal dialog (the chat command "@CMT_APPEAL").
    void OpenAppeal();
    // A help topic through the UI module's screens; logged when none is set.
    void ShowHelpTopic(const std::string& topic);
    HUDDialog* GetMessageDialog() const { return mMessageDialog; }
    void ForgetMessageDialog() { mMessageDialog = nullptr; }
    // Hides the message dialog, if any, and forgets it.
    void CloseOKMessage();

    // --- centre messages and chat printing (HUDMessages.h, HUDMessages.cpp) ---
    void PrintChatLineWide(const std::u16string& text) override;

    // --- the message catalogue and prompts: HUDPrompts.h, a face the HUD inherits

    // --- notices handed on to other windows (HUDNotices.h, HUDNotices.cpp) ----------------
    void ToggleExclamationHelpDialog() override;

    // --- the respawn menu, rank popup and grief indicator (HUDIndicators.h, HUDIndicators.cpp)

    // --- the character and award panes (HUDCharacterPanes.h, HUDCharacterPanes.cpp)
    // ---------------

    // --- the game modes' windows (HUDGameModes.h, HUDGameModes.cpp) -----------------------------
    void HideRabbitStatus() override;

    // --- the warp queue, the held tools' dialogs and the uplink (HUDToolWindows.h,
    // HUDToolWindows.cpp)

    // --- the vehicle icon (HUDVehicleReadouts.cpp) --------------------------------
    // The vehicle direction dial switched on or off by the user.
    void ToggleVehicleIcons() override;
    void ToggleDirectionIndicator() { ToggleVehicleIcons(); }
    // Once a game frame: the icon follows the vehicle the player sits in
    // (built anew when it changes, shown while it has a picture), with its
    // health, a battle frame's shield and the turned dial.
    void RefreshVehicleIcon();
    // A vehicle's health as a fraction; 0 for a maximum of 0 or less.
    static float HealthFraction(float health, float maximum);
    // The detailed damage display: shown only while the player sits in a
    // battle frame, hidden when it is visible.
    void ShowVehicleStatus(bool show);
    void ToggleDetailedDamageDisplay() override;
    // The radar's range keys (nothing without a radar window).
    void IncreaseRadarRange() override;
    void DecreaseRadarRange() override;
    // The radar takes the user's three range options and the rotate option.
    void RefreshRadarSettings() override;

    // --- the key commands' windows (HUDKeyCommands.cpp) --------------------------
    // Every open HUD window closes; true when anything was open (the mail
    // pane closes without counting).
    bool CloseAllWindows(bool closeHelp) override;
    void HandleEscapeKey(bool mayOpen) override;
    bool IsInventoryOpen() const override;
    void OpenInventory() override;
    void ToggleChatWindow() override;
    bool IsCharacterPaneOpen() const override;
    void ShowCharacterPane(bool reset) override;
    void HideCharacterPane() override;
    void ToggleSoldierManagement() override;
    void ToggleOutfitWindow() override;
    // The list of outfits, shown over the other windows; the query needs the
    // HUD page shown as well.
    void ShowOutfitListPane();
    void HideOutfitListPane();
    bool IsOutfitListPaneOpen() const;
    // The creation window of the outfit being formed, the other interactive
    // windows closed first.
    void ShowOutfitCreation();
    // The game frame's step of the outfit windows: the countdown and the
    // rows that follow the outfit manager.
    void UpdateOutfitWindows();
    bool IsPlayerPaneOpen() const override;
    void ShowPlayerPane() override;
    void HidePlayerPane() override;
    void ToggleOwnAvatarView() override;
    void ToggleSessionStats() override;
    void ToggleMailPane() override;
    void ToggleRadar() override;
    void ShowRadar(bool show, bool force) override;
    bool IsPerformanceWindowShown() const override;
    void ShowPerformanceWindow(bool show) override;
    void TogglePerformanceWindow() override;
    void CycleCombatEngineering() override;
    bool RunOverheadMapCommand(const std::string& action) override;
    void ToggleTacticalDisplay() override;
    void PageChatOutputUp() override;
    void PageChatOutputDown() override;
    void PageStatusOutputUp() override;
    void PageStatusOutputDown() override;
    void ShowVoiceMacroMenu() override;
    void HideVoiceMacroMenu();
    // The combat engineering pane's display state (0..2).
    int32_t GetCombatEngineeringState() const { return mCombatEngineeringState; }

    static constexpr int32_t kUseAction = 33;
    static constexpr int32_t kFireModeAction = 67;
    static constexpr int32_t kBailAction = 104;

private:
    friend class HUDMessages;
    friend class HUDPrompts;
    friend class HUDIndicators;
    friend class HUDProgress;
    friend class HUDCrosshairs;
    struct DialogEntry {
        std::unique_ptr<HUDDialog> dialog;
        bool withCancel = false;
        bool released = false;
    };
    void DestroyDialogs();
    void CreatePagelessObjects();
    void BindPageObjects(UIPage* page);
    void CreateTableWindows(UIPage* page);
    void BuildDebugPanel(UIPage* page);
    void DeleteWindows();
    bool IsWindowVisible(HUDRole role) const;
    // Follows (or stops following) the change of player, which every
    // object's code 0 announces.
    void FollowPlayerCodes(bool on);
    // The binding's own answers to the player's notices; true when the
    // notice needs nothing more.
    bool HandleBindingNotice(GameObjectMessage& message);
    // Whether the HUD still listens to the object: a deleted object has
    // dropped every subscription, so a remembered pointer is only touched
    // while one remains.
    bool IsListeningTo(const GameObject* object) const;
    void Listen(GameObject* object, std::span<const uint32_t> codes);
    void StopListening(GameObject* object, std::span<const uint32_t> codes);
    void ListenToMount(GameObject* object, bool on);
    void AddEngineStatistics();
    void AddResistanceLines();

    std::vector<DialogEntry> mDialogs;
    HUDDialog* mMessageDialog = nullptr;

    // The player's objects.
    GameObject* mPlayerObject = nullptr;
    // The vehicle the icon was built for, known by its guid as well, so a
    // new object at the same address is not taken for it (never
    // dereferenced before it is found again as the player's container).
    const GameObject* mIconVehicle = nullptr;
    uint16_t mIconVehicleGuid = 0;
    // The frame damage the detailed damage display was last filled from.
    uint64_t mDamageSignature = 0;
    Avatar* mPlayerAvatar = nullptr;
    GameObject* mHeldObject = nullptr;
    // The vehicle the avatar sits in and its own carrier, and every held
    // tool and seat weapon listened to.
    GameObject* mMountObject = nullptr;
    GameObject* mMountParent = nullptr;
    std::vector<GameObject*> mWatchedItems;
    // Fills "/DataSources.Inventory", "…Shortcuts" and the three favourites
    // sources from the player's avatar.
    std::unique_ptr<AvatarViewer> mAvatarViewer;

    // Widgets of the page, looked up once at attach.
    UIPage* mUnarmedCrosshair = nullptr;
    UIText* mInfo = nullptr;
    UIPage* mProgressView = nullptr;
    UIText* mProgressLabel = nullptr;
    UIProgressbar* mProgressBar = nullptr;
    UIPage* mBaseCrosshair = nullptr;
    UIText* mZoomText = nullptr;
    UIText* mTargetNameText = nullptr;
    UIText* mDebugText = nullptr;
    UIPage* mDebugPanel = nullptr;
    UIWidget* mDamageFeedback = nullptr;
    UIWidget* mGriefFeedback = nullptr;

    std::unique_ptr<GunnerVisor> mGunnerVisor;
    HUDResistanceSource* mResistances = nullptr;

    float mLockProgress = 0.0f;
    std::u16string mTargetName;
    float mFieldOfView = 0.0f;
    // Game-clock seconds of the last drag-and-drop tick.
    uint32_t mLastDragTick = 0;
    bool mFollowingCode = false;
    int32_t mCombatEngineeringState = 0;

    // The windows: the table's, then those made before any widget lookup.
    ClientContext mContext;
    SessionFace* mSession = nullptr;
    ClientChatManager* mChat;
    std::array<std::unique_ptr<HUDWindow>, kHUDRoleCount> mWindows;
    std::unique_ptr<HUDMinimizeOverlay> mMinimizeBar;
    std::array<std::unique_ptr<HUDDialogController>, 3> mControllers;
    std::unique_ptr<HUDDragAndDropManager> mDragAndDrop;
    std::unique_ptr<HUDDamage> mDamage;
    std::unique_ptr<HUDGrief> mGrief;
    // Five status icons and the sixth slot that this HUD leaves empty.
    std::array<std::unique_ptr<HUDIcon>, 6> mIcons;
    std::unique_ptr<HUDEscapeLinks> mEscapeLinks;
    std::vector<std::string> mChatLines;
    int32_t mScreenWidth = 0;
    int32_t mScreenHeight = 0;

    void RebindAvatarViewer();

    std::unique_ptr<HUDGameHudHost> mGameHost;
    std::unique_ptr<HUDSessionReceiver> mSessionReceiver;
    std::unique_ptr<HUDCrosshairLink> mCrosshairLink;
    std::unique_ptr<HUDMapSquadLink> mSquadLink;
    // The object-view registry; its views go before the windows above.
    HUDObjectViews mObjectViews{*this, mContext};
};
