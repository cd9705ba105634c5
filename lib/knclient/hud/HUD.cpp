#include "knclient/hud/HUD.h"

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/hud/HUDCrosshairLink.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/HUDSessionReceiver.h"
#include "knclient/hud/chat/AdnetConsoleWindow.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/map/HUDMapSquadLink.h"
#include "knclient/hud/radar/Radar.h"
#include "knclient/hud/status/GunnerVisor.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/hud/status/HUDCentreMessage.h"
#include "knclient/hud/status/HUDCrosshair.h"
#include "knclient/hud/status/HUDDamage.h"
#include "knclient/hud/status/HUDIcon.h"
#include "knclient/hud/status/HUDPerformance.h"
#include "knclient/hud/views/AvatarViewer.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/hud/views/HUDUpgradeTurret.h"
#include "knclient/hud/views/HUDUplinkAbilitiesPane.h"
#include "knclient/hud/views/HUDUploadVirus.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/hud/windows/HUDAppeal.h"
#include "knclient/hud/windows/HUDDialog.h"
#include "knclient/hud/windows/HUDEscape.h"
#include "knclient/hud/windows/HUDGrief.h"
#include "knclient/hud/windows/HUDMinimizeOverlay.h"
#include "knclient/hud/windows/HUDShortcutsOverlay.h"
#include "knclient/hud/windows/IMEPage.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIText.h"

// Construction, attach, detach and destruction of the HUD.

namespace {
namespace FILE_LOCAL {

// Notices of every object: code 0 says the player's avatar changed.
constexpr uint32_t kCodePlayerChanged = 0;

// The debug statistics panel's place and size.
constexpr UIPoint kDebugPanelLocation{5, 150};
constexpr UIPoint kDebugPanelSize{700, 400};
constexpr UIPoint kDebugTextSize{400, 400};

void SetPageProperty(UIPage* page, std::string_view name, const char16_t* value) {
    if (!page->SetProperty(name, value)) {
        klog::Warning("HUD", "AttachPage", "The hud page refused the property %.*s",
                      static_cast<int>(name.size()), name.data());
    }
}

}  // namespace FILE_LOCAL
}  // namespace

GameHud HUD::GetGameHud() const {
    return mGameHost->Parts();
}

HUD::HUD() : HUD(MakeClientContext(KorvaneUI::GetInstance())) {}

HUD::HUD(const ClientContext& context)
    : HUDMessages(*this),
      HUDPrompts(*this),
      HUDNotices(*this),
      HUDIndicators(*this),
      HUDCharacterPanes(HUDWindowSet(mWindows, *this)),
      HUDGameModes(HUDWindowSet(mWindows, *this)),
      HUDToolWindows(*this),
      HUDStatusRefresh(*this),
      HUDProgress(*this),
      HUDCrosshairs(*this),
      mContext(context),
      mChat(&Services::Require<ClientChatManager>()),
      mEscapeLinks(std::make_unique<HUDEscapeLinks>()),
      mGameHost(std::make_unique<HUDGameHudHost>(*this)),
      mSessionReceiver(std::make_unique<HUDSessionReceiver>(*this)),
      mCrosshairLink(std::make_unique<HUDCrosshairLink>(*this)),
      mSquadLink(std::make_unique<HUDMapSquadLink>()) {
    // The map, radar and chat ask the squads through it (a link installed
    // before, by a test, stays).
    if (MapSquadLink::Get() == nullptr) {
        MapSquadLink::Install(mSquadLink.get());
    }
    RegisterCommand(InternName("hprint"), kCommandHprint);
    mLockProgress = 0.0f;
    FollowPlayerCodes(true);
}

SessionFace* HUD::Session() const {
    return mSession != nullptr ? mSession : KorvaneGame::GetCurrent();
}

SessionFace* HUDSession() {
    KorvaneUI* ui = KorvaneUI::GetInstance();
    const HUD* hud = ui != nullptr ? GameHudOf(ui->GetHUD()) : nullptr;
    return hud != nullptr ? hud->Session() : KorvaneGame::GetCurrent();
}

ClientChatManager& HUD::Chat() const {
    mChat->Initialize();
    return *mChat;
}

HUD::~HUD() {
    // The appeal dialog listens to the UI module's pages, which outlive it
    // only while the HUD does.
    CloseAppealDialog();
    CloseAllObjectViews();
    mChatOptionsFor = nullptr;
    Chat().DeleteChatWindows();
    AdnetConsoleWindow::Destroy();
    mObjectViews.DestroyViews();
    mActiveCrosshair = nullptr;
    mCrosshairs.clear();
    mGunnerVisor.reset();
    DestroyDialogs();
    DeleteWindows();
    ClearPlayerObject();
    FollowPlayerCodes(false);
    if (MapSquadLink::Get() == mSquadLink.get()) {
        MapSquadLink::Install(nullptr);
    }
}

HUDView* HUD::OpenView(std::unique_ptr<HUDView> view, const UIPoint* position) {
    return mObjectViews.OpenView(std::move(view), position);
}

void HUD::DeleteWindows() {
    for (const HUDDeleteEntry& entry : GetHUDDeleteOrder()) {
        switch (entry.step) {
            case HUDDeleteStep::kWindow:
                mWindows[static_cast<size_t>(entry.role)].reset();
                break;
            case HUDDeleteStep::kDialogControllers:
                for (auto& controller : mControllers) {
                    controller.reset();
                }
                break;
            case HUDDeleteStep::kDragAndDropManager:
                mDragAndDrop.reset();
                break;
            case HUDDeleteStep::kDamageIndicator:
                mDamage.reset();
                break;
            case HUDDeleteStep::kGriefIndicator:
                mGrief.reset();
                break;
            case HUDDeleteStep::kIcons:
                for (auto& icon : mIcons) {
                    icon.reset();
                }
                break;
            case HUDDeleteStep::kMinimizeBar: {
                // Taken out first: a window detaching from the bar must not
                // find it half destroyed.
                std::unique_ptr<HUDMinimizeOverlay> bar = std::move(mMinimizeBar);
                bar.reset();
                break;
            }
        }
    }
}

void HUD::AttachPage(UIPage* page) {
    // Built for one attach a lifetime; a second one starts from a clean page.
    if (GetPage() != nullptr) {
        DetachPage();
    }
    KorvaneUIHud::AttachPage(page);
    // The session's objects may have come after the HUD was made.
    FollowPlayerCodes(true);
    RebindAvatarViewer();
    CreatePagelessObjects();
    if (page != nullptr) {
        BindPageObjects(page);
    }
    CreateTableWindows(page);
    // The radar draws its blips into the map window's zone maps.
    if (auto* radar = GetWindowAs<Radar>(HUDRole::kRadar)) {
        radar->SetMapWindow(GetOverheadMap());
    }
    if (page != nullptr) {
        for (auto& controller : mControllers) {
            controller->Bind();
        }
        for (auto& icon : mIcons) {
            if (icon != nullptr) {
                (void)icon->AttachToPage(page);
            }
        }
    }
    if (auto* performance = GetWindowAs<HUDPerformance>(HUDRole::kPerformance);
        page != nullptr && performance != nullptr && performance->IsEnabled()) {
        BuildDebugPanel(page);
    }
    BindWidgets();
    UpdateLayout();
    if (HUDEscape* escape = GetEscapeMenu()) {
        escape->RefreshOutfitRecall();
    }
}

void HUD::CreatePagelessObjects() {
    mMinimizeBar = std::make_unique<HUDMinimizeOverlay>();
    // The visor's geometry is built at once from the page's size.
    mGunnerVisor = std::make_unique<GunnerVisor>(GetPage());
    mGunnerVisor->BuildGeometry();
    mControllers[0] = std::make_unique<HUDUpgradeTurret>();
    mControllers[1] = std::make_unique<HUDUploadVirus>(mContext);
    mControllers[2] = std::make_unique<HUDUplinkAbilitiesPane>(mContext);
    mDragAndDrop = std::make_unique<HUDDragAndDropManager>(*this);
    mDamage = std::make_unique<HUDDamage>(GetPage(), mContext.clock);
    mIcons[0] = std::make_unique<HUDIconRadar>(mContext.uiManager);
    mIcons[1] = std::make_unique<HUDIconMosquito>(mContext.uiManager);
    mIcons[2] = std::make_unique<HUDIconCrouch>(mContext.uiManager);
    mIcons[3] = std::make_unique<HUDIconBombDisabled>(mContext.uiManager);
    mIcons[4] = std::make_unique<HUDIconBombEnabled>(mContext.uiManager);
    mDragAndDrop->Bind();
}

void HUD::BindPageObjects(UIPage* page) {
    if (!page->HasCallback(this)) {
        page->AddCallback(this);
    }
    for (const char* property : {"FrontDamageIndicator.Visible", "LeftDamageIndicator.Visible",
                                 "RightDamageIndicator.Visible", "RearDamageIndicator.Visible"}) {
        // A page without the indicators refuses the dotted names; that is
        // no fault of the page.
        (void)page->SetProperty(property, u"false");
    }
    (void)mMinimizeBar->AttachWidget(
        static_cast<UIWidget*>(page->GetObjectFromPathTyped("Minimize", UITypeId::Page)));
    mGrief = std::make_unique<HUDGrief>(mContext);
    (void)mGrief->Attach(page);
    mUnarmedCrosshair =
        static_cast<UIPage*>(page->GetObjectFromPathTyped("UnarmedCrosshair", UITypeId::Page));
    mDamageFeedback =
        static_cast<UIWidget*>(page->GetObjectFromPathTyped("DamageFeedback", UITypeId::Widget));
    mGriefFeedback =
        static_cast<UIWidget*>(page->GetObjectFromPathTyped("GriefFeedback", UITypeId::Widget));
    mChat = &ClientChatManager::Instance();
    ClientChatManager& chat = *mChat;
    // The windows are made anew; the options dialog edits none of them.
    mChatOptionsFor = nullptr;
    chat.BindChatWindows(page);
    chat.SetHud(this);
    chat.LoadChatLayouts();
}

void HUD::CreateTableWindows(UIPage* page) {
    for (const HUDWindowRow& row : GetHUDWindowTable()) {
        std::unique_ptr<HUDWindow>& slot = mWindows[static_cast<size_t>(row.role)];
        slot = row.make(*this);
        if (row.role == HUDRole::kEscapeMenu) {
            static_cast<HUDEscape*>(slot.get())->SetLinks(*mEscapeLinks);
        }
        if (page == nullptr) {
            continue;
        }
        auto* widget =
            static_cast<UIWidget*>(page->GetObjectFromPathTyped(row.path, UITypeId::Widget));
        if (widget == nullptr) {
            // Bound to nothing, the window stays inert.
            continue;
        }
        // The window base hides its page when it binds; a window the table
        // neither hides nor shows keeps what the markup says.
        const bool markupVisible = widget->IsVisible();
        (void)slot->AttachWidget(widget);
        switch (row.action) {
            case HUDAttachAction::kHide:
                slot->Hide();
                break;
            case HUDAttachAction::kShow:
                (void)slot->SetVisible(true);
                break;
            case HUDAttachAction::kKeep:
                if (slot->GetWidget() == widget && widget->IsVisible() != markupVisible) {
                    (void)slot->SetVisible(markupVisible);
                }
                break;
            case HUDAttachAction::kLayout:
                break;
        }
    }
}

void HUD::BuildDebugPanel(UIPage* page) {
    auto* performance = GetWindowAs<HUDPerformance>(HUDRole::kPerformance);
    UIRef<UIPage> panel = MakeUIRef<UIPage>();
    panel->SetName("DebugStatistics");
    UIObjectList children;
    page->GetChildren(children);
    const bool added = children.empty() ? page->AddChild(panel.Get())
                                        : page->InsertChildBefore(panel.Get(), children.front());
    if (!added) {
        klog::Warning("HUD", "AttachPage", "The debug statistics panel could not be added");
        return;
    }
    FILE_LOCAL::SetPageProperty(panel.Get(), "PackLocation", u"");
    FILE_LOCAL::SetPageProperty(panel.Get(), "movable", u"True");
    FILE_LOCAL::SetPageProperty(panel.Get(), "resizable", u"True");
    FILE_LOCAL::SetPageProperty(panel.Get(), "GetsInput", u"false");
    panel->SetSize(FILE_LOCAL::kDebugPanelSize);
    panel->SetLocation(FILE_LOCAL::kDebugPanelLocation);
    UIText* text = performance->GetText();
    if (!panel->AddChild(text)) {
        return;
    }
    text->SetLocation(UIPoint(0, 0));
    text->SetSize(FILE_LOCAL::kDebugTextSize);
    (void)text->SetProperty("PackLocation", u"");
    (void)text->SetProperty("PackSize", u"1,1");
    mDebugPanel = panel.Get();
    mDebugText = text;
}

void HUD::DetachPage() {
    if (UIPage* page = GetPage()) {
        page->RemoveCallback(this);
    }
    // Its data sources belong to the page's tree.
    mAvatarViewer.reset();
    mUnarmedCrosshair = nullptr;
    mDamageFeedback = nullptr;
    mGriefFeedback = nullptr;
    mInfo = nullptr;
    mProgressView = nullptr;
    mProgressLabel = nullptr;
    mProgressBar = nullptr;
    mBaseCrosshair = nullptr;
    mZoomText = nullptr;
    mTargetNameText = nullptr;
    mDebugText = nullptr;
    mDebugPanel = nullptr;
    for (HUDRole role : GetHUDDetachOrder()) {
        if (HUDWindow* window = GetWindow(role); window != nullptr && window->GetWidget()) {
            window->DetachWidget();
        }
    }
    for (auto& controller : mControllers) {
        if (controller != nullptr) {
            controller->Unbind();
        }
    }
    if (mMinimizeBar != nullptr && mMinimizeBar->GetWidget() != nullptr) {
        mMinimizeBar->DetachWidget();
    }
    // The damage arcs leave the page with the HUD: a page shown again must
    // not keep arcs frozen where nobody fades them.
    if (mDamage != nullptr) {
        mDamage->Clear();
    }
    // Object views and dialogs live on copies of the page's widgets.
    mObjectViews.DestroyViews();
    DestroyDialogs();
    // The visor keeps no pointer to a page the HUD no longer holds.
    if (mGunnerVisor != nullptr) {
        mGunnerVisor = std::make_unique<GunnerVisor>(nullptr);
    }
    KorvaneUIHud::DetachPage();
}

void HUD::SetEscapeLinks(const HUDEscapeLinks& links) {
    *mEscapeLinks = links;
    if (HUDEscape* escape = GetEscapeMenu()) {
        escape->SetLinks(links);
    }
}

HUDEscape* HUD::GetEscapeMenu() const {
    return GetWindowAs<HUDEscape>(HUDRole::kEscapeMenu);
}

IMEPage* HUD::GetIMEPage() const {
    return GetWindowAs<IMEPage>(HUDRole::kIME);
}

KorvaneUIMinimizeBar* HUD::GetMinimizeBar() {
    return mMinimizeBar.get();
}

void HUD::PrintChatLine(const std::string& text) {
    klog::Info("HUD", "PrintChatLine", "%s", text.c_str());
    mChatLines.push_back(text);
    // Chat lines kept until the chat windows show them.
    constexpr size_t kKeptChatLines = 200;
    if (mChatLines.size() > kKeptChatLines) {
        mChatLines.erase(mChatLines.begin());
    }
    // Widened byte by byte: the narrow lines are our own.
    PrintChatLineWide(ToWideString(text));
}

bool HUD::HandleCommand(int id, const ArgList& args) {
    if (id != kCommandHprint) {
        return false;
    }
    if (args.size() < 2) {
        klog::Info("HUD", "HandleCommand", "Usage: hprint <text> (time) (color)");
        return true;
    }
    // The time and colour parameters are read by nobody yet.
    PrintChatLine(args[1]);
    return true;
}

void HUD::FollowPlayerCodes(bool on) {
    GameObjectManager* objects = HUDView::SessionObjects();
    // The item strip and the shortcut bar, made with the HUD before the
    // session too, follow the player as well.
    if (objects != nullptr && on) {
        if (auto* items = GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems)) {
            items->FollowPlayerAvatar();
        }
        if (auto* shortcuts = GetWindowAs<HUDShortcutsOverlay>(HUDRole::kShortcutPage)) {
            shortcuts->FollowPlayerAvatar();
        }
    }
    if (objects == nullptr || on == mFollowingCode) {
        return;
    }
    // Only the change of player is followed by code; the player's own
    // objects are listened to one by one (the player binding).
    if (on) {
        mFollowingCode = objects->AddCodeObserver(this, FILE_LOCAL::kCodePlayerChanged);
        // A player chosen before the HUD followed the code is taken up now;
        // his change notice has gone by.
        SessionFace* game = Session();
        if (mFollowingCode && game != nullptr && game->GetPlayerObject() != nullptr &&
            mPlayerObject == nullptr) {
            SetPlayerObject(game->GetPlayerObject());
            RefreshStatusValues();
        }
        return;
    }
    objects->RemoveCodeObserver(this, FILE_LOCAL::kCodePlayerChanged);
    mFollowingCode = false;
}

void HUD::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    if (message->mCode == FILE_LOCAL::kCodePlayerChanged) {
        // A new player starts without the old one's hit flashes.
        for (UIWidget* flash : {mDamageFeedback, mGriefFeedback}) {
            if (flash != nullptr) {
                flash->SetOpacity(0.0f);
            }
        }
        SetPlayerObject(message->mSubject);
        HandleStatusNotice(*message);
        RefreshMountDisplay();
        return;
    }
    if (HandleBindingNotice(*message)) {
        return;
    }
    if (HandleIndicatorNotice(*message)) {
        return;
    }
    HandleStatusNotice(*message);
    if (auto* items = GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems)) {
        items->HandleHudTrigger(*message);
    }
}

void HUD::OnHoverIn(UIWidget* widget) {
    UIPage* page = GetPage();
    if (page == nullptr || widget != page) {
        return;
    }
    UIManager* manager = UIManager::Find();
    UIPage* root = manager != nullptr ? manager->GetRootPage() : nullptr;
    UIWidget* under =
        root != nullptr ? root->GetWidgetFromPoint(manager->GetLastMouseCoord(), false) : nullptr;
    if (under == page) {
        HUDWindow::SetSkipNextHover(false);
    }
}

bool HUD::IsWindowVisible(HUDRole role) const {
    const HUDWindow* window = GetWindow(role);
    return window != nullptr && window->GetWidget() != nullptr && window->IsVisible();
}

bool HUD::IsTrainingWarningVisible() const {
    return IsWindowVisible(HUDRole::kTrainingWarning);
}

bool HUD::IsVoiceInvitationOpen() const {
    const UIPage* page = GetHUDPage();
    return page != nullptr && page->IsVisible() && IsWindowVisible(HUDRole::kVoiceInvitation);
}

bool HUD::IsOverheadMapOpen() const {
    return IsWindowVisible(HUDRole::kOverheadMap);
}
