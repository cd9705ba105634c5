/*
 * Creates the trade window from a template page, steps it through its states and sends the
 * matching messages. Open builds the page and must succeed before the rest is of use;
 * SendInvitation or ShowInvitation then moves the state from opened to invited. Both the player's
 * own acceptance and a received one lead to OnTradeStarted, and OnTradeCompleted ends the trading
 * state. The two avatars are the shared condition for most messages, so methods that clear them
 * first stop the observers and send nothing afterwards. DetachWidget undoes what opening and
 * showing set up.
 */
#include "knclient/hud/views/TradeViewUI.h"

#include <algorithm>

#include "core/diagnostics/Log.h"
#include "core/text/WideFormat.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/messages/TradeMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/TradeContainer.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIText.h"

// The trade window's page, its state and the messages it sends.  Pointer
// input and received messages are in TradeViewInput.cpp.

namespace {
namespace FILE_LOCAL {

// A null page gives null, so a missing parent page makes its children null too instead of failing.
// The cast relies on the type id passed matching T.
template <class T>
T* Find(UIBaseObject* page, const char* path, int32_t type) {
    return page != nullptr ? static_cast<T*>(page->GetObjectFromPathTyped(path, type)) : nullptr;
}

// Null or an object that is no avatar gives an empty name.
std::u16string NameOf(const GameObject* avatar) {
    const auto* typed = As<const Avatar>(avatar);
    return typed != nullptr ? typed->GetNameText() : std::u16string();
}

}  // namespace FILE_LOCAL
}  // namespace

TradeViewUI::TradeViewUI(const ClientContext& context, GameObject* own, GameObject* other)
    : HUDView(context, kModeTrade, other), mOwnAvatar(own), mOtherAvatar(other) {
    if (HUD* hud = GetOwningHUD()) {
        // Registers the view as the HUD's trade view; DetachWidget takes this back.
        hud->SetTradeView(this);
    }
}

TradeViewUI::~TradeViewUI() {
    // Detaching may have happened before. The members it clears are tested before use, so running
    // it again finds nothing left to release.
    DetachWidget();
}

HUDDragAndDropManager* TradeViewUI::DragManager() {
    HUD* hud = GetOwningHUD();
    return hud != nullptr ? hud->GetDragAndDropManager() : nullptr;
}

bool TradeViewUI::Open(const UIPoint* position) {
    bool ok = SubscribeToObject(position);
    HUD* hud = GetOwningHUD();
    UIPage* root = hud != nullptr ? hud->GetPage() : nullptr;
    if (root == nullptr) {
        return false;
    }
    // No page is built when the subscription failed, as the && stops there.
    ok = ok && BuildPage(root);
    if (!ok) {
        return false;
    }
    // Placed at the position, pulled back so that it does not pass the
    // right or bottom edge of the HUD page.
    const UIPoint at = position != nullptr ? *position : UIPoint(100, 100);
    // With a 1024 by 768 HUD page and a 400 by 300 window, a wanted position of (800, 100) becomes
    // (624, 100).
    const UIPoint size = mTradePage->GetSize();
    const UIPoint area = root->GetSize();
    mTradePage->SetLocation(
        UIPoint(std::min(at.x, area.x - size.x), std::min(at.y, area.y - size.y)));
    mMyGridSource = MakeUIRef<UIDataSource>();
    mOtherGridSource = MakeUIRef<UIDataSource>();
    mMyGrid->SetDataSource(mMyGridSource.Get());
    mOtherGrid->SetDataSource(mOtherGridSource.Get());
    mState = kStateOpened;
    (void)AttachWidget(mTradePage.Get());
    (void)LoadLayout();
    return true;
}

// Works on a duplicate, so the template stays in the HUD for the next trade. Fails without the
// template, when the root refuses the copy, or when a grid is missing.
bool TradeViewUI::BuildPage(UIPage* root) {
    auto* source = FILE_LOCAL::Find<UIPage>(root, kPageName, UITypeId::Page);
    UIRef<UIBaseObject> copy = source != nullptr ? source->DuplicateObject() : nullptr;
    if (!copy) {
        klog::Warning("TradeViewUI", "Open", "The HUD has no page \"%s\"", kPageName);
        return false;
    }
    mTradePage = UIRef<UIPage>(static_cast<UIPage*>(copy.Get()));
    // Hidden before it joins the root, so the window does not show while it is still being filled.
    mTradePage->SetVisible(false);
    if (!root->AddChild(mTradePage.Get())) {
        // Dropping the reference here leaves DetachWidget no page to take out of a parent.
        mTradePage.Reset(nullptr);
        return false;
    }
    (void)root->MoveChild(mTradePage.Get(), UIBaseObject::kMoveToFront);
    UIPage* page = mTradePage.Get();
    mInvitePage = FILE_LOCAL::Find<UIPage>(page, "InvitePage", UITypeId::Page);
    mYesButton = FILE_LOCAL::Find<UIButton>(mInvitePage, "Yes", UITypeId::Button);
    mNoButton = FILE_LOCAL::Find<UIButton>(mInvitePage, "No", UITypeId::Button);
    mInviteText = FILE_LOCAL::Find<UIText>(mInvitePage, "Text", UITypeId::Text);
    ShowWidget(mInvitePage, false);
    mMainPage = FILE_LOCAL::Find<UIPage>(page, "MainPage", UITypeId::Page);
    mMessageText = FILE_LOCAL::Find<UIText>(mMainPage, "MessageText", UITypeId::Text);
    mMyName = FILE_LOCAL::Find<UIText>(mMainPage, "MyName", UITypeId::Text);
    mOtherName = FILE_LOCAL::Find<UIText>(mMainPage, "OtherName", UITypeId::Text);
    mMyReadyImage = FILE_LOCAL::Find<UIWidget>(mMainPage, "MyReadyImage", UITypeId::Image);
    mOtherReadyImage = FILE_LOCAL::Find<UIWidget>(mMainPage, "OtherReadyImage", UITypeId::Image);
    mCloseButton = FILE_LOCAL::Find<UIButton>(mMainPage, "CloseButton", UITypeId::Button);
    mHelpButton = FILE_LOCAL::Find<UIButton>(mMainPage, "HelpButton", UITypeId::Button);
    mTradeButton = FILE_LOCAL::Find<UIButton>(mMainPage, "TradeButton", UITypeId::Button);
    mMinimizeButton = FILE_LOCAL::Find<UIButton>(mMainPage, "Minimize", UITypeId::Button);
    mMyGrid = FILE_LOCAL::Find<UIGrid>(mMainPage, "MyGrid", UITypeId::Grid);
    mOtherGrid = FILE_LOCAL::Find<UIGrid>(mMainPage, "OtherGrid", UITypeId::Grid);
    // The casts give the list one element type. DetachWidget walks the same widgets, so one added
    // here has to be added there too, or its callback outlives the view.
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mYesButton), static_cast<UIWidget*>(mNoButton),
          static_cast<UIWidget*>(mCloseButton), static_cast<UIWidget*>(mHelpButton),
          static_cast<UIWidget*>(mTradeButton), static_cast<UIWidget*>(mMinimizeButton),
          static_cast<UIWidget*>(mMyGrid), static_cast<UIWidget*>(mOtherGrid)}) {
        if (widget != nullptr) {
            widget->AddCallback(this);
        }
    }
    if (mTradeButton != nullptr) {
        // Stays disabled until OnTradeStarted, as there is nothing to confirm before.
        mTradeButton->SetEnabled(false);
    }
    if (mMyName != nullptr) {
        mMyName->SetText(FILE_LOCAL::NameOf(mOwnAvatar));
    }
    if (mOtherName != nullptr) {
        mOtherName->SetText(FILE_LOCAL::NameOf(mOtherAvatar));
    }
    ShowWidget(mMyReadyImage, false);
    ShowWidget(mOtherReadyImage, false);
    ShowWidget(mMainPage, false);
    // Other widgets may be missing and are tested at each use, but Open uses both grids without a
    // test. Callbacks added by now are removed by DetachWidget, at the latest from the destructor.
    if (mMyGrid == nullptr || mOtherGrid == nullptr) {
        klog::Warning("TradeViewUI", "Open", "The page \"%s\" lacks a trade grid", kPageName);
        return false;
    }
    return true;
}

void TradeViewUI::ShowWidget(UIWidget* widget, bool show) {
    if (widget != nullptr) {
        widget->SetVisible(show);
    }
}

// The window takes the size of the inner page being shown, so it changes between invitation and
// trade.
void TradeViewUI::SizeTradePageTo(UIPage* page) {
    if (page != nullptr && mTradePage) {
        mTradePage->SetSize(page->GetSize());
    }
}

bool TradeViewUI::SetVisible(bool show) {
    if (show) {
        FollowAvatars(true);
        // The flag prevents a second registration when the window is shown again. Without a
        // current manager it stays false, and the next showing tries again.
        if (!mClockRegistered) {
            if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
                clients->AddClockObserver(this, kClockCategory);
                mClockRegistered = true;
            }
        }
    }
    return HUDView::SetVisible(show);
}

void TradeViewUI::FollowAvatars(bool on) {
    GameObjectManager* objects = SessionObjects();
    // The flag makes switching on and off strictly alternate, so repeated calls neither double a
    // subscription nor remove one twice.
    if (objects == nullptr || on == mFollowing) {
        return;
    }
    mFollowing = on;
    if (on) {
        (void)objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
        // Only an avatar is followed as the own side.
        if (mOwnAvatar != nullptr && !mOwnAvatar->IsKindOf(ObjectClassId::Avatar)) {
            mOwnAvatar = nullptr;
        }
        if (mOwnAvatar != nullptr) {
            objects->AddObjectObserver(this, mOwnAvatar, kCodeAboutToDelete);
            objects->AddObjectObserver(this, mOwnAvatar, kCodeDestroyed);
        }
        return;
    }
    // Removal needs mOwnAvatar as it was when following began, so callers clear that pointer only
    // after this call.
    objects->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
    if (mOwnAvatar != nullptr) {
        objects->RemoveObjectObserver(this, mOwnAvatar, kCodeAboutToDelete);
        objects->RemoveObjectObserver(this, mOwnAvatar, kCodeDestroyed);
    }
}

void TradeViewUI::StopClock() {
    if (!mClockRegistered) {
        return;
    }
    if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
        clients->RemoveClockObserver(this);
    }
    // Cleared even when no manager exists any more, so a later showing registers anew.
    mClockRegistered = false;
}

void TradeViewUI::Hide() {
    mActive = true;
    mState = kStateOpened;
    // Comes before the avatars are cleared, since it unsubscribes from the own one.
    FollowAvatars(false);
    mOwnAvatar = nullptr;
    mOtherAvatar = nullptr;
    StopClock();
    HUDView::Hide();
}

void TradeViewUI::DetachWidget() {
    // The layout is saved first, while the widget is still attached.
    if (GetWidget() != nullptr) {
        (void)SaveLayout();
    }
    // Unregisters only itself: if another trade view has taken the place in the HUD, that one
    // stays.
    if (HUD* hud = GetOwningHUD(); hud != nullptr && hud->GetTradeView() == this) {
        hud->SetTradeView(nullptr);
    }
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mYesButton), static_cast<UIWidget*>(mNoButton),
          static_cast<UIWidget*>(mCloseButton), static_cast<UIWidget*>(mHelpButton),
          static_cast<UIWidget*>(mTradeButton), static_cast<UIWidget*>(mMinimizeButton),
          static_cast<UIWidget*>(mMyGrid), static_cast<UIWidget*>(mOtherGrid)}) {
        if (widget != nullptr) {
            widget->RemoveCallback(this);
        }
    }
    // Cleared once the callbacks are gone and before the page is released, because these pointers
    // do not own their widgets.
    mYesButton = mNoButton = mCloseButton = mHelpButton = mTradeButton = mMinimizeButton = nullptr;
    mMyGrid = mOtherGrid = nullptr;
    mInviteText = mMessageText = mMyName = mOtherName = nullptr;
    mMyReadyImage = mOtherReadyImage = nullptr;
    mInvitePage = mMainPage = nullptr;
    HUDView::DetachWidget();
    // The page leaves its parent before the reference is dropped; otherwise the root would keep
    // the copy.
    if (mTradePage) {
        if (UIBaseObject* parent = mTradePage->GetParent()) {
            (void)parent->RemoveChild(mTradePage.Get());
        }
        mTradePage.Reset(nullptr);
    }
    mMyGridSource.Reset(nullptr);
    mOtherGridSource.Reset(nullptr);
    mContainer = nullptr;
    FollowAvatars(false);
    StopClock();
    mOwnAvatar = nullptr;
    mOtherAvatar = nullptr;
}

void TradeViewUI::Close() {
    if (HUD* hud = GetOwningHUD()) {
        (void)hud->CloseView(this);
    }
}

// Without a connection or with a participant missing the message is dropped silently. The item
// value is filled in for adding and removing alone; the other types leave the field as
// constructed.
void TradeViewUI::Send(uint32_t type, uint32_t value) {
    KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld();
    if (world == nullptr || !HasParticipants()) {
        return;
    }
    TradeMessage message(type);
    message.mGuid2 = mOwnAvatar->GetGuid();
    message.mGuid3 = mOtherAvatar->GetGuid();
    if (type == kAddItem || type == kRemoveItem) {
        message.mValue = value;
    }
    (void)world->SendMessage(message);
}

// Puts the other player's name into the localized format stored under the key.
std::u16string TradeViewUI::NamedText(const char* key) const {
    const std::u16string format = Context().strings.GetString(key);
    const std::u16string name = FILE_LOCAL::NameOf(mOtherAvatar);
    char16_t buffer[1024];
    (void)WideFormat(buffer, std::size(buffer), format, name);
    return std::u16string(buffer);
}

void TradeViewUI::PrintChatLine(const std::u16string& text) {
    if (HUD* hud = GetOwningHUD()) {
        hud->PrintChatLineWide(text);
    }
}

void TradeViewUI::SendInvitation() {
    // Only a freshly opened window invites, so a second call sends nothing.
    if (mState != kStateOpened || !HasParticipants()) {
        return;
    }
    Send(kInvite);
    mState = kStateInvited;
}

// The invited player's side of the start. Setting the invited state at the end is what lets the
// Yes and No buttons act, as both handlers test for it.
void TradeViewUI::ShowInvitation() {
    if (mInvitePage == nullptr || mState != kStateOpened) {
        return;
    }
    if (mInviteText != nullptr && mOtherAvatar != nullptr) {
        mInviteText->SetText(NamedText("@TradeInviteQuestion"));
    }
    SizeTradePageTo(mInvitePage);
    ShowWidget(mInvitePage, true);
    ShowWidget(mTradePage.Get(), true);
    SetFrame(mInvitePage);
    if (HUD* hud = GetOwningHUD()) {
        hud->ReleaseMouseCursor(false);
    }
    mState = kStateInvited;
}

void TradeViewUI::AcceptInvitation() {
    if (mState != kStateInvited || !HasParticipants()) {
        return;
    }
    Send(kAccept);
    // The trade page appears at once, without waiting for an answer from the server.
    OnTradeStarted();
}

void TradeViewUI::DeclineInvitation() {
    if (mState != kStateInvited || !HasParticipants()) {
        return;
    }
    // Sent before closing, because Send needs both avatars and detaching clears them.
    Send(kDecline);
    Close();
}

void TradeViewUI::BindContainer(uint16_t guid) {
    GameObjectManager* objects = SessionObjects();
    if (!HasParticipants() || objects == nullptr) {
        return;
    }
    GameObject* object = objects->GetObject(guid);
    // The class test makes the cast below valid. With a wrong guid the container is left as it
    // was.
    if (object == nullptr || !object->IsKindOf(ObjectClassId::TradeContainer)) {
        return;
    }
    mContainer = static_cast<TradeContainer*>(object);
    (void)mContainer->SetTradeParties(mOwnAvatar, mOtherAvatar);
}

// Runs on both sides, after the own acceptance or a received one. It swaps the invitation for the
// main page, enables the trade button and opens the own inventory, from which items can be
// dragged.
void TradeViewUI::OnTradeStarted() {
    PrintChatLine(NamedText("@TradeInitiated"));
    ShowWidget(mInvitePage, false);
    ShowWidget(mMainPage, true);
    SetFrame(mMainPage);
    ShowWidget(mMessageText, false);
    SizeTradePageTo(mMainPage);
    ShowWidget(mMyReadyImage, false);
    if (mTradeButton != nullptr) {
        mTradeButton->SetEnabled(true);
    }
    if (HUD* hud = GetOwningHUD(); hud != nullptr && mOwnAvatar != nullptr) {
        const UIPoint at(600, 200);
        (void)hud->OpenObjectView(mOwnAvatar, kModeInventory, &at);
    }
    // OnTradeCompleted acts only in this state.
    mState = kStateTrading;
}

void TradeViewUI::SendAddItem(uint16_t itemGuid) {
    SendOfferChange(kAddItem, itemGuid);
}

void TradeViewUI::SendRemoveItem(uint16_t itemGuid) {
    SendOfferChange(kRemoveItem, itemGuid);
}

void TradeViewUI::SendOfferChange(uint32_t type, uint16_t itemGuid) {
    // Once the trade is completed or cancelled, changes to the grids are no longer reported.
    if (!mActive || !HasParticipants()) {
        return;
    }
    // A changed offer takes back the player's ready mark.
    ShowWidget(mMyReadyImage, false);
    if (mTradeButton != nullptr) {
        mTradeButton->SetEnabled(true);
    }
    Send(type, itemGuid);
}

void TradeViewUI::SendReady() {
    if (!mActive || !HasParticipants()) {
        return;
    }
    Send(kReady);
    ShowWidget(mMyReadyImage, true);
    if (mTradeButton != nullptr) {
        // Disabled so that ready is not sent twice for one offer; SendOfferChange enables it again
        // when the offer changes.
        mTradeButton->SetEnabled(false);
    }
}

void TradeViewUI::CancelTrade() {
    // Built here rather than through Send, which would drop it without both participants, and
    // OnClock cancels in just that case. The message therefore carries a reason but no avatar
    // guids.
    if (KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld()) {
        TradeMessage message(kCancel);
        message.mState = kReasonWalkedAway;
        (void)world->SendMessage(message);
    }
    Close();
}

void TradeViewUI::LeaveTrade() {
    Send(kLeave);
    Close();
}

void TradeViewUI::OnTradeCompleted() {
    // Ignores a repeated completion, which would otherwise swap the grids back.
    if (mState != kStateTrading) {
        return;
    }
    if (mContainer != nullptr) {
        mContainer->SetState(TradeContainer::kTradeCompleted);
        (void)mContainer->AdvanceState();
    }
    // The own grid now shows what the other side gave, and the other grid
    // what the player gave.
    std::swap(mMyGridSource, mOtherGridSource);
    // Swapping the members does not reach the grids, so each is given its new source.
    if (mMyGrid != nullptr) {
        mMyGrid->SetDataSource(mMyGridSource.Get());
    }
    if (mOtherGrid != nullptr) {
        mOtherGrid->SetDataSource(mOtherGridSource.Get());
    }
    if (mMessageText != nullptr) {
        mMessageText->SetText(Context().strings.GetString("@TradeCompleted"));
        ShowWidget(mMessageText, true);
    }
    // From here the close button leaves instead of cancelling, and the completed state stops
    // OnClock from ending the trade.
    mActive = false;
    mState = kStateCompleted;
}
