/*
 * Gives the mission tests a working session with everything observable recorded. Records are
 * written to a temp folder and read by the process's record manager; the runner then acts through
 * the session's mission host, whose output lands in a recording status window, a recording game
 * host and a log held in memory. The fixture puts its hosts in place on construction and takes
 * them out again on destruction, with any mission stopped first. Tests drive it with Player(),
 * Write(), Start() and Frame(), usually in that order.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../game/KorvaneGameTestSupport.h"
#include "core/Services.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "core/diagnostics/MemoryLogDevice.h"
#include "core/files/AsciiDatabaseReader.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/missions/ClientMissionDataManager.h"
#include "knclient/missions/MissionHost.h"
#include "knclient/missions/MissionRunner.h"
#include "knclient/missions/SessionMissionHost.h"
#include "support/TempFolder.h"

namespace missiontest {

// The mission log as the tests read it: a memory device under the
// channel's name, its lines as text.
class MissionLogReader {
public:
    MissionLogReader() {
        LogDeviceManager* manager = LogDeviceManager::Get();
        manager->CreateLogDevice("MissionLog", LogDeviceManager::kMemoryDeviceType,
                                 {{"storagelength", "200000"}});
        // The device is fetched by the name it was just created under. The cast relies on the
        // memory type asked for there; if the lookup gives null, Text() is empty and the counts
        // are 0.
        device = static_cast<MemoryLogDevice*>(manager->FindLogDevice("MissionLog"));
        if (device != nullptr) {
            device->showTime = false;
        }
    }
    // The length comes from the cursor, so the text ends at what has been written and not at the
    // end of the storage.
    std::string Text() const {
        return device != nullptr ? std::string(device->GetStorage(), device->GetCursorOffset())
                                 : std::string();
    }
    // Counts matches that do not overlap over the whole log, so "aa" in "aaaa" gives 2. The part
    // must not be empty: the search would then move on by nothing and not end.
    int Count(const std::string& part) const {
        const std::string text = Text();
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + part.size())) {
            ++count;
        }
        return count;
    }
    MemoryLogDevice* device = nullptr;
};

// What the status window was told, in order.
class RecordingStatus : public MissionStatusDisplay {
public:
    void SetMission(StringRef name) override {
        calls.push_back(std::string("mission ") + name.c_str());
    }
    void ShowStatusMessage(StringRef key) override {
        calls.push_back(std::string("message ") + key.c_str());
    }
    // Forward comes first, back second, with a dash for off: forward alone is "skip F-", neither
    // is "skip --".
    void SetSkipButtons(bool forward, bool back) override {
        calls.push_back(std::string("skip ") + (forward ? "F" : "-") + (back ? "B" : "-"));
    }
    void MissionEnded() override { calls.push_back("ended"); }
    // Just the row's name is recorded; the text key is dropped, so tests on this recorder cannot
    // see it.
    void AddObjective(StringRef name, StringRef) override {
        calls.push_back(std::string("add ") + name.c_str());
    }
    void RemoveObjective(StringRef name) override {
        calls.push_back(std::string("remove ") + name.c_str());
    }
    void CompleteObjective(StringRef name) override {
        calls.push_back(std::string("complete ") + name.c_str());
    }
    void SelectObjective(StringRef name) override {
        calls.push_back(std::string("select ") + name.c_str());
    }
    void ClearObjectives() override { calls.push_back("clear"); }
    std::vector<std::string> calls;
};

// The game host keeps the mission requests that go upstream.
class MissionGameHost : public gametest::RecordingHost {
public:
    // The base recorder gets the message first, so it still sees the whole traffic. The opcode
    // then decides the cast: mission actions are kept with kind, float and integer value, training
    // zone messages with their zone id.
    void SendUpstream(NetMessage& message) override {
        gametest::RecordingHost::SendUpstream(message);
        if (message.GetOpcode() == MissionActionMessage::kOpcode) {
            const auto& action = static_cast<MissionActionMessage&>(message);
            actions.push_back({action.GetKind(), action.GetFloatValue(), action.GetIntValue()});
        }
        if (message.GetOpcode() == TrainingZoneMessage::kOpcode) {
            zones.push_back(static_cast<TrainingZoneMessage&>(message).GetZoneId());
        }
    }
    void ShowCenterMessage(const std::string& key, uint32_t) override { centre.push_back(key); }
    struct Action {
        uint32_t kind;
        float value;
        uint32_t id;
    };
    std::vector<Action> actions;
    std::vector<uint32_t> zones;
    std::vector<std::string> centre;
};

// A game session with a player, a missions section in a temp folder read
// by the process's record manager, the mission log and a status window;
// the runner's host is the session's.
class MissionFixture : public ::testing::Test, protected gametest::GameParts {
protected:
    // The body runs after all members exist. The object manager is initialised before the avatar
    // record is added, and the status window is attached before the host is made the runner's.
    MissionFixture() : scoped(&records), missionHost(nullptr, nullptr, game.get()) {
        game->SetHost(&missionGame);
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        missionHost.SetStatusDisplay(&status);
        SetMissionHost(&missionHost);
    }
    ~MissionFixture() override {
        AsciiDatabaseReader::SetLooseText(savedLoose);
        // The mission is stopped while its host and the recorders still exist; after that the
        // runner loses the host and the game gets back the one from the base parts, before
        // missionGame is destroyed.
        StopActiveMission();
        SetMissionHost(nullptr);
        game->SetHost(&host);
    }
    // Writes one record file (the body between begin and end) and gives
    // the mission's name.
    void Write(const std::string& name, const std::string& body) {
        root.Write("missions/missions_" + name + ".lst",
                   "mission_begin " + name + "\n" + body + "mission_end\n");
        // The index was built before this file existed, so it is refreshed for Start() to find the
        // new record.
        records.RefreshIndex();
    }
    // Empire and rank are set just when the avatar was made; on failure the null is passed on for
    // the test to check.
    Avatar* Player(int32_t empire = 1, uint32_t battleRank = 1) {
        Avatar* avatar = MakePlayer(10);
        if (avatar != nullptr) {
            avatar->SetEmpire(empire);
            avatar->SetBattleRank(battleRank);
        }
        return avatar;
    }
    uint32_t Start(const std::string& name) { return StartMission(InternName(name.c_str())); }
    static void Frame() { UpdateActiveMission(); }

    static bool LooseText() {
        const bool saved = AsciiDatabaseReader::IsLooseText();
        AsciiDatabaseReader::SetLooseText(true);
        return saved;
    }
    // Declared first on purpose: members are built in this order, so loose text is on before the
    // record manager exists, and the old setting is kept for the destructor. In the same way root
    // must precede records, and records must precede scoped.
    bool savedLoose = LooseText();
    TempFolder root;
    ClientMissionDataManager records{root.Path()};
    ScopedService<ClientMissionDataManager> scoped;
    MissionLogReader log;
    MissionGameHost missionGame;
    RecordingStatus status;
    SessionMissionHost missionHost;
};

}  // namespace missiontest
