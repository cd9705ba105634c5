/*
 * Replaces the surroundings of the squad code with doubles that tests can script and then inspect.
 * Outgoing actions pass through FakeHost, which serializes each one and parses its bytes again, so
 * tests compare what was on the wire and not what the sender held in memory. Notices travel the
 * other way, from the object manager into NoticeRecorder, in the order they are heard. StillClock
 * takes over the global clock instance for its own lifetime.
 */
#pragma once

// Fakes around the squad-definition manager and the tactics layer: an object
// manager, a recording HUD and host, a notice recorder and a clock set by hand.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/squads/SquadDefinitionHost.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knshare/social/SquadDefinitionMessage.h"
#include "support/EmptyObjectManager.h"

namespace squaddeftest {

using testsupport::EmptyObjectManager;

// An object that answers as an avatar.
class FakeAvatar : public GameObject {
public:
    explicit FakeAvatar(uint16_t guid) : GameObject(nullptr, StringRef(), guid) {}
    // Exactly two type ids match, so a kind check with any id other than 7 or 0 fails on this
    // object.
    bool IsKindOf(uint32_t typeId) const override { return typeId == 7 || typeId == 0; }
};

// One notice as heard: its code and its value or character id.
struct Notice {
    uint32_t code;
    uint32_t value;
    bool operator==(const Notice& other) const {
        return code == other.code && value == other.value;
    }
};

// Subscribes only to the codes it is given, so a zero Count for an unlisted code does not show
// that the notice was never sent. The casts pick which field becomes the recorded value.
class NoticeRecorder : public GameObjectObserver {
public:
    NoticeRecorder(GameObjectManager& objects, std::vector<uint32_t> codes) {
        for (uint32_t code : codes) {
            objects.AddCodeObserver(this, code);
        }
    }
    void NotifyObjectChanged(GameObjectMessage* message) override {
        // Stays 0 for a message that is neither of the two types below, so such a notice is
        // recorded by its code alone.
        uint32_t value = 0;
        if (const auto* squad = dynamic_cast<const SquadDefinitionMessage*>(message)) {
            value = squad->mValue;
        } else if (const auto* character = dynamic_cast<const CharacterMessage*>(message)) {
            value = character->mCharacterId;
        }
        heard.push_back(Notice{message->mCode, value});
    }
    // Compares codes and ignores values; a test that cares about the value or the order reads
    // heard instead.
    int Count(uint32_t code) const {
        int n = 0;
        for (const Notice& notice : heard) {
            n += notice.code == code ? 1 : 0;
        }
        return n;
    }
    std::vector<Notice> heard;
};

class FakeHud : public SquadDefinitionHud {
public:
    void PrintChatLine(const char* key) override { lines.push_back(key); }
    void PrintChatLocalized(const char* key, const std::u16string& argument) override {
        lines.push_back(key);
        arguments.push_back(argument);
    }
    void ShowSquadRequestPrompt(uint32_t characterId, const std::u16string& name,
                                const std::u16string& role) override {
        promptCharacter = characterId;
        promptName = name;
        promptRole = role;
        // Counting calls makes a repeated prompt for the same character visible, which
        // promptCharacter alone would not show.
        ++promptsShown;
    }
    bool IsSquadRequestPromptFor(uint32_t characterId) const override {
        // Zero means that no prompt is up, so asking about character 0 answers false even though
        // the two ids would be equal.
        return promptCharacter != 0 && promptCharacter == characterId;
    }
    // Only the id is reset; the name, the role and the count stay readable after the prompt is
    // hidden.
    void HideSquadRequestPrompt() override { promptCharacter = 0; }
    bool IsSquadRequestPromptShown() const override { return promptCharacter != 0; }

    std::vector<std::string> lines;
    std::vector<std::u16string> arguments;
    uint32_t promptCharacter = 0;
    std::u16string promptName;
    std::u16string promptRole;
    int promptsShown = 0;
};

// A sent action as the server reads it off the wire.
struct SentAction {
    uint32_t action;
    uint32_t id;
    uint32_t slot;
    uint32_t position;
    uint32_t character;
    uint32_t location;
    uint32_t flag;
    uint32_t mode;
    uint64_t certifications;
    std::u16string text;
};

class FakeHost : public SquadDefinitionHost {
public:
    SquadDefinitionHud* GetHud() override { return hudPresent ? &hud : nullptr; }
    bool SendMessage(NetMessage& message) override {
        // Writing comes before the packet is built, because the packet is made from the bytes and
        // size of the written message.
        message.Write();
        KorvaneBitStream packet(message.GetData(), message.GetSize());
        SquadDefinitionActionMessage read;
        read.ReadFrom(packet);
        // A message that does not parse as a squad action is reported as unsent and left out of
        // sent.
        if (!read.IsValid()) {
            return false;
        }
        // The four texts are joined without a separator, so "a" and "b" in two fields look the
        // same as "ab" in one.
        std::u16string text = read.GetText1() + read.GetText2() + read.GetText3() + read.GetText4();
        sent.push_back(SentAction{read.GetAction(), read.GetDefinitionId(), read.GetIndex(),
                                  read.GetMemberPosition(), read.GetValue32(), read.GetValue16(),
                                  read.GetFlag(), read.GetExtra3(), read.GetCertifications(),
                                  text});
        return true;
    }
    void RequestInvitation(uint32_t characterId) override { invited.push_back(characterId); }
    void CancelInvitation(uint32_t characterId) override { cancelled.push_back(characterId); }
    // Ignores the object passed in and answers with whatever the test stored; the character id is
    // 0 until it is set.
    uint32_t ReadAvatarKnowledge(GameObject&, CharacterKnowledge& out) override {
        out = avatar;
        return avatarCharacterId;
    }
    std::vector<uint32_t> SentCodes() const {
        std::vector<uint32_t> codes;
        for (const SentAction& action : sent) {
            codes.push_back(action.action);
        }
        return codes;
    }

    FakeHud hud;
    bool hudPresent = true;
    std::vector<SentAction> sent;
    std::vector<uint32_t> invited;
    std::vector<uint32_t> cancelled;
    CharacterKnowledge avatar;
    uint32_t avatarCharacterId = 0;
};

// The global game clock, held still; tests set its fields.
class StillClock {
public:
    StillClock() {
        // The counter source returns 1 on every call, so real elapsed time cannot reach a test
        // through it.
        GameClockCounter counter{[]() { return uint64_t{1}; }, 1000};
        GameClock::ReplaceInstance(std::make_unique<GameClock>(counter, 0, false));
    }
    // The replaced clock ends here, so code that reads the global clock must be finished before
    // this object leaves scope.
    ~StillClock() { GameClock::DestroyInstance(); }
    void Set(uint32_t milliseconds, uint32_t seconds) {
        GameClock::Get()->now = milliseconds;
        GameClock::Get()->wallSeconds = seconds;
    }
};

}  // namespace squaddeftest
