#pragma once

// What the squad-definition manager needs from the rest of the client: the
// HUD (null outside the game), the world-server session, the client squad
// handler and the reading of the player's avatar.

#include <cstdint>
#include <string>

#include "knobjects/shared/avatar/CertificationTable.h"

class GameObject;
class NetMessage;

// What the client knows of a character.
struct CharacterKnowledge {
    CertificationSet mCertifications;
    uint32_t mBattleRank = 0;
    uint32_t mCommandRank = 0;
    std::u16string mName;
    uint32_t mValue = 0;
};

// The HUD's chat lines and its squad request prompt.
class SquadDefinitionHud {
public:
    virtual ~SquadDefinitionHud() = default;

    // A system chat line from a string-table key.
    virtual void PrintChatLine(const char* key) = 0;
    // A system chat line from a string-table key whose placeholder takes the text.
    virtual void PrintChatLocalized(const char* key, const std::u16string& argument) = 0;
    virtual void ShowSquadRequestPrompt(uint32_t characterId, const std::u16string& name,
                                        const std::u16string& role) = 0;
    virtual bool IsSquadRequestPromptFor(uint32_t characterId) const = 0;
    virtual void HideSquadRequestPrompt() = 0;
    virtual bool IsSquadRequestPromptShown() const = 0;
};

class SquadDefinitionHost {
public:
    virtual ~SquadDefinitionHost() = default;

    // The HUD; null outside the game.
    virtual SquadDefinitionHud* GetHud() = 0;
    // Sends a message to the world server on the reliable channel.
    virtual bool SendMessage(NetMessage& message) = 0;
    // The client squad handler: ask the server to invite a character into
    // the player's squad, or cancel an invitation sent to it.
    virtual void RequestInvitation(uint32_t characterId) = 0;
    virtual void CancelInvitation(uint32_t characterId) = 0;
    // Fills the knowledge of the player's avatar (name, battle and command
    // rank, certifications or none) and returns its character id (0 when none).
    virtual uint32_t ReadAvatarKnowledge(GameObject& avatar, CharacterKnowledge& out) = 0;
};
