/*
 * Builds, runs and tears down the overhead map window. Attaching a page binds its widgets, creates
 * the zone maps and child windows and makes this window the source of map layers; detaching
 * releases all of it in an order that leaves no pointer into a deleted map. While the map is up,
 * mouse messages pass along a chain of handlers, partly chosen by mModeFlags, until one consumes
 * them, and object messages keep the respawn markers and commander mode current. Update runs the
 * fixed-length animation steps and then the per-frame refreshes. The zone on show is held in
 * mSelectedZone, mShownZone and mShownMapId, which have to change together.
 */
#include "knclient/hud/map/OverheadMapUI.h"

#include "core/FileLocal.h"

#include <cctype>
#include <string>

#include "knclient/game/parts/KorvaneGameRespawn.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/map/OverheadMapRespawn.h"
#include "knclient/hud/map/OverheadMapSquadMarks.h"
#include "knclient/hud/map/OverheadMapTacticalDisplay.h"
#include "knclient/hud/map/OverheadMapTacticalOverlayControls.h"
#include "knclient/hud/mappanes/OverheadMapContinentInfo.h"
#include "knclient/hud/mappanes/OverheadMapEmpireBenefitsList.h"
#include "knclient/hud/mappanes/OverheadMapFacilityInfo.h"
#include "knclient/hud/mappanes/OverheadMapPopulationList.h"
#include "knclient/hud/mappanes/OverheadMapShieldGeneratorInfo.h"
#include "knclient/hud/mappanes/OverheadMapToolbars.h"
#include "knclient/hud/views/HUDDeployableDeconstruct.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayBox.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knshare/zones/ClientBattleplanManager.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

// Codes the window follows for every object, and for the player's avatar.
constexpr uint32_t kCodePlayerAvatarChanged = 0;
constexpr uint32_t kCodeBuildingStateFlag = 229;
constexpr uint32_t kCodeVehicleDeployState = 181;
constexpr uint32_t kCodeGoingAway = 58;
constexpr uint32_t kCodeAvatarState = 102;
constexpr uint32_t kCodeHealthChanged = 49;
constexpr uint32_t kCodeCommandRank = 110;
// Registered with the object manager once per attached page and removed in DetachWidget, so these
// arrive whether or not the map is showing.
constexpr uint32_t kGlobalCodes[] = {kCodePlayerAvatarChanged, kCodeBuildingStateFlag,
                                     kCodeVehicleDeployState};
// Registered on the avatar object itself by ObserveAvatar, and moved whenever the player's avatar
// changes.
constexpr uint32_t kAvatarCodes[] = {kCodeGoingAway, kCodeAvatarState, kCodeHealthChanged,
                                     kCodeCommandRank};

// The title-bar buttons and the windows they open, in the order of
// OverheadMapUI::mTitleButtons.
constexpr const char* kTitleButtons[] = {"TitleBar.BattleplanButton", "TitleBar.CommanderButton",
                                         "TitleBar.TogglesButton", "TitleBar.ActionsButton",
                                         "TitleBar.LegendButton"};
// The values index both kTitleButtons and mTitleButtons: kToggles is 2, the slot whose button is
// found as "TitleBar.TogglesButton". A new entry has to take the same position in the enum and the
// name list, or a button would open another button's window.
enum TitleWindow : size_t {
    kBattleplan = 0,
    kCommander = 1,
    kToggles = 2,
    kActions = 3,
    kLegend = 4
};

// The cast is unchecked and rests on the typed lookup, so T and the type id passed in must name
// the same widget class. A null parent gives null, which lets callers search below a page that was
// itself not found.
template <class T>
T* Find(UIWidget* under, const char* path, int32_t type) {
    return under != nullptr ? static_cast<T*>(under->GetObjectFromPathTyped(path, type)) : nullptr;
}

// Compares byte by byte, folding case. The casts to unsigned char are needed because std::tolower
// is undefined for negative values, which a plain char above 127 can be.
bool SameTextNoCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    // The loop stops at the shorter text, so equality needs both to have ended here: "Map" against
    // "MapView" stops at the terminator and 'V' and is false.
    return *a == *b;
}

}  // namespace FILE_LOCAL
}  // namespace

// These four are static, so the tactical settings are shared by all map windows and outlast any
// one of them.
bool OverheadMapUI::gTacticalShowEmpire[3] = {true, true, true};
bool OverheadMapUI::gTacticalShowDetection = true;
int32_t OverheadMapUI::gTacticalInfluenceGain = 50;
int32_t OverheadMapUI::gTacticalDetectionOpacity = 50;

// The base faces are handed *this before the window's own members are constructed. Their
// constructors may keep the reference but must not reach through it to those members yet.
OverheadMapUI::OverheadMapUI(const ClientContext& context)
    : OverheadMapOptions(*this),
      OverheadMapGrid(*this),
      OverheadMapViews(*this),
      OverheadMapModes(*this),
      OverheadMapCavernClick(*this),
      OverheadMapUplinkMarkers(*this),
      OverheadMapWarpgateMode(*this),
      OverheadMapMarkers(*this),
      OverheadMapCommandTools(*this),
      OverheadMapTextEdit(*this),
      OverheadMapHovers(*this),
      OverheadMapStep(),
      mContext(context) {
    // The option defaults: the ordinary map shows nearly everything, the
    // respawn map only spheres of influence, squads, texts and waypoints.
    for (int32_t bit :
         {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 24, 25}) {
        // The listed bits make 0x031DFF7F. Bits 7, 17, 21 to 23 and everything above 25 are not
        // switched on here.
        mOptions |= 1u << bit;
    }
    // These four bits make 0x001C0010, kept in a separate mask so that the respawn map's choices
    // do not disturb the ordinary ones.
    for (int32_t bit : {4, 18, 19, 20}) {
        mRespawnOptions |= 1u << bit;
    }
}

OverheadMapUI::~OverheadMapUI() {
    // StopObservingAvatar clears mPlayerAvatar, so its second call inside DetachWidget finds
    // nothing to do. Because this is a destructor, the DetachWidget that runs is the one of this
    // class, not of a derived one.
    StopObservingAvatar();
    DetachWidget();
}

// Widens the key one byte to one UTF-16 unit, which suits plain ASCII keys. Going through unsigned
// char stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9. Without a UI manager the key
// itself comes back as the text.
std::u16string OverheadMapUI::Localize(const char* key) {
    std::u16string text;
    for (const char* c = key; *c != '\0'; ++c) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    UIManager* manager = UIManager::Find();
    return manager != nullptr ? manager->CreateLocalizedString(text) : text;
}

// Null when no session is running, so each caller has to test the result before using it.
GameObjectManager* OverheadMapUI::Objects() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetObjectManager() : nullptr;
}

// Zero means no zone: it covers a missing session as well as a zone number of zero or less, which
// would otherwise turn into a huge unsigned value.
uint32_t OverheadMapUI::PlayerZone() {
    SessionFace* game = HUDSession();
    return game != nullptr && game->GetZone() > 0 ? static_cast<uint32_t>(game->GetZone()) : 0;
}

void OverheadMapUI::Broadcast(uint32_t code) {
    if (GameObjectManager* objects = Objects()) {
        objects->BroadcastCode(code);
    }
}

// The slot holds a plain HUDWindow pointer. The downcast here and in the three getters that follow
// is right only because AttachWidget fills each of these slots with a toolbar, while the legend's
// slot is returned as it is.
OverheadMapToolbar* OverheadMapUI::GetToggleToolbar() const {
    return static_cast<OverheadMapToolbar*>(mTitleButtons[FILE_LOCAL::kToggles].window);
}

OverheadMapToolbar* OverheadMapUI::GetMainToolbar() const {
    return static_cast<OverheadMapToolbar*>(mTitleButtons[FILE_LOCAL::kActions].window);
}
OverheadMapToolbar* OverheadMapUI::GetCommanderToolbar() const {
    return static_cast<OverheadMapToolbar*>(mTitleButtons[FILE_LOCAL::kCommander].window);
}

OverheadMapToolbar* OverheadMapUI::GetBattleplanToolbar() const {
    return static_cast<OverheadMapToolbar*>(mTitleButtons[FILE_LOCAL::kBattleplan].window);
}

HUDWindow* OverheadMapUI::GetLegend() const {
    return mTitleButtons[FILE_LOCAL::kLegend].window;
}

// Returns true whatever it is given. With no page, or a widget that is not a page, the binding of
// widgets is skipped, but the zone maps, the layer source and the starting zone are still set up,
// so the map data works without a window.
bool OverheadMapUI::AttachWidget(UIWidget* page) {
    (void)HUDWindow::AttachWidget(page);
    if (page != nullptr && page->IsA(UITypeId::Page)) {
        mPage = static_cast<UIPage*>(page);
        mCloseButton = FILE_LOCAL::Find<UIButton>(page, "TitleBar.CloseButton", UITypeId::Button);
        mHelpButton = FILE_LOCAL::Find<UIButton>(page, "TitleBar.HelpButton", UITypeId::Button);
        // A button the markup lacks stays null and is passed over, here and in the matching loop
        // of DetachWidget that removes the callbacks.
        for (UIButton* button : {mCloseButton, mHelpButton}) {
            if (button != nullptr) {
                button->AddCallback(this);
            }
        }
        mTitleText = FILE_LOCAL::Find<UIText>(page, "TitleBar.TitleText", UITypeId::Text);
        mCommanderEditModeText =
            FILE_LOCAL::Find<UIText>(page, "CommanderEditMode", UITypeId::Text);
        if (mCommanderEditModeText != nullptr) {
            mCommanderEditModeText->SetText(Localize("@CommandEditMode_None"));
            mCommanderEditModeText->SetVisible(false);
        }
        for (size_t i = 0; i < mTitleButtons.size(); ++i) {
            mTitleButtons[i].button =
                FILE_LOCAL::Find<UIButton>(page, FILE_LOCAL::kTitleButtons[i], UITypeId::Button);
            if (mTitleButtons[i].button != nullptr) {
                mTitleButtons[i].button->AddCallback(this);
            }
        }
        mEditTextbox =
            FILE_LOCAL::Find<UITextbox>(page, "OverheadMap.EditTextbox", UITypeId::Textbox);
        if (mEditTextbox != nullptr) {
            mEditTextbox->AddCallback(this);
        }
        LoadMapStyles(FILE_LOCAL::Find<UIPage>(page, "MiscImages", UITypeId::Page));
        LoadBlipStyles(FILE_LOCAL::Find<UIPage>(page, "RadarBlips", UITypeId::Page));
        LoadBuildingImages(FILE_LOCAL::Find<UIPage>(page, "Buildings", UITypeId::Page), false);
        LoadFloorplans(FILE_LOCAL::Find<UIPage>(page, "Floorplans", UITypeId::Page));
        LoadBuildingImages(FILE_LOCAL::Find<UIPage>(page, "ForceDomes", UITypeId::Page), true);
        CreateSelectionBox();
        CreateZoneMaps();
        mSquadMarks = std::make_unique<OverheadMapSquadMarks>(*this);
        mSquadMarks->LoadImages(FILE_LOCAL::Find<UIPage>(page, "MiscImages", UITypeId::Page));
        if (SquadMapMarks::Get() == nullptr) {
            SquadMapMarks::Install(mSquadMarks.get());
        }

        // The child windows in their order; each attaches to its page.
        auto attach = [&](std::unique_ptr<HUDWindow> window, const char* path) -> HUDWindow* {
            // The raw pointer is taken before the move empties the unique_ptr. mChildWindows owns
            // the window from then on; the members and title slots filled from the result only
            // borrow it, and ReleaseChildren has to clear them when the owners go.
            HUDWindow* made = window.get();
            (void)made->AttachWidget(FILE_LOCAL::Find<UIPage>(page, path, UITypeId::Page));
            mChildWindows.push_back(std::move(window));
            return made;
        };
        mTitleButtons[FILE_LOCAL::kCommander].window =
            attach(std::make_unique<OverheadMapToolbarCommander>(this), "CommanderToolbar");
        mTitleButtons[FILE_LOCAL::kBattleplan].window =
            attach(std::make_unique<OverheadMapToolbarBattleplan>(this), "BattleplanToolbar");
        mDroppodToolbar = static_cast<OverheadMapToolbar*>(
            attach(std::make_unique<OverheadMapToolbarDroppod>(this), "DroppodToolbar"));
        mTitleButtons[FILE_LOCAL::kActions].window =
            attach(std::make_unique<OverheadMapToolbarMain>(this), "MainToolbar");
        mOrbitalStrikeToolbar = static_cast<OverheadMapToolbar*>(attach(
            std::make_unique<OverheadMapToolbarOrbitalStrike>(this), "OrbitalStrikeToolbar"));
        mClaimedFacilityToolbar = attach(
            std::make_unique<OverheadMapToolbarClaimedFacilities>(this), "ClaimedFacilityToolbar");
        mClaimedFacilityToolbar->Hide();
        mTitleButtons[FILE_LOCAL::kToggles].window =
            attach(std::make_unique<OverheadMapToolbarToggle>(this), "ToggleToolbar");
        mTitleButtons[FILE_LOCAL::kLegend].window =
            attach(std::make_unique<OverheadMapLegend>(this), "MapLegend");
        mTacticalControls = static_cast<OverheadMapTacticalOverlayControls*>(attach(
            std::make_unique<OverheadMapTacticalOverlayControls>(this), "TacticalOverlayControls"));
        mContinentInfo = static_cast<OverheadMapContinentInfo*>(
            attach(std::make_unique<OverheadMapContinentInfo>(this), "ContinentInfo"));
        mPopulationList = static_cast<OverheadMapPopulationList*>(
            attach(std::make_unique<OverheadMapPopulationList>(this), "PopulationList"));
        mEmpireBenefits = static_cast<OverheadMapEmpireBenefitsList*>(
            attach(std::make_unique<OverheadMapEmpireBenefitsList>(this), "EmpireBenefits"));
        mFacilityInfo = static_cast<OverheadMapFacilityInfo*>(
            attach(std::make_unique<OverheadMapFacilityInfo>(this), "FacilityInfo"));
        mDeconstruct = static_cast<HUDDeployableDeconstruct*>(
            attach(std::make_unique<HUDDeployableDeconstruct>(), "DeployableDeconstruct"));
        mShieldGeneratorInfo = static_cast<OverheadMapShieldGeneratorInfo*>(
            attach(std::make_unique<OverheadMapShieldGeneratorInfo>(this), "ShieldGeneratorInfo"));
        // The casts give the braced list one element type, which the loop needs. The side windows
        // start hidden, and OnShow opens those whose options are on.
        for (HUDWindow* side :
             {static_cast<HUDWindow*>(mContinentInfo), static_cast<HUDWindow*>(mPopulationList),
              static_cast<HUDWindow*>(mEmpireBenefits), static_cast<HUDWindow*>(mFacilityInfo),
              static_cast<HUDWindow*>(mDeconstruct),
              static_cast<HUDWindow*>(mShieldGeneratorInfo)}) {
            side->Hide();
        }

        mInterstellarMap = FILE_LOCAL::Find<UIPage>(page, "InterstellarMap", UITypeId::Page);
        mClusterMap = FILE_LOCAL::Find<UIPage>(page, "ClusterMap", UITypeId::Page);
        for (UIPage* view : {mInterstellarMap, mClusterMap}) {
            if (view != nullptr) {
                view->AddCallback(this);
                view->SetVisible(false);
            }
        }
        BindInterstellarPage();
        BindClusterPage(mClusterMap);
        mMapWindow = FILE_LOCAL::Find<UIPage>(page, "MapWindow", UITypeId::Page);
        if (mMapWindow != nullptr) {
            mMapWindow->AddCallback(this);
            mEmpireLock = FILE_LOCAL::Find<UIWidget>(mMapWindow, "EmpireLock", UITypeId::Rectangle);
            // Looked up by path alone, without a type, so the callback is attached even if the
            // widget turns out not to be a real map. mMapView is set only after the type name and
            // the dynamic_cast both agree, and may therefore stay null.
            if (auto* view = static_cast<UIWidget*>(mMapWindow->GetObjectFromPath("OverheadMap"))) {
                view->AddCallback(this);
                // A markup read without the client's tags names the type but
                // makes no map widget: only the real widget counts.
                if (FILE_LOCAL::SameTextNoCase(view->GetTypeName(), "OverheadMap")) {
                    mMapView = dynamic_cast<UIOverheadMap*>(view);
                }
                if (mMapView != nullptr) {
                    mMapView->SetCenter(4000.0f, 4000.0f, 0.0f);
                }
            }
            FindScrollArrows(mMapWindow);
            // Respawn pages run from "RespawnMap0" up to the first missing
            // number; a gap ends the list.
            for (int32_t n = 0;; ++n) {
                const std::string name = "RespawnMap" + std::to_string(n);
                auto* respawn = FILE_LOCAL::Find<UIPage>(mMapWindow, name.c_str(), UITypeId::Page);
                if (respawn == nullptr) {
                    break;
                }
                // Each numbered page gets its own respawn window, held in mRespawnWindows apart
                // from the child windows, so DetachWidget has to detach these separately.
                auto window = std::make_unique<OverheadMapRespawn>(this);
                (void)window->AttachWidget(respawn);
                mRespawnWindows.push_back(std::move(window));
            }
            mRespawnProgress = std::make_unique<OverheadMapRespawnProgress>();
            (void)mRespawnProgress->AttachWidget(
                FILE_LOCAL::Find<UIPage>(mMapWindow, "RespawnProgress", UITypeId::Page));
        }
        SetFlag(kWholeRootBounds | kNeedsMouse, true);
        (void)LoadLayout();
        // Without an object manager nothing is registered and mCodesObserved stays unset, which
        // tells DetachWidget that there is nothing to remove.
        if (GameObjectManager* objects = Objects()) {
            for (uint32_t code : FILE_LOCAL::kGlobalCodes) {
                (void)objects->AddCodeObserver(this, code);
            }
            mCodesObserved = true;
        }
    }
    // Covers the case where the page branch was skipped. The test for an empty list keeps the maps
    // from being created twice when that branch has already made them.
    if (mMapRootList.empty()) {
        CreateZoneMaps();
    }
    // From here on, lookups through MapLayerSource reach this window, until DetachWidget withdraws
    // it.
    MapLayerSource::Install(this);
    if (ClientZoneDataManager* zones = ClientZoneDataManager::Instance()) {
        zones->CreateGlobalMapOverlays();
    }
    // Starts on zone 0, meaning no continent. The assignments below store the same three values as
    // SetShownContinent(0); the first OnShow then moves on to the player's zone.
    ShowZoneMap(0);
    mSelectedZone = 0;
    mShownMapId = static_cast<uint32_t>(GetZoneMapDataId(0));
    mShownZone = 0;
    ResetMapOverlays();
    return true;
}

// Each window is detached while the page's widgets are still there, and only then are the owners
// destroyed. Everything cleared below merely borrowed those windows or the page's buttons.
void OverheadMapUI::ReleaseChildren() {
    for (const std::unique_ptr<HUDWindow>& window : mChildWindows) {
        window->DetachWidget();
    }
    mChildWindows.clear();
    // The callback has to be removed before the slot is reset, because the reset loses the only
    // pointer kept to the button.
    for (TitleButton& title : mTitleButtons) {
        if (title.button != nullptr) {
            title.button->RemoveCallback(this);
        }
        title = TitleButton();
    }
    mDroppodToolbar = mOrbitalStrikeToolbar = nullptr;
    mClaimedFacilityToolbar = nullptr;
    mTacticalControls = nullptr;
    mContinentInfo = nullptr;
    mPopulationList = nullptr;
    mEmpireBenefits = nullptr;
    mFacilityInfo = nullptr;
    mDeconstruct = nullptr;
    mShieldGeneratorInfo = nullptr;
    // The open window was one of those just destroyed; left set, the next title button press would
    // call Hide on freed memory.
    mOpenSubWindow = nullptr;
    mOpenSubWindowButton = nullptr;
}

// Undoes AttachWidget and copes with members that were never bound. The order matters: layout
// first, then windows and callbacks, then what hangs in the map trees, then the trees themselves,
// and the base window last.
void OverheadMapUI::DetachWidget() {
    // The layout is saved before anything is released, and only while a widget is attached. When
    // the destructor calls this again after a normal detach, nothing is written a second time.
    if (GetWidget() != nullptr) {
        SetPersistent(true);
        (void)SaveLayout();
    }
    StopObservingAvatar();
    ReleaseChildren();
    for (UIButton* button : {mCloseButton, mHelpButton}) {
        if (button != nullptr) {
            button->RemoveCallback(this);
        }
    }
    mCloseButton = mHelpButton = nullptr;
    if (mEditTextbox != nullptr) {
        mEditTextbox->RemoveCallback(this);
    }
    mEditTextbox = nullptr;
    mTitleText = nullptr;
    mCommanderEditModeText = nullptr;
    ClearLineAnimations(false);
    ClearInterstellarPage();
    ClearClusterPage();
    mZoneStates.clear();
    for (UIPage* view : {mInterstellarMap, mClusterMap, mMapWindow}) {
        if (view != nullptr) {
            view->RemoveCallback(this);
        }
    }
    // The view is told to drop its map here because the map trees it draws from are cleared
    // further down.
    if (mMapView != nullptr) {
        mMapView->RemoveCallback(this);
        mMapView->SetMap(nullptr);
    }
    mInterstellarMap = mClusterMap = mMapWindow = nullptr;
    mMapView = nullptr;
    mEmpireLock = nullptr;
    mScrollPage = nullptr;
    mScrollArrows.fill(nullptr);
    ClearMapStyles();
    // Detached one by one before the vector frees them, in the same way as the child windows.
    for (const std::unique_ptr<OverheadMapRespawn>& window : mRespawnWindows) {
        window->DetachWidget();
    }
    mRespawnWindows.clear();
    if (mRespawnProgress != nullptr) {
        mRespawnProgress->DetachWidget();
        mRespawnProgress.reset();
    }
    // The tactical boxes hang in the zone maps' layers.
    mTacticalDisplay.reset();
    mSquadMarks.reset();
    mSelectionBox.reset();
    // The zone data's overlays live in the trees: they go first, so no
    // record keeps a pointer into a deleted map.
    if (!mMapRootList.empty()) {
        if (ClientZoneDataManager* zones = ClientZoneDataManager::Instance()) {
            zones->DestroyMapOverlays();
        }
    }
    // The source is withdrawn only if it is still this window, so another one installed in the
    // meantime is left in place.
    if (MapLayerSource::Get() == this) {
        MapLayerSource::Install(nullptr);
    }
    // The markers go with their layers; the own arrow leaves its layer first.
    mAvatarMarker.reset();
    mStrikeMarker = nullptr;
    mDropMarker = nullptr;
    // The layer owns the reticle and takes it along, so the pointer is only cleared. A later
    // DeleteStrikeReticle would otherwise delete it a second time.
    mStrikeReticle = nullptr;
    mRespawnMarkers.clear();
    mRespawnZones.clear();
    mMapRootList.clear();
    mMapRoots.clear();
    mOverlayZone = -1;
    for (std::vector<MapIconItem>& drawn : mDrawnIcons) {
        drawn.clear();
    }
    // The flag pairs each registration with one removal, so a detach without a registration, or a
    // repeated one, skips this. It is cleared even when the object manager has already gone.
    if (mCodesObserved) {
        if (GameObjectManager* objects = Objects()) {
            for (uint32_t code : FILE_LOCAL::kGlobalCodes) {
                objects->RemoveCodeObserver(this, code);
            }
        }
        mCodesObserved = false;
    }
    FreeLineData();
    mHighlightedObjects.clear();
    // The base detaches only while a widget is held, so a repeated call, as from the destructor,
    // does not run it again.
    if (GetWidget() != nullptr) {
        HUDWindow::DetachWidget();
    }
    mPage = nullptr;
}

bool OverheadMapUI::LoadWindowSettings(const char* section, const IniFile& file) {
    return LoadSettings(section, file);
}

bool OverheadMapUI::SaveWindowSettings(const char* section, const IniFile& file) {
    return SaveSettings(section, file);
}

// Letting go of the previous avatar first means the codes are registered on one object at a time,
// and passing the same avatar again does not register it twice. Null simply stops the observing.
void OverheadMapUI::ObserveAvatar(GameObject* avatar) {
    StopObservingAvatar();
    mPlayerAvatar = avatar;
    if (avatar != nullptr) {
        for (uint32_t code : FILE_LOCAL::kAvatarCodes) {
            (void)avatar->AddObserver(this, code);
        }
    }
}

// Has to run while the avatar still exists, since it calls into the object. The going-away message
// brings it here in time, so mPlayerAvatar is not left pointing at a deleted object.
void OverheadMapUI::StopObservingAvatar() {
    if (mPlayerAvatar != nullptr) {
        for (uint32_t code : FILE_LOCAL::kAvatarCodes) {
            mPlayerAvatar->RemoveObserver(this, code);
        }
    }
    mPlayerAvatar = nullptr;
}

// Called for the whole page and for the map and cluster pages within it. Showing the whole page
// resets input, modes, zone and view; showing an inner page only adjusts clamping and centring.
// The side windows and layers at the end are brought up to date in each case.
void OverheadMapUI::OnShow(UIWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    if (widget == mPage) {
        SessionFace* game = HUDSession();
        // OnHide stopped the observing, so it begins again with whichever avatar the player has
        // now.
        ObserveAvatar(game != nullptr ? game->GetPlayerAvatar() : nullptr);
        // A button may have been released while the map was hidden, where this window could not
        // see it. Clearing both bits keeps it from counting as still held.
        mInputState &= ~(kInputLeft | kInputRight);
        // Only maps in another mode are switched back to mode 0, so the projection is not
        // recomputed for those already there.
        for (UIOverlayMap* map : mMapRootList) {
            if (map->mode != 0) {
                map->mode = 0;
                map->UpdateProjection();
            }
        }
        mModeFlags = 0;
        RefreshCommanderMode();
        if (ClientBattleplanManager* plans = ClientBattleplanManager::GetInstance()) {
            plans->SetTool(0);
        }
        mInputState &= ~(kInputStroke | kInputErase);
        // An edit left open is dropped without storing it, and the text it was hiding is shown
        // again as it stood.
        CloseTextEdit(false);
        const uint32_t zone = PlayerZone();
        ShowZoneMap(zone);
        // Reopening in the player's zone after another continent was on show switches back to it.
        // Zone 0 is always stored afresh, even if it was already selected.
        if (zone != mSelectedZone || zone == 0) {
            SetShownContinent(zone);
        }
        ApplyZoom();
        RefreshAllZoneStatus();
        RefreshLayers();
        // Cells changed while the map was closed; a saved layout with the
        // tactics option on brings its display back.
        if (mTacticalDisplay != nullptr) {
            mTacticalDisplay->RedrawCells(false);
        } else if (IsLayerOptionOn(kLayerTactical)) {
            CreateTacticalDisplay();
        }
        // Tested after the branch above, so the controls also appear when the display has only
        // just been created.
        ShowTacticalControls(mTacticalDisplay != nullptr);
        SetInterstellarView(false);
        CenterOnPlayer();
        mWaypointCycle = 0;
        if (UIManager* manager = UIManager::Find()) {
            // Places the remembered mouse point in the middle of the page: a page of 1024 by 768
            // gives (512, 384). Hover and pick code that reads the last mouse position starts from
            // there.
            manager->SetLastMouseCoord(UIPoint(mPage->GetWidth() / 2, mPage->GetHeight() / 2));
        }
        if (ClientZoneDataManager* zones = ClientZoneDataManager::Instance()) {
            zones->RefreshAllLinkColors();
            zones->RefreshAllBuildingTexts();
        }
    } else if (widget == mClusterMap && mMapView != nullptr) {
        // The cluster page turns the view's clamping off, and the map window below turns it on
        // again, so each view sets what it needs without relying on which was shown before.
        mMapView->SetClamped(false);
    } else if (widget == mMapWindow && mMapView != nullptr) {
        mMapView->SetClamped(true);
        ApplyZoom();
        RefreshLayers();
        // Only the player's own continent is centred on the player; on another one that position
        // would mean nothing.
        if (mSelectedZone == PlayerZone()) {
            CenterOnPlayer();
        }
    }
    // The side windows follow their options in force.
    if (mContinentInfo != nullptr) {
        ShowContinentInfo(IsLayerOptionOn(kOptionContinentInfo));
    }
    if (mPopulationList != nullptr) {
        ShowPopulationList(IsLayerOptionOn(kOptionPopulationList));
    }
    if (mEmpireBenefits != nullptr) {
        ShowEmpireBenefits(IsLayerOptionOn(kOptionEmpireBenefits));
    }
    RefreshLayers();
    RaiseModeHelpEvents();
}

void OverheadMapUI::OnHide(UIWidget* widget) {
    // The inner pages are hidden whenever the view switches, and that must not end modes or close
    // the side windows. Only the whole page counts.
    if (widget == nullptr || widget != mPage) {
        return;
    }
    StopObservingAvatar();
    // A key released after the map has gone would not be seen here, and panning would carry on at
    // the next showing.
    mPanKeys = 0;
    LeaveAllModes();
    ResetMapOverlays();
    // Pulsing structures get their own colours back.
    StopObjectPulses();
    // The side windows go with the map; their options stay as they are, so
    // the next showing brings back those that were open.
    for (HUDWindow* window :
         std::initializer_list<HUDWindow*>{mFacilityInfo, mContinentInfo, mPopulationList,
                                           mEmpireBenefits, mShieldGeneratorInfo, mDeconstruct}) {
        if (window != nullptr) {
            window->Hide();
        }
    }
}

void OverheadMapUI::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mCloseButton) {
        KorvaneUI* ui = mContext.ui;
        // Closing goes through the UI's own toggle instead of hiding the page directly, so the
        // UI's map mode ends with it. Outside map mode the button does nothing.
        if (ui != nullptr && ui->IsOverheadMapMode()) {
            (void)ui->ToggleOverheadMap(false);
        }
        return;
    }
    if (button == mHelpButton) {
        if (KorvaneUI* ui = mContext.ui) {
            ui->ShowHelpTopic("MapView");
        }
        return;
    }
    for (TitleButton& title : mTitleButtons) {
        // A title button whose window was not created is passed over, so pressing it leaves the
        // window now open alone.
        if (title.button != button || title.window == nullptr) {
            continue;
        }
        // One title-bar window at a time: pressing the open one's button
        // closes it, another button swaps.
        const bool wasOpen = mOpenSubWindow == title.window;
        // wasOpen was read before this clears the slot. Comparing afterwards would reopen the
        // window that the press was meant to close.
        if (mOpenSubWindow != nullptr) {
            mOpenSubWindow->Hide();
            mOpenSubWindow = nullptr;
            mOpenSubWindowButton = nullptr;
        }
        if (!wasOpen) {
            mOpenSubWindow = title.window;
            (void)mOpenSubWindow->SetVisible(true);
            mOpenSubWindowButton = title.button;
        }
        return;
    }
}

// The held-button bits are updated first, whichever handler takes the message. The handlers then
// run in a fixed order, each only if none before it consumed the message, so an earlier mode wins
// when several are on. A consumed message returns false; the rest go to the base window.
bool OverheadMapUI::OnMessage(UIWidget* widget, const UIMessage& message) {
    switch (message.kind) {
        case UIMessage::LeftButtonDown:
            mInputState |= kInputLeft;
            break;
        case UIMessage::LeftButtonUp:
            mInputState &= ~kInputLeft;
            break;
        case UIMessage::RightButtonDown:
            mInputState |= kInputRight;
            break;
        case UIMessage::RightButtonUp:
            mInputState &= ~kInputRight;
            break;
        default:
            break;
    }
    bool consumed = false;
    if ((mModeFlags & kModeDroppod) != 0) {
        consumed = HandleDropPodClick(widget, message);
    }
    if (!consumed && (mModeFlags & kModeRespawnSelect) != 0) {
        consumed = HandleRespawnClick(widget, message);
    }
    if (!consumed && (mModeFlags & kModeWarpgate) != 0) {
        consumed = HandleWarpgateClick(widget, message);
    }
    // Not tied to a mode flag: the battle plan sees whatever the drop-pod, respawn and warp gate
    // modes have left, and comes before the waypoint tools.
    if (!consumed) {
        consumed = HandleBattleplanInput(widget, message);
    }
    if (!consumed && (mModeFlags & kModeWaypoints) != 0) {
        consumed = HandleWaypointClick(widget, message);
    }
    if (!consumed && (mModeFlags & kModeExpWaypoints) != 0) {
        consumed = HandleXPWaypointClick(widget, message);
    }
    // Both bits must be set. The masked value equals the pair only then, so commander mode alone,
    // or squad selection alone, does not reach the handler.
    if (!consumed &&
        (mModeFlags & (kModeCommander | kModeSquadSelect)) == (kModeCommander | kModeSquadSelect)) {
        consumed = HandleSquadSelect(widget, message);
    }
    if (!consumed && (mModeFlags & kModeOrbitalStrike) != 0) {
        consumed = HandleStrikeClick(widget, message);
    }
    // From here on the handlers no longer depend on mModeFlags, so they act in ordinary use and
    // also get the clicks that an active mode declined.
    if (!consumed) {
        consumed = HandlePersonalWaypointClick(widget, message);
    }
    if (!consumed) {
        consumed = HandleCavernClick(widget, message);
    }
    // The map click last: the global pages' picks, the double-clicks on the
    // map and the wheel.
    if (!consumed) {
        consumed = HandleInterstellarMessage(widget, message);
    }
    if (!consumed) {
        consumed = HandleClusterMessage(widget, message);
    }
    if (!consumed) {
        consumed = HandleEquipmentDoubleClick(widget, message);
    }
    if (!consumed) {
        consumed = HandleFacilityDoubleClick(widget, message);
    }
    if (!consumed) {
        consumed = HandleWarpgateDoubleClick(widget, message);
    }
    // The wheel counts only over the map itself; elsewhere the message is left for the base
    // window.
    if (!consumed && message.kind == UIMessage::MouseWheel && widget != nullptr &&
        (widget == mMapWindow || widget == mMapView)) {
        consumed = HandleWheel(message);
    }
    // Panning sees each message, consumed or not, and is told which it was. Its result can mark a
    // message as consumed but does not undo that mark.
    if (HandlePanning(widget, message, consumed)) {
        consumed = true;
    }
    if (consumed) {
        return false;
    }
    return HUDWindow::OnMessage(widget, message);
}

// Once the window is inactive the message that would end a pan may go elsewhere, so the pan is
// stopped here.
void OverheadMapUI::OnActiveChanged(bool active) {
    if (!active) {
        StopPanning();
    }
}

// Receives both the codes observed for all objects and those observed on the avatar. The avatar
// cases compare the subject with mPlayerAvatar, so a late message about a former avatar is
// ignored.
void OverheadMapUI::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    GameObject* subject = message->mSubject;
    switch (message->mCode) {
        case FILE_LOCAL::kCodePlayerAvatarChanged:
            // The new avatar is observed before its health is judged. No avatar, or one with no
            // health, brings the respawn markers up to date; a living one ends the respawn modes.
            ObserveAvatar(subject);
            if (subject == nullptr || subject->GetHealth() <= 0.0f) {
                RefreshRespawnMarkers();
            } else {
                LeaveRespawnModes(true);
            }
            RefreshLayers();
            break;
        case FILE_LOCAL::kCodeHealthChanged:
            if (subject != nullptr && subject == mPlayerAvatar && subject->GetHealth() > 0.0f) {
                // The message code guarantees the type behind this cast. Going from 0 to 40 health
                // is a revival and passes the test below; healing from 10 to 40 is not and changes
                // nothing here.
                const auto* health = static_cast<const GameObjectHealthChangedMessage*>(message);
                // A revival: from exactly nothing to alive.
                if (health->mPreviousHealth == 0.0f) {
                    if (SessionFace* game = HUDSession()) {
                        for (uint32_t option : {7u, 6u, 2u}) {
                            (void)game->Respawn().SetSpawnOption(option, false);
                        }
                    }
                    LeaveRespawnModes(true);
                }
            }
            break;
        case FILE_LOCAL::kCodeGoingAway:
            if (subject != nullptr && subject == mPlayerAvatar) {
                // The observers come off while the object can still be called. Leaving the respawn
                // modes and refreshing the layers then happens with no avatar set.
                StopObservingAvatar();
                LeaveRespawnModes(true);
                RefreshLayers();
            }
            break;
        case FILE_LOCAL::kCodeAvatarState:
            if (subject != nullptr && subject == mPlayerAvatar) {
                RefreshRespawnMarkers();
            }
            break;
        case FILE_LOCAL::kCodeBuildingStateFlag:
        case FILE_LOCAL::kCodeVehicleDeployState:
            // No check of the subject: these codes come from any building or vehicle, and a change
            // in either can alter where the player may spawn.
            RefreshRespawnMarkers();
            break;
        case FILE_LOCAL::kCodeCommandRank:
            if (subject != nullptr && subject == mPlayerAvatar) {
                RefreshCommanderMode();
                RefreshLayers();
            }
            break;
        default:
            break;
    }
}

// Runs the overdue animation steps first, then the refreshes that are needed once per call however
// much time has passed.
void OverheadMapUI::Update(uint32_t now) {
    mLastUpdate = now;
    // Zero marks the first call: one step runs and the clock starts at now, instead of counting
    // all the time since zero as overdue.
    if (mLastStepTime == 0) {
        Step();
        mLastStepTime = now;
    } else {
        // Every due step runs: the animations advance by elapsed time.
        while (now - mLastStepTime > kStepMilliseconds) {
            Step();
            // Advancing by one step length instead of jumping to now keeps the remainder. A call
            // three and a half steps late runs three steps and leaves the half to count towards
            // the next call.
            mLastStepTime += kStepMilliseconds;
        }
    }
    RefreshAvatarMarker();
    // The cavern and empire images are refreshed only while the interstellar page is up.
    if (IsInterstellarViewShown()) {
        RefreshCaverns();
        RefreshAllZoneEmpireImages();
    }
    (void)UpdateRespawnHover();
    RefreshWarpgateSelection();
    (void)UpdateWarpgateHover();
    // The respawn windows follow the mouse only while a respawn point is being chosen.
    if ((mModeFlags & kModeRespawnSelect) != 0) {
        for (const std::unique_ptr<OverheadMapRespawn>& window : mRespawnWindows) {
            window->UpdateHover();
        }
    }
    StepBattleplanDrawing();
    UpdateSelectionBox();
    RefreshIconLayers();
    UpdateTargetingToolbars(now);
    if (mRespawnProgress != nullptr) {
        mRespawnProgress->Update(now);
    }
    if (mContinentInfo != nullptr) {
        mContinentInfo->Update(now);
    }
    if (mPopulationList != nullptr) {
        mPopulationList->Update(now);
    }
    if (mEmpireBenefits != nullptr) {
        mEmpireBenefits->Update(now);
    }
}

// Changes the recorded zone only, without drawing anything: callers show the map with ShowZoneMap
// themselves. The map id is derived from the zone and replaces the old one, so a caller that still
// has to reset the previous planet must do so first.
void OverheadMapUI::SetShownContinent(uint32_t zone) {
    mSelectedZone = zone;
    mShownZone = zone;
    mShownMapId = static_cast<uint32_t>(GetZoneMapDataId(static_cast<int32_t>(zone)));
}
