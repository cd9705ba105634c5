#pragma once
// Fakes of the objects, game and HUD that the world session's senders and
// handlers call into; each records what it was asked to do.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SessionTestSupport.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/TradeMessage.h"
#include "knclient/session/PlayObjectInterface.h"

namespace playtest {

struct FakeObject : PlayObjectInterface {
    explicit FakeObject(uint16_t guid, std::set<int> kinds = {}) : guid(guid), kinds(kinds) {}

    uint16_t GetGuid() const override { return guid; }
    bool IsKindOf(int typeId) const override { return kinds.count(typeId) != 0; }
    std::string GetName() const override { return name; }
    uint32_t GetEmpire() const override { return empire; }
    uint32_t GetObjectClassId() const override { return classId; }
    bool IsTraining() const override { return training; }
    bool IsExemptFromTrainingWarning() const override { return exempt; }
    PlayObjectInterface* GetShooter() override { return shooter; }
    PlayObjectInterface* GetHeldWeapon() override { return held; }
    bool IsToolReady() const override { return ready; }
    bool IsBusyBitSet() const override { return busy; }
    bool IsHackRequestSet() const override { return hackRequest; }
    void GetPosition(float out[3]) const override {
        out[0] = 1.0f;
        out[1] = 2.0f;
        out[2] = 3.0f;
    }
    void AddHackingState(const HackingStateRecord& record, PlayObjectInterface& target) override {
        events.push_back("hacking state " + std::to_string(record.targetGuid) + " " +
                         std::to_string(target.GetGuid()));
    }
    void RemoveState(int kind) override {
        events.push_back("remove state " + std::to_string(kind));
    }
    void SetHacked(uint32_t result, PlayObjectInterface* hacker, uint32_t value1, uint32_t zero,
                   uint32_t value2) override {
        events.push_back("hacked " + std::to_string(result) + " " +
                         std::to_string(hacker != nullptr ? hacker->GetGuid() : 0) + " " +
                         std::to_string(value1) + " " + std::to_string(zero) + " " +
                         std::to_string(value2));
    }
    void CancelCurrentAction() override { events.push_back("cancel action"); }

    uint16_t guid;
    std::set<int> kinds;
    std::string name;
    uint32_t empire = 1;
    uint32_t classId = 0;
    bool training = false;
    bool exempt = false;
    PlayObjectInterface* shooter = nullptr;
    PlayObjectInterface* held = nullptr;
    bool ready = false;
    bool busy = false;
    bool hackRequest = false;
    std::vector<std::string> events;
};

struct PlayGame : sessiontest::RecordingGame {
    PlayObjectInterface* GetClientObject(uint16_t guid) override {
        auto found = objects.find(guid);
        return found == objects.end() ? nullptr : found->second;
    }
    PlayObjectInterface* GetLocalPlayerObject() override { return localPlayer; }
    bool CanTradeWith(PlayObjectInterface& avatar) override {
        events.push_back("can trade " + std::to_string(avatar.GetGuid()));
        return canTrade;
    }
    bool IsIgnored(const std::string& name) override { return ignored.count(name) != 0; }
    std::u16string GetHackTypeLabel(PlayObjectInterface&, PlayObjectInterface&) override {
        return u"@HackLabel";
    }
    void SetWeatherEffects(bool on) override {
        events.push_back(std::string("weather ") + (on ? "on" : "off"));
    }
    void Add(FakeObject& object) { objects[object.guid] = &object; }

    std::map<uint16_t, PlayObjectInterface*> objects;
    PlayObjectInterface* localPlayer = nullptr;
    std::set<std::string> ignored;
    bool canTrade = true;
};

struct FakeTradeView : TradeViewInterface {
    void SetTradeObject(uint16_t guid) override {
        events.push_back("trade object " + std::to_string(guid));
    }
    void Refresh() override { events.push_back("refresh"); }
    void OnTradeMessage(const TradeMessage& message) override {
        events.push_back("trade message " + std::to_string(message.mTradeType));
    }
    std::vector<std::string> events;
};

struct PlayHud : HUDInterface {
    void DisplayIncomingChat(const ChatMsg& message) override {
        events.push_back("chat " + std::to_string(message.mChatType) + " " +
                         message.GetNarrowText());
    }
    void ShowTrainingWarning() override { events.push_back("training warning"); }
    void SetActionProgressLabel(const std::u16string& label) override {
        events.push_back(label == u"@HackLabel" ? "label" : "other label");
    }
    void ShowActionProgressBar(bool on, int type) override {
        events.push_back(std::string("bar ") + (on ? "on " : "off ") + std::to_string(type));
    }
    void SetActionProgress(int type, uint32_t value) override {
        events.push_back("progress " + std::to_string(type) + " " + std::to_string(value));
    }
    TradeViewInterface* GetTradeView() override { return tradeOpen ? &view : nullptr; }
    void OpenTradeView(PlayObjectInterface& avatar) override {
        events.push_back("open trade " + std::to_string(avatar.GetGuid()));
        tradeOpen = opensTrade;
    }
    bool tradeOpen = false;
    // False: the HUD has no trade window to open.
    bool opensTrade = true;
    FakeTradeView view;
    std::vector<std::string> events;
};

}  // namespace playtest
