#pragma once

#include <cstdint>
#include <memory>

#include "knclient/game/links/SessionManager.h"
#include "knclient/session/SocialReceivers.h"
#include "knclient/squads/OutfitHost.h"

class ClientOutfitManager;
class SessionFace;

// The client outfit manager as the game session's outfits manager: run by
// the frame, its own outfit forgotten when the world is left, its record
// the one the session answers for the player's outfit.  It answers the
// manager's needs from the running session, reading the hub on every call.
class SessionOutfits : public SessionOutfitManager, public OutfitHost {
public:
    SessionOutfits* AsSessionOutfits() override { return this; }
    // The hub must outlive this manager.
    explicit SessionOutfits(SessionFace& game);
    ~SessionOutfits() override;

    ClientOutfitManager& GetManager() const { return *mManager; }

    // SessionOutfitManager
    void Update(float dt) override;
    void Reset() override;
    Outfit* GetOwnOutfit() const override;
    bool CanFormOutfit() const override;

    // OutfitHost
    bool SendMessage(NetMessage& message) override;
    uint32_t GetLocalCharacterId() override;
    void PrintLocalized(const std::string& key, const std::vector<std::string>& args) override;
    void ShowOutfitNotification(const std::string& key, const std::u16string& sender,
                                const std::vector<std::u16string>& args) override;
    void RaiseExperienceEvent(const std::string& name) override;
    uint32_t GetWallSeconds() override;
    // From the client's language.
    int32_t GetNameValidationMode() override;
    // The HUD's launcher enables its outfit button afresh.
    void RefreshSoldierManagement() override;
    // The HUD's outfit windows.
    void ShowOutfitCreation() override;
    void ShowOutfitInvitation(const std::u16string& name, const std::u16string& outfit) override;
    void HideOutfitInvitation() override;
    void HideOutfitWindow() override;
    bool IsOutfitWindowShown() override;
    bool IsOutfitCreationShown() override;
    bool IsOutfitListShown() override;

private:
    SessionFace& mGame;
    std::unique_ptr<ClientOutfitManager> mManager;
};

// The world session's outfit messages, handed to the manager installed in
// the session's outfits slot at the time they come (none: dropped).
class SessionOutfitMessages : public OutfitManagerInterface {
public:
    explicit SessionOutfitMessages(SessionFace& game) : mGame(game) {}

    void HandleOutfitMembershipResponse(const OutfitMembershipResponse& message) override;
    void HandleOutfitEvent(const OutfitEvent& message) override;
    void HandleOutfitMemberEvent(const OutfitMemberEvent& message) override;
    void HandleOutfitMemberUpdate(const OutfitMemberUpdate& message) override;
    void HandleOutfitListEvent(const OutfitListEvent& message) override;
    // The friends and ignore lists are the process's friends manager's.
    void HandleFriendsResponse(const FriendsResponse& message) override;

private:
    ClientOutfitManager* Manager() const;

    SessionFace& mGame;
};
