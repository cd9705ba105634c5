/*
 * Owns the chat windows built on the HUD page, steers typing and scrolling to one of them, and
 * hands outgoing messages to the session. BindChatWindows makes the main and map windows, and
 * LoadChatLayouts then adds extra ones up to the wanted count. While the map window is visible it
 * takes typing, tells and scrolling from the main window. Requests to open or close the input go
 * through the HUD when one is set, otherwise straight to this manager. Extra windows are numbered
 * by their place in the list, so removing one renumbers those after it.
 */
#include "knclient/hud/chat/ClientChatManager.h"

#include <algorithm>
#include <memory>

#include "core/Services.h"
#include "core/text/TextConversion.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/chat/ChatOverlay.h"
#include "knclient/hud/chat/ChatOverlayMap.h"
#include "knclient/hud/chat/HUDChatOptions.h"
#include "knclient/hud/chat/SnoopOverlay.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/KorvaneGlobals.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

// An extra window opens this far left of and below its template.
constexpr int32_t kExtraWindowOffset = 25;

// Any link of the chain may be absent, and the result is then null; callers must test it.
KorvaneComm* WorldSession() {
    SessionFace* game = HUDSession();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    return host != nullptr ? host->GetWorldSession() : nullptr;
}

// The world server's name, which names the snoop logs; "world" before the
// session knows it.
std::u16string WorldServerName() {
    KorvaneComm* world = WorldSession();
    const char* name = world != nullptr ? world->GetWorldServerName() : nullptr;
    return ToWideString(name != nullptr && name[0] != '\0' ? name : "world");
}

// A copy of a template page of the HUD page, added to it; null without
// the template or when the copy is refused.
UIWidget* CopyTemplate(UIPage* hudPage, const char* name) {
    UIBaseObject* source =
        hudPage != nullptr ? hudPage->GetObjectFromPathTyped(name, UITypeId::Page) : nullptr;
    if (source == nullptr) {
        return nullptr;
    }
    // The reference ends with this function, so the pointer handed back does not own the page.
    // When AddChild refuses the copy, the reference lets go of it on return.
    UIRef<UIBaseObject> copy = source->DuplicateObject();
    auto* page = static_cast<UIWidget*>(copy.Get());
    if (page == nullptr || !hudPage->AddChild(page)) {
        return nullptr;
    }
    return page;
}

}  // namespace FILE_LOCAL
}  // namespace

// Narrow text is widened byte by byte, with no decoding of multi-byte sequences: byte 0xE9 becomes
// U+00E9. The step through uint8_t matters where char is signed, as the byte would otherwise widen
// to 0xFFE9.
std::u16string ChatWideText(const ChatMsg& message) {
    if (message.IsWide()) {
        // A wide message's text is read as it is stored; nothing changes.
        return const_cast<ChatMsg&>(message).GetWideText();
    }
    std::u16string text;
    for (const char byte : message.GetNarrowText()) {
        text.push_back(static_cast<char16_t>(static_cast<uint8_t>(byte)));
    }
    return text;
}

ClientChatManager::ClientChatManager() = default;

ClientChatManager::~ClientChatManager() {
    Shutdown();
    // The windows save their layouts as they go, asking the manager (the
    // window count): they go while every member still stands.
    DeleteChatWindows();
}

// Initialize runs on each call, not just the first, so it has to tolerate being repeated.
ClientChatManager& ClientChatManager::Instance() {
    ClientChatManager& manager = Services::Require<ClientChatManager>();
    manager.Initialize();
    return manager;
}

void ClientChatManager::DestroyInstance() {
    Services::Destroy<ClientChatManager>();
}

bool ClientChatManager::GetGMClient() {
    return gKorvaneGlobals.GetGMClient();
}

void ClientChatManager::SetGMClient(bool on) {
    gKorvaneGlobals.SetGMClient(on);
}

// The main and map windows lose their lines but stay, while the extra windows are destroyed. Their
// wanted count is kept, so CreateExtraChatWindows can make them again. Messages still waiting are
// dropped unsent.
void ClientChatManager::Shutdown() {
    if (mPrimary != nullptr) {
        mPrimary->ClearMessages();
    }
    if (mMapChatWindow != nullptr) {
        mMapChatWindow->ClearMessages();
    }
    mExtraChatWindows.clear();
    CloseLogFile();
    mPendingMessages.clear();
}

// Waiting messages are dropped and the input is closed, but the windows and their lines are left
// as they are.
void ClientChatManager::ResetWorldState() {
    mPendingMessages.clear();
    CloseChatInput();
}

// --- windows -------------------------------------------------------------------

void ClientChatManager::BindChatWindows(UIPage* hudPage) {
    // The old windows go before mHudPage changes, so they detach while the manager still points at
    // their own page. Extra windows are not remade here; that is left to LoadChatLayouts.
    mExtraChatWindows.clear();
    mMapChatWindow.reset();
    mPrimary.reset();
    mHudPage = hudPage;
    mChat = nullptr;
    // A null page is a plain unbind: the old windows are gone and no new ones are made.
    if (hudPage == nullptr) {
        return;
    }
    mChat = static_cast<UIWidget*>(hudPage->GetObjectFromPathTyped("Chat", UITypeId::Page));
    // Without a "Chat" page mPrimary stays null, which is why the other methods test it. The main
    // window is built before the map window, which takes over its channel.
    if (mChat != nullptr) {
        mPrimary = std::make_unique<ChatOverlay>(true, *this);
        (void)mPrimary->AttachWidget(mChat);
        mPrimary->SetGameMaster(GetGMClient());
    }
    (void)CreateMapChatWindow();
}

// False means there is no "MapChat" page, and nothing has changed then.
bool ClientChatManager::CreateMapChatWindow() {
    auto* page =
        mHudPage != nullptr
            ? static_cast<UIWidget*>(mHudPage->GetObjectFromPathTyped("MapChat", UITypeId::Page))
            : nullptr;
    if (page == nullptr) {
        return false;
    }
    mMapChatWindow = std::make_unique<ChatOverlayMap>(*this);
    (void)mMapChatWindow->AttachWidget(page);
    // It shows with the map only, whatever its saved layout says.
    (void)mMapChatWindow->SetVisible(false);
    mMapChatWindow->SetGameMaster(GetGMClient());
    // Without this the map window would stay on its own default channel until the next
    // SetMapChannel.
    if (mPrimary != nullptr) {
        mMapChatWindow->SetChannel(mPrimary->GetChannel());
    }
    return true;
}

void ClientChatManager::SetMapChannel(int32_t channel) {
    if (mMapChatWindow != nullptr) {
        mMapChatWindow->SetChannel(channel);
    }
}

void ClientChatManager::LoadChatLayouts() {
    // The main window read "num_windows" when it attached; the extra
    // windows it asks for come back now, each with its own saved place.
    CreateExtraChatWindows();
}

// Makes one SendPendingMessage call per update, whatever time has passed.
void ClientChatManager::Update(float seconds) {
    (void)seconds;
    ++mFrameSteps;
    SendPendingMessage();
}

// The windows are destroyed before the HUD pointers are cleared, since a window that goes still
// calls back into the manager. The wanted count of extra windows is not reset.
void ClientChatManager::DeleteChatWindows() {
    mSnoopWindows.clear();
    mExtraChatWindows.clear();
    mMapChatWindow.reset();
    mPrimary.reset();
    mHud = nullptr;
    mHudPage = nullptr;
    mChat = nullptr;
    mInputOpen = false;
}

// Leaves mExtraChatWindowCount alone: AddChatWindow raises it for a new window, while
// CreateExtraChatWindows fills the list up to it. Null means that no window was added. The
// template is looked up before the copy exists, so the lookup cannot find the copy.
ChatOverlay* ClientChatManager::CreateExtraChatWindow() {
    UIBaseObject* source =
        mHudPage != nullptr ? mHudPage->GetObjectFromPathTyped("Chat", UITypeId::Page) : nullptr;
    UIWidget* page = FILE_LOCAL::CopyTemplate(mHudPage, "Chat");
    if (page == nullptr) {
        return nullptr;
    }
    if (source != nullptr) {
        // The template's own page may have been renamed as the main window;
        // the copy opens beside it, then its saved place (if any) wins.
        const UIPoint at = static_cast<UIWidget*>(source)->GetLocation();
        // A template at (300, 400) puts the copy at (275, 425). The location is set before
        // AttachWidget, so that a saved place can still replace it.
        page->SetLocation(
            UIPoint(at.x - FILE_LOCAL::kExtraWindowOffset, at.y + FILE_LOCAL::kExtraWindowOffset));
    }
    auto window = std::make_unique<ChatOverlay>(false, *this);
    // Attached before it joins the list: the window then names itself by
    // the next free position.
    if (!window->AttachWidget(page)) {
        (void)mHudPage->RemoveChild(page);
        return nullptr;
    }
    window->SetGameMaster(GetGMClient());
    // The order stacks the two: the main window is raised first, then the new one above it.
    if (mPrimary != nullptr) {
        mPrimary->BringToFront();
    }
    window->BringToFront();
    mExtraChatWindows.push_back(std::move(window));
    return mExtraChatWindows.back().get();
}

void ClientChatManager::CreateExtraChatWindows() {
    // With a count of 3 and one window present, two are made. The return on failure is needed,
    // because the list would not grow and the loop would never end.
    while (mExtraChatWindows.size() < mExtraChatWindowCount) {
        ChatOverlay* window = CreateExtraChatWindow();
        if (window == nullptr) {
            return;
        }
        window->SetActive(false, false);
    }
}

ChatOverlay* ClientChatManager::AddChatWindow() {
    ChatOverlay* window = CreateExtraChatWindow();
    if (window == nullptr) {
        return nullptr;
    }
    // Raised after the window exists, so a failed copy is not counted, and before SaveLayout, so
    // the saved number includes it.
    ++mExtraChatWindowCount;
    if (mPrimary != nullptr) {
        // The main window keeps the count as "num_windows".
        mPrimary->SetPersistent(true);
        (void)mPrimary->SaveLayout();
    }
    return window;
}

// Works on extra windows alone: the main window, null or an unknown pointer gives false and
// changes nothing.
bool ClientChatManager::RemoveChatWindow(ChatOverlay* window) {
    auto found = std::find_if(mExtraChatWindows.begin(), mExtraChatWindows.end(),
                              [window](const auto& held) { return held.get() == window; });
    if (found == mExtraChatWindows.end()) {
        return false;
    }
    // The options window lets go of a window that goes.
    auto* options = mHud != nullptr
                        ? dynamic_cast<HUDChatOptions*>(mHud->GetWindow(HUDRole::kChatOptions))
                        : nullptr;
    // Done while the window still exists, so the options window is not left pointing at a
    // destroyed target.
    if (options != nullptr && options->IsTarget(window)) {
        options->SetTarget(nullptr);
        options->Hide();
    }
    // The last window's section is left over once the later windows move
    // down one number.
    const std::string lastSection = mExtraChatWindows.back()->GetName();
    // Out of the list before it goes: the window asks for its position
    // while it detaches.
    std::unique_ptr<ChatOverlay> held = std::move(*found);
    // From here the window is in no list, so GetChatWindowIndex gives it the number after the last
    // one. `later` stays valid because the list does not change again before the loop.
    const auto later = mExtraChatWindows.erase(found);
    // The page is taken before the window is destroyed, as GetWidget cannot be asked afterwards.
    // The reference keeps the page alive until it is out of the HUD page.
    UIRef<UIWidget> page(held->GetWidget());
    held.reset();
    if (page && mHudPage != nullptr) {
        (void)mHudPage->RemoveChild(page.Get());
    }
    // Of windows 1, 2 and 3, removing 2 turns 3 into 2, and section 3 is then the one to forget.
    // Forgetting comes last, because windows save their layouts as they go.
    for (auto next = later; next != mExtraChatWindows.end(); ++next) {
        (*next)->Renumber();
    }
    (void)ChatOverlay::ForgetLayoutSection(lastSection);
    // The test keeps the count from dropping below zero. As in AddChatWindow, the count changes
    // before the save.
    if (mExtraChatWindowCount > 0) {
        --mExtraChatWindowCount;
    }
    if (mPrimary != nullptr) {
        mPrimary->SetPersistent(true);
        (void)mPrimary->SaveLayout();
    }
    return true;
}

// The main window is 0 and extra windows count from 1. A window not in the list, such as one still
// attaching, gets the next free number: 3 when two extra windows exist. Null gives -1.
int32_t ClientChatManager::GetChatWindowIndex(const ChatOverlay* window) const {
    if (window == nullptr) {
        return -1;
    }
    if (window == mPrimary.get()) {
        return 0;
    }
    for (size_t i = 0; i < mExtraChatWindows.size(); ++i) {
        if (mExtraChatWindows[i].get() == window) {
            return static_cast<int32_t>(i + 1);
        }
    }
    return static_cast<int32_t>(mExtraChatWindows.size() + 1);
}

// Visibility is the whole test, so showing or hiding the map window is what switches input, tells
// and scrolling between it and the main window.
bool ClientChatManager::IsMapChatInUse() const {
    return mMapChatWindow != nullptr && mMapChatWindow->IsVisible();
}

// With the overhead map open the toggle touches the map window alone, even if there is none to
// show.
void ClientChatManager::ToggleChatWindows() {
    if (mHud != nullptr && mHud->IsOverheadMapOpen()) {
        if (mMapChatWindow != nullptr) {
            const bool show = !mMapChatWindow->IsVisible();
            (void)mMapChatWindow->SetVisible(show);
            if (show) {
                mMapChatWindow->BringToFront();
            }
        }
        return;
    }
    // The main window decides for all: if it is visible, every extra window is hidden, even one
    // that was hidden already. Without a main window the extra ones are shown.
    const bool show = mPrimary == nullptr || !mPrimary->IsWidgetVisible();
    if (mPrimary != nullptr) {
        (void)mPrimary->SetVisible(show);
    }
    for (const auto& window : mExtraChatWindows) {
        (void)window->SetVisible(show);
    }
}

void ClientChatManager::SetMapChatVisible(bool on) {
    if (mMapChatWindow != nullptr) {
        (void)mMapChatWindow->SetVisible(on);
        if (on) {
            mMapChatWindow->BringToFront();
        }
    }
    if (!on && mPrimary != nullptr) {
        mPrimary->BringToFront();
    }
}

// Any value other than 0 counts as searching, and the boxes in both windows are set from the same
// test.
void ClientChatManager::SetSearchState(int32_t state) {
    if (mPrimary != nullptr) {
        mPrimary->SetLFSChecked(state != 0);
    }
    // The active-item strip's box follows too, with its label and tooltip.
    if (auto* strip = mHud != nullptr
                          ? mHud->GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems)
                          : nullptr) {
        strip->SetLookingForSquad(state != 0);
    }
}

// `firstPane` picks the status pane, otherwise the chat pane moves. Extra windows are not scrolled
// from here.
void ClientChatManager::ScrollChatUp(bool firstPane) {
    if (IsMapChatInUse()) {
        firstPane ? mMapChatWindow->ScrollStatusUp() : mMapChatWindow->ScrollChatUp();
    } else if (mPrimary != nullptr) {
        firstPane ? mPrimary->ScrollStatusUp() : mPrimary->ScrollChatUp();
    }
}

void ClientChatManager::ScrollChatDown(bool firstPane) {
    if (IsMapChatInUse()) {
        firstPane ? mMapChatWindow->ScrollStatusDown() : mMapChatWindow->ScrollChatDown();
    } else if (mPrimary != nullptr) {
        firstPane ? mPrimary->ScrollStatusDown() : mPrimary->ScrollChatDown();
    }
}

// A null name means the reply name kept in mReplyName.
void ClientChatManager::StartTell(const std::u16string* name) {
    const bool map = IsMapChatInUse();
    if (!map && mPrimary == nullptr) {
        return;
    }
    // FindActiveChatWindow does not look at the map window, so with the map in use the input is
    // requested each time. A second open there keeps the typed line.
    if (FindActiveChatWindow() == nullptr || map) {
        RequestChatInput();
    }
    const std::u16string& to = name != nullptr ? *name : mReplyName;
    if (map) {
        mMapChatWindow->StartTell(to);
    } else {
        mPrimary->StartTell(to);
    }
}

// The map window is left out because its filter never changes.
void ClientChatManager::RefreshChatWindows() {
    if (mPrimary != nullptr) {
        mPrimary->RebuildChatPane();
    }
    for (const auto& window : mExtraChatWindows) {
        window->RebuildChatPane();
    }
}

// "p12" gives 1 with "12" in `rest`, and "o7" gives 2 with "7". Another first letter gives 0 but
// still fills `rest`, so callers should go by the result. A single letter or an empty link leaves
// `rest` empty.
int32_t ClientChatManager::ParseChatLink(const std::u16string& link, std::u16string& rest) {
    rest.clear();
    if (link.empty()) {
        return 0;
    }
    if (link.size() > 1) {
        rest = link.substr(1);
    }
    return link[0] == u'p' ? 1 : link[0] == u'o' ? 2 : 0;
}

// Mode 1 opens the input as a slash command; other modes open it plain.
void ClientChatManager::OpenChatInput(int32_t mode) {
    mInputOpen = true;
    ActivateChatInput(mode == 1);
}

// Must choose the same window as ActivateChatInput, or text would be put into a box other than the
// one opened.
UITextbox* ClientChatManager::GetTypingBox() const {
    if (IsMapChatInUse()) {
        return mMapChatWindow->GetInput();
    }
    return mPrimary != nullptr ? mPrimary->GetInput() : nullptr;
}

void ClientChatManager::OpenChatInputWithText(const std::u16string& text) {
    mInputOpen = true;
    ActivateChatInput(false);
    if (UITextbox* box = GetTypingBox()) {
        // Set after the input is opened, so it replaces whatever line the box holds; the caret
        // then goes to the end for typing on.
        box->SetLocalText(text);
        box->MoveCaretToEndOfLine();
    }
}

// An empty result can mean an empty line or no box at all.
std::u16string ClientChatManager::GetInputText() const {
    const UITextbox* box = GetTypingBox();
    return box != nullptr ? box->GetLocalText() : std::u16string();
}

void ClientChatManager::CloseChatInput() {
    mInputOpen = false;
    DeactivateChatInput();
}

void ClientChatManager::ActivateChatInput(bool slash) {
    // The map chat window takes the typing while it is shown.
    if (IsMapChatInUse()) {
        mMapChatWindow->OpenInput(slash);
    } else if (mPrimary != nullptr) {
        mPrimary->OpenInput(slash);
    }
}

// Asks the HUD when there is one, so that it takes part in the opening. Without it, as after
// DeleteChatWindows, the manager opens the input itself.
void ClientChatManager::RequestChatInput() {
    if (mHud != nullptr) {
        mHud->OpenChatInput(0);
    } else {
        OpenChatInput(0);
    }
}

void ClientChatManager::RequestCloseChatInput() {
    if (mHud != nullptr) {
        mHud->CloseChatInput();
    } else {
        CloseChatInput();
    }
}

// The main window is asked first, then the extra ones in list order. The map window is not
// covered, so callers treat it separately.
ChatOverlay* ClientChatManager::FindActiveChatWindow() const {
    if (mPrimary != nullptr && mPrimary->IsInputOpen()) {
        return mPrimary.get();
    }
    for (const auto& window : mExtraChatWindows) {
        if (window->IsInputOpen()) {
            return window.get();
        }
    }
    return nullptr;
}

// The map window is closed in a step of its own because the search above does not include it. Both
// steps can act in one call.
void ClientChatManager::DeactivateChatInput() {
    if (ChatOverlay* window = FindActiveChatWindow()) {
        window->CloseInput();
    }
    if (IsMapChatInUse()) {
        mMapChatWindow->CloseInput();
    }
}

// One window per watched name: an exact match is returned as it is, otherwise a new one is made
// from the "Snoop" page. The page comes from mHud here, not from mHudPage, and null is returned
// without a HUD or a template.
SnoopOverlay* ClientChatManager::GetSnoopWindow(const std::u16string& name) {
    for (const auto& window : mSnoopWindows) {
        if (window->GetWatchedName() == name) {
            return window.get();
        }
    }
    UIPage* hudPage = mHud != nullptr ? mHud->GetPage() : nullptr;
    UIWidget* page = FILE_LOCAL::CopyTemplate(hudPage, "Snoop");
    if (page == nullptr) {
        return nullptr;
    }
    auto window = std::make_unique<SnoopOverlay>();
    // Both names are set before the page is attached, so they are already there when AttachWidget
    // runs.
    window->SetWatchedName(name);
    window->SetServerName(FILE_LOCAL::WorldServerName());
    (void)window->AttachWidget(page);
    (void)window->SetVisible(true);
    if (UIText* title = window->GetTitle()) {
        title->SetLocalText(name);
    }
    mSnoopWindows.push_back(std::move(window));
    return mSnoopWindows.back().get();
}

void ClientChatManager::SendChatInput(const std::u16string& text, const std::u16string& tellTarget,
                                      int32_t channel, int32_t flags) {
    (void)flags;
    ProcessInput(text, tellTarget, channel, 0);
}

// The world session is preferred, and the return keeps the message from going out twice. Without
// one it goes upstream through the game host. With neither, the message is not sent and the caller
// is not told.
void ClientChatManager::SendMessage(NetMessage& message) {
    if (KorvaneComm* world = FILE_LOCAL::WorldSession()) {
        (void)world->SendMessage(message);
        return;
    }
    SessionFace* game = HUDSession();
    if (KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr) {
        host->SendUpstream(message);
    }
}
