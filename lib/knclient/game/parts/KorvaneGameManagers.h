#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "knclient/game/links/SessionManager.h"

class KorvaneGame;
class GameObject;
class ClientSquadDefinitionManager;
class TacticsLayer;
class Outfit;

// The session's managers (name display, splash damage, squad handler, outfits,
// battle plans) and the squad records and tactical layer made over the object
// manager.
class KorvaneGameManagers {
public:
    explicit KorvaneGameManagers(KorvaneGame& game) : mGame(game) {}
    KorvaneGameManagers(const KorvaneGameManagers&) = delete;
    KorvaneGameManagers& operator=(const KorvaneGameManagers&) = delete;

    // The owners of the forwarded squad and tactics messages, made over each
    // object manager the hub is given (null without one: the messages are
    // dropped, their streams skipped).
    ClientSquadDefinitionManager* GetSquadDefinitions() const;
    TacticsLayer* GetTactics() const;
    // The name tags' grouping: option 0 same empire, 1 same squad, platoon or
    // outfit, anything else nobody.
    void SetGroupNameOption(int32_t option) { mGroupNameOption = option; }
    bool IsInPlayerGroup(const GameObject* object) const;
    // False when nothing was sent (no avatar, or no squad).
    bool SendSquadMainTerminal(uint32_t action);
    // The client zone data over the session's property records; false
    // (logged) when it cannot load.  Replaces an earlier one.
    bool SetUpZoneData();
    // Replaces the manager of the kind (null: the do-nothing one) and starts
    // it; false when its start failed (it stays installed).
    bool InstallManager(SessionManagerKind kind, std::unique_ptr<SessionManager> manager);
    // Null only for the name display after ReleaseNameDisplay.
    SessionManager* GetManager(SessionManagerKind kind) const;
    // The name display's slot; null only after ReleaseNameDisplay.
    SessionNameDisplay* GetNameDisplay() const;
    // The UI module takes the name tags down before the hub goes.
    void ReleaseNameDisplay();
    // The player's own outfit record from the installed outfits manager;
    // null without one or when the player has no outfit.
    Outfit* GetOutfitRecord() const;
    // The squad handler, outfits and battle plans start afresh.
    void ResetSocialManagers();

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    void CreateSquadManagers();
    int32_t mGroupNameOption = 0;
};
