/*
 * Connects the HUD's chat windows with the world session: incoming messages are sorted to the
 * voice macro line, a snoop window or the primary window, and typed lines go out on the chat type
 * of their channel. One instance, made on first use, owns the primary window and the snoop
 * windows, while the HUD and its page widgets are held as plain pointers. BindChatWindows and
 * SetHud supply those pointers, and DeleteChatWindows drops them together with the windows. System
 * lines and ordinary incoming lines are also kept in short lists, whether or not a window exists.
 */
#include "knclient/hud/ClientChatManager.h"

#include <memory>

#include "core/TextConversion.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/game/KorvaneGameHost.h"
#include "knclient/hud/ChatOverlay.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/SnoopOverlay.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/session/KorvaneComm.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The chat windows keep this many system lines until they show them.
constexpr size_t kKeptLines = 200;
// The chat type of a voice macro; its text is the macro's letter code.
constexpr uint32_t kChatTypeVoice = 54;

// Removes at most one line, which is enough because the callers run it after each single push.
// Code that adds several lines at once would have to call it for each of them.
template <class T>
void KeepNewest(std::vector<T>& lines) {
    if (lines.size() > kKeptLines) {
        lines.erase(lines.begin());
    }
}

std::unique_ptr<ClientChatManager>& Slot() {
    static std::unique_ptr<ClientChatManager> instance;
    return instance;
}

// The chat type a typed line goes out on, by the window's channel (1 tell
// to 8 squad leader); any other channel is the open one.
uint32_t ChatTypeOfChannel(int32_t channel) {
    // Channel 4 sends type 27 and channel 7 type 3; channel 0 or 9 falls back to 26.
    static constexpr uint32_t kTypes[] = {32, 26, 30, 27, 4, 28, 3, 31};
    return channel >= 1 && channel <= 8 ? kTypes[channel - 1] : 26;
}

// Looked up afresh on each call, so no session pointer is kept that could outlive its host. The
// result is null as soon as one link of the chain is missing.
KorvaneComm* WorldSession() {
    KorvaneGame* game = KorvaneGame::GetCurrent();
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

}  // namespace FILE_LOCAL
}  // namespace

std::u16string ChatWideText(const ChatMsg& message) {
    if (message.IsWide()) {
        // A wide message's text is read as it is stored; nothing changes.
        return const_cast<ChatMsg&>(message).GetWideText();
    }
    std::u16string text;
    for (const char byte : message.GetNarrowText()) {
        // The step through uint8_t stops sign extension where char is signed: byte 0xE9 becomes
        // U+00E9, not 0xFFE9.
        text.push_back(static_cast<char16_t>(static_cast<uint8_t>(byte)));
    }
    return text;
}

// Constructor and destructor are defined here, where ChatOverlay and SnoopOverlay are complete
// types. The header only declares them, and unique_ptr needs the full type to delete its object.
ClientChatManager::ClientChatManager() = default;
ClientChatManager::~ClientChatManager() = default;

ClientChatManager& ClientChatManager::Instance() {
    std::unique_ptr<ClientChatManager>& slot = FILE_LOCAL::Slot();
    if (!slot) {
        slot = std::make_unique<ClientChatManager>();
    }
    return *slot;
}

// References obtained from Instance() before this call dangle afterwards.
void ClientChatManager::DestroyInstance() {
    FILE_LOCAL::Slot().reset();
}

// The old primary window goes first, even when the new page is null or has no "Chat". The map chat
// gets no ChatOverlay here; just its widget is remembered.
void ClientChatManager::BindChatWindows(UIPage* hudPage) {
    mPrimary.reset();
    mChat = nullptr;
    mMapChat = nullptr;
    if (hudPage == nullptr) {
        return;
    }
    mChat = static_cast<UIWidget*>(hudPage->GetObjectFromPathTyped("Chat", UITypeId::Page));
    mMapChat = static_cast<UIWidget*>(hudPage->GetObjectFromPathTyped("MapChat", UITypeId::Page));
    if (mChat != nullptr) {
        mPrimary = std::make_unique<ChatOverlay>(true, *this);
        (void)mPrimary->AttachWidget(mChat);
    }
}

void ClientChatManager::Update(float seconds) {
    (void)seconds;
    ++mFrameSteps;
}

// The kept lines survive this. The HUD pointer does not, so GetSnoopWindow makes no new window
// until SetHud is called again.
void ClientChatManager::DeleteChatWindows() {
    mSnoopWindows.clear();
    mPrimary.reset();
    mHud = nullptr;
    mChat = nullptr;
    mMapChat = nullptr;
    mInputOpen = false;
}

void ClientChatManager::OpenChatInput(int32_t mode) {
    mInputOpen = true;
    mInputMode = mode;
    mInputText.clear();
}

// Leaves the input mode as the last OpenChatInput set it.
void ClientChatManager::OpenChatInputWithText(const std::u16string& text) {
    mInputOpen = true;
    mInputText = text;
}

void ClientChatManager::CloseChatInput() {
    mInputOpen = false;
    mInputText.clear();
}

void ClientChatManager::DisplaySystemText(const std::u16string& text) {
    mSystemLines.push_back(text);
    FILE_LOCAL::KeepNewest(mSystemLines);
    if (mPrimary != nullptr) {
        ChatMsg line;
        line.mChatType = ChatOverlay::kChatTypeSystem;
        line.SetWideText(text);
        // The system type leads AddLine to the status pane, and it returns there before it looks
        // at the store flag.
        mPrimary->AddMessage(line, false);
    }
}

void ClientChatManager::DisplayIncomingChat(const ChatMsg& message, const std::u16string* extra) {
    std::u16string text = ChatWideText(message);
    // Without a HUD a voice macro falls through and is shown as plain text, its letter code. With
    // one it returns early and is not kept as a line.
    if (message.mChatType == FILE_LOCAL::kChatTypeVoice && mHud != nullptr) {
        std::string code;
        (void)ToNarrowString(text, code);
        mHud->ShowVoiceMacroMessage(message.mName, code);
        return;
    }
    // The opcode has to be tested before the cast to SnoopMsg. Relayed lines end here: they reach
    // neither the primary window nor the kept lines.
    if (message.GetOpcode() == SnoopMsg::kOpcode) {
        // A relayed line of a watched player: the extra text names him,
        // else the sender is the watched one.
        const auto& snoop = static_cast<const SnoopMsg&>(message);
        const std::u16string& watched =
            snoop.GetExtraText().empty() ? message.mName : snoop.GetExtraText();
        if (SnoopOverlay* window = GetSnoopWindow(watched)) {
            (void)window->SetVisible(true);
            window->AppendLine(message.mName + u": " + text);
        }
        return;
    }
    if (extra != nullptr) {
        text += *extra;
    }
    if (mPrimary != nullptr) {
        ChatMsg line;
        line.mChatType = message.mChatType;
        line.mName = message.mName;
        // AddLine stores the name but displays the text alone, so the name is written into the
        // text: "Ann" and "hi" become "Ann: hi".
        line.SetWideText(message.mName.empty() ? text : message.mName + u": " + text);
        mPrimary->AddMessage(line, true);
    }
    // The kept text has no name prefix, as the name is a field of its own. The move comes last
    // because the window's line above still needs the text.
    mIncomingLines.push_back({message.mChatType, message.mName, std::move(text)});
    FILE_LOCAL::KeepNewest(mIncomingLines);
}

// The manager owns the returned window. The pointer stays valid while more windows are added,
// since the vector moves just the owning pointers, and ends with DeleteChatWindows.
SnoopOverlay* ClientChatManager::GetSnoopWindow(const std::u16string& name) {
    for (const auto& window : mSnoopWindows) {
        if (window->GetWatchedName() == name) {
            return window.get();
        }
    }
    UIPage* hudPage = mHud != nullptr ? mHud->GetPage() : nullptr;
    UIBaseObject* source =
        hudPage != nullptr ? hudPage->GetObjectFromPathTyped("Snoop", UITypeId::Page) : nullptr;
    // A missing HUD page also leaves the source null, so this test covers the use of hudPage
    // below.
    if (source == nullptr) {
        return nullptr;
    }
    UIRef<UIBaseObject> copy = source->DuplicateObject();
    auto* page = static_cast<UIWidget*>(copy.Get());
    if (!hudPage->AddChild(page)) {
        return nullptr;
    }
    auto window = std::make_unique<SnoopOverlay>();
    window->SetWatchedName(name);
    window->SetServerName(FILE_LOCAL::WorldServerName());
    (void)window->AttachWidget(page);
    (void)window->SetVisible(true);
    if (UIText* title = window->GetTitle()) {
        title->SetLocalText(name);
    }
    mSnoopWindows.push_back(std::move(window));
    // The local pointer is empty after the move, so the window is read back from the vector.
    return mSnoopWindows.back().get();
}

void ClientChatManager::SendChatInput(const std::u16string& text, const std::u16string& tellTarget,
                                      int32_t channel, int32_t flags) {
    (void)flags;
    KorvaneComm* world = FILE_LOCAL::WorldSession();
    // Without a world session the line is dropped with no message to the player; HandleKey has
    // already put it in the history.
    if (world == nullptr || text.empty()) {
        return;
    }
    // A tell names its target before the text; the chat core's parser takes
    // over the slash commands.
    const uint32_t type = FILE_LOCAL::ChatTypeOfChannel(channel);
    // On channel 1 the target "Ann" and the text "hi" go out as "Ann hi"; other channels ignore
    // the target.
    world->SendChat(type, channel == 1 ? tellTarget + u" " + text : text);
}

// The message is dropped when there is no world session, and the caller is not told.
void ClientChatManager::SendMessage(NetMessage& message) {
    if (KorvaneComm* world = FILE_LOCAL::WorldSession()) {
        (void)world->SendMessage(message);
    }
}
