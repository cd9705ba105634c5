/*
 * Joins one ClientOutfitManager to the running session in both directions. The session's frame,
 * reset and outfit queries go down to the manager, and what the manager needs from its host comes
 * back up through the overrides below. The overrides that need the HUD, the world host or the
 * avatar ask the hub at the moment of the call, so while one is missing the call does nothing or
 * answers false or 0. Incoming messages take a separate path: SessionOutfitMessages looks up the
 * manager in the kOutfits slot for each outfit message, while friends responses go straight to the
 * friends manager.
 */
#include "knclient/game/links/SessionOutfits.h"
#include "knclient/game/objects/SoldierKitPort.h"

#include <ctime>

#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/ClientFriendsManager.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/squads/ClientOutfit.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/EmpireNames.h"

namespace {
namespace FILE_LOCAL {

constexpr uint32_t kChatTypeOutfit = 27;

}  // namespace FILE_LOCAL
}  // namespace

// mGame is declared before mManager, so the hub reference is already bound when the manager is
// built with this object as its host.
SessionOutfits::SessionOutfits(SessionFace& game)
    : mGame(game), mManager(std::make_unique<ClientOutfitManager>(*this)) {}

// Defined here because the header only forward-declares ClientOutfitManager, and the unique_ptr
// needs the complete type to delete it.
SessionOutfits::~SessionOutfits() = default;

void SessionOutfits::Update(float dt) {
    (void)dt;
    mManager->Update();
}

// Only the outfit is forgotten; the manager object stays, so references from GetManager remain
// valid across a world change.
void SessionOutfits::Reset() {
    mManager->ResetOutfit();
}

Outfit* SessionOutfits::GetOwnOutfit() const {
    return mManager->GetOwnOutfit();
}

bool SessionOutfits::CanFormOutfit() const {
    return mManager->CanFormOutfit();
}

// A missing HUD is a normal state and skips the call. A HUD that is present must have its outfits
// part set, since that pointer is followed without a check; the same holds for the window calls
// below.
void SessionOutfits::RefreshSoldierManagement() {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->outfits->RefreshSoldierManagement();
    }
}

void SessionOutfits::ShowOutfitCreation() {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->outfits->ShowOutfitCreation();
    }
}

void SessionOutfits::ShowOutfitInvitation(const std::u16string& name,
                                          const std::u16string& outfit) {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->outfits->ShowOutfitInvitation(name, outfit);
    }
}

void SessionOutfits::HideOutfitInvitation() {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->outfits->HideOutfitInvitation();
    }
}

void SessionOutfits::HideOutfitWindow() {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->outfits->HideOutfitWindow();
    }
}

// The three window queries share one HUD call and differ only in the window they name. Without a
// HUD no window can be open, so they answer false.
bool SessionOutfits::IsOutfitWindowShown() {
    const GameHud* hud = mGame.GetHud();
    return hud != nullptr && hud->outfits->IsOutfitWindowShown(OutfitHud::OutfitWindow::kPane);
}

bool SessionOutfits::IsOutfitCreationShown() {
    const GameHud* hud = mGame.GetHud();
    return hud != nullptr && hud->outfits->IsOutfitWindowShown(OutfitHud::OutfitWindow::kCreation);
}

bool SessionOutfits::IsOutfitListShown() {
    const GameHud* hud = mGame.GetHud();
    return hud != nullptr && hud->outfits->IsOutfitWindowShown(OutfitHud::OutfitWindow::kList);
}

// True means the message was handed to the host, not that the server has it. On false nothing was
// queued, so the caller has to send again itself if the message still matters.
bool SessionOutfits::SendMessage(NetMessage& message) {
    KorvaneGameHost* host = mGame.GetGameHost();
    if (host == nullptr || !host->IsWorldConnected()) {
        return false;
    }
    host->SendUpstream(message);
    return true;
}

uint32_t SessionOutfits::GetLocalCharacterId() {
    const Avatar* avatar = mGame.PlayerAvatar();
    return avatar != nullptr ? avatar->GetDatabaseId() : 0;
}

void SessionOutfits::PrintLocalized(const std::string& key, const std::vector<std::string>& args) {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->chat->PrintChatLocalized(key, args);
    }
}

// Unlike PrintLocalized, this builds a whole chat line and passes it on as incoming chat, so it
// carries the sender's name and the outfit chat type. The localized text is looked up by key and
// filled with the arguments before it goes into the line.
void SessionOutfits::ShowOutfitNotification(const std::string& key, const std::u16string& sender,
                                            const std::vector<std::u16string>& args) {
    const GameHud* hud = mGame.GetHud();
    if (hud == nullptr) {
        return;
    }
    ChatMsg line;
    line.mChatType = FILE_LOCAL::kChatTypeOutfit;
    line.mName = sender;
    line.SetWideText(KorvaneUI::FormatText(StringTable::GetInstance().Lookup(key.c_str()), args));
    hud->chat->DisplayIncomingChat(line);
}

// The event goes through the soldier kit of the player's avatar, so without an avatar or the
// client's objects it is dropped, not kept for later.
void SessionOutfits::RaiseExperienceEvent(const std::string& name) {
    GameObject* avatar = mGame.GetPlayerAvatar();
    ClientObjectHost* objects = mGame.GetClientObjects();
    if (avatar != nullptr && objects != nullptr) {
        objects->SoldierKitOf(*avatar).RaiseExperienceEvent(name);
    }
}

// System time cut to 32 bits. It follows changes of the system clock, so two readings can go
// backwards; it is no measure for frame timing.
uint32_t SessionOutfits::GetWallSeconds() {
    return static_cast<uint32_t>(std::time(nullptr));
}

// The leading :: is needed: inside the class the member of the same name hides the free function.
int32_t SessionOutfits::GetNameValidationMode() {
    return ::GetNameValidationMode(ClientSettings::Get().language.c_str());
}

// --- the session's messages --------------------------------------------------------------------

ClientOutfitManager* SessionOutfitMessages::Manager() const {
    // Null both for an empty slot and for the default SessionOutfitManager, whose AsSessionOutfits
    // answers null. Asking again for each message means a manager installed or replaced later is
    // picked up without telling this receiver.
    auto* outfits = SessionOutfitsOf(mGame.Managers().GetManager(SessionManagerKind::kOutfits));
    return outfits != nullptr ? &outfits->GetManager() : nullptr;
}

void SessionOutfitMessages::HandleOutfitMembershipResponse(
    const OutfitMembershipResponse& message) {
    if (ClientOutfitManager* manager = Manager()) {
        manager->HandleOutfitMembershipResponse(message);
    }
}

void SessionOutfitMessages::HandleOutfitEvent(const OutfitEvent& message) {
    if (ClientOutfitManager* manager = Manager()) {
        manager->HandleOutfitEvent(message);
    }
}

void SessionOutfitMessages::HandleOutfitMemberEvent(const OutfitMemberEvent& message) {
    if (ClientOutfitManager* manager = Manager()) {
        manager->HandleOutfitMemberEvent(message);
    }
}

void SessionOutfitMessages::HandleOutfitMemberUpdate(const OutfitMemberUpdate& message) {
    if (ClientOutfitManager* manager = Manager()) {
        manager->HandleOutfitMemberUpdate(message);
    }
}

void SessionOutfitMessages::HandleOutfitListEvent(const OutfitListEvent& message) {
    if (ClientOutfitManager* manager = Manager()) {
        manager->HandleOutfitListEvent(message);
    }
}

// Needs no installed outfits manager: the response reaches the process-wide instance even when the
// slot is empty.
void SessionOutfitMessages::HandleFriendsResponse(const FriendsResponse& message) {
    ClientFriendsManager::Instance().HandleFriendsResponse(message);
}
