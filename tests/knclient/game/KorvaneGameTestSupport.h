#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CommandParser.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/game/KorvaneGameHost.h"
#include "support/ObjectTestFixture.h"

namespace gametest {

// Records what the hub asks of the rest of the client.
class RecordingHost : public KorvaneGameHost {
public:
    void ConsolePrint(const std::string& text) override { console += text; }
    void PrintChat(const std::string& text) override { chat.push_back(text); }
    bool IsWorldConnected() override { return worldConnected; }
    void SetWorldDelivery(bool on) override { delivery.push_back(on); }
    void SendBeginZoning() override { ++beginZoning; }
    void SendKeepAlive() override { ++keepAlives; }
    void SendPlayerState(const GameObject&, uint32_t) override { ++playerStates; }
    bool IsMapLoaded() override { return mapLoaded; }
    void SetSoundMuted(bool muted) override { mutes.push_back(muted); }
    void ShowConfirmDialog(const char* key, const char* command) override {
        dialogs.push_back(std::string(key) + "|" + command);
    }

    std::string console;
    std::vector<std::string> chat;
    bool worldConnected = false;
    std::vector<bool> delivery;
    int beginZoning = 0;
    int keepAlives = 0;
    int playerStates = 0;
    bool mapLoaded = false;
    std::vector<bool> mutes;
    std::vector<std::string> dialogs;
};

// The engine front's console commands, recorded.
class RecordingEngineCommands : public CommandParserInterface {
public:
    RecordingEngineCommands() {
        RegisterCommand(StringRef("kne_map"), 0);
        RegisterCommand(StringRef("kne_fakeserver"), 1);
    }
    bool HandleCommand(int id, const ArgList& args) override {
        std::string line;
        for (const std::string& word : args) {
            line += (line.empty() ? "" : " ") + word;
        }
        (id == 0 ? maps : fakeServer).push_back(line);
        return true;
    }
    std::vector<std::string> maps;
    std::vector<std::string> fakeServer;
};

// A hub over a test object manager, a hand-driven clock and a console.
class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        ClientSettings::Instance().optionFlags = 0;
        game = std::make_unique<KorvaneGame>();
        game->SetHost(&host);
        game->SetObjectManager(&objects);
        objects.AddType("crate", 4);
    }
    ~GameFixture() override {
        ClientSettings::Instance().optionFlags = 0;
        // Every object goes, and destroyed ones are freed at the start of a frame.
        objects.Reset();
        objects.ProcessFrame();
    }

    bool Run(const std::string& line) { return parser.ExecuteText(line); }

    objtest::ManualClock clock;
    objtest::LogCapture logs;
    CommandParser parser;
    RecordingEngineCommands engine;
    objtest::TestObjectManager objects;
    RecordingHost host;
    std::unique_ptr<KorvaneGame> game;
};

}  // namespace gametest
