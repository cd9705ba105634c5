/*
 * Runs the real front-end screens inside the UI module with no engine behind them. A test sets the
 * fields of the services, calls Construct, then steps the screen's clock with Frame. The screens
 * take their answers from those fields, and many of their requests end up as text in a list that
 * the test can search. SetUp has to run before Construct, because it puts the screens and the
 * recording options window into their slots.
 */
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "knclient/frontend/FrontEndScreens.h"
#include "knclient/frontend/FrontEndServices.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/ui/canvas/SkelTextureCanvas.h"
#include "knclient/ui/support/UIModuleFixture.h"

namespace frontendtest {

// The engine, game and music as the screens see them, set by the test; what
// the screens ask of them is recorded.
class TestServices final : public FrontEndServices {
public:
    std::string GetLanguage() const override { return language; }
    std::string GetNewsFolder() const override { return newsFolder; }
    // Each question is recorded as well as answered, so a test can see that a screen asked and
    // about which material. With the default of true, a video counts as over at the first
    // question.
    bool IsVideoDone(const std::string& material) override {
        asked.push_back("video " + material);
        return videoDone;
    }
    void UnloadTexture(const std::string& name) override { unloaded.push_back(name); }
    void SuspendMusic() override { asked.push_back("music suspend"); }
    void ResumeMusic() override { asked.push_back("music resume"); }
    LoadingProgress GetLoadingProgress() override { return progress; }
    // Reading the flag clears it: once set, the first call gives true and the next false.
    bool TakeOrbitalPictureFlag() override {
        const bool was = orbital;
        orbital = false;
        return was;
    }
    int32_t GetPlayerEmpire() const override { return empire; }
    std::string GetMapName() const override { return mapName; }
    int32_t GetZone() const override { return zone; }
    LoginComm* GetLoginSession() override { return loginSession; }
    ClientGameObjectManager* GetClientObjects() const override { return clientObjects; }
    void RunConsoleLine(const char* line) override {
        asked.push_back(std::string("console ") + line);
    }
    void EndProgram(int status) override { asked.push_back("end " + std::to_string(status)); }
    std::string GetLastServer() const override { return lastServer; }
    void SetLastServer(const std::string& world) override { lastServer = world; }
    float GetBannerScrollSpeed() const override { return bannerSpeed; }
    void ShowHelpTopic(const std::string& topic) override { asked.push_back("help " + topic); }
    CharacterRecord GetCharacter(uint16_t objectId) const override {
        auto found = characters.find(objectId);
        return found != characters.end() ? found->second : CharacterRecord{};
    }
    // The range check comes before the cast, since a negative empire would turn into a huge index.
    // An empire of 3, the default for the player here, gets a default incentive.
    Incentive GetEmpireIncentive(int32_t empire) const override {
        return empire >= 0 && empire < 3 ? incentives[static_cast<size_t>(empire)] : Incentive{};
    }
    std::string GetAccountName() const override { return accountName; }
    std::string GetWorldName() const override { return worldName; }
    std::string GetCharacterCacheFolder() const override { return cacheFolder; }
    void SendCharacterDelete(uint32_t characterId) override {
        asked.push_back("delete " + std::to_string(characterId));
    }
    void SendCharacterPlay(uint32_t characterId, bool hotSpot) override {
        asked.push_back("play " + std::to_string(characterId) + (hotSpot ? " hot spot" : ""));
        if (world != nullptr) {
            world->SendCharacterRequestAction(characterId, hotSpot);
        }
    }
    void BeginLoading() override { asked.push_back("begin loading"); }
    int32_t GetForcedEmpire() const override { return forcedEmpire; }
    void SendCharacterCreate(const std::u16string& name, int32_t head, int32_t voice,
                             int32_t gender, int32_t empire) override {
        std::string narrow(name.begin(), name.end());
        asked.push_back("create " + narrow + " head " + std::to_string(head) + " voice " +
                        std::to_string(voice) + " gender " + std::to_string(gender) + " empire " +
                        std::to_string(empire));
    }
    bool UpdatePreviewAvatar(int32_t empire, int32_t sex, int32_t appearance,
                             UIGameObjectViewSubject*& subject) override {
        // Reports success with no subject, so a caller has to cope with a null one. The preview
        // field keeps the last arguments, and its starting values of -1 show that nothing has been
        // asked yet.
        subject = nullptr;
        preview = {empire, sex, appearance};
        return true;
    }
    bool GetSanctuaryFull(int32_t, bool& full) override {
        full = sanctuaryFull;
        return sanctuaryKnown;
    }
    bool PlayVoiceSample(const std::string& name) override {
        // A refused sample is not recorded. Nothing in this class sets voicePlaying, so the test
        // decides when one is playing.
        if (voicePlaying) {
            return false;
        }
        asked.push_back("voice " + name);
        return true;
    }

    std::string language = "en";
    std::string newsFolder;
    bool videoDone = true;
    LoadingProgress progress;
    bool orbital = false;
    int32_t empire = 3;
    std::string mapName;
    int32_t zone = 0;
    LoginComm* loginSession = nullptr;
    ClientGameObjectManager* clientObjects = nullptr;
    // The world session the requests go to, when the test has one.
    KorvaneComm* world = nullptr;
    std::string lastServer;
    std::map<uint16_t, CharacterRecord> characters;
    std::array<Incentive, 3> incentives{};
    std::string accountName = "tester";
    std::string worldName = "korvane-alpha";
    std::string cacheFolder;
    int32_t forcedEmpire = 3;
    std::array<int32_t, 3> preview{-1, -1, -1};
    bool voicePlaying = false;
    bool sanctuaryKnown = true;
    bool sanctuaryFull = false;
    float bannerSpeed = 70.0f;
    // One list for several kinds of request keeps their order, so back() gives the latest. Texture
    // unloads go to their own list and cannot be ordered against these.
    std::vector<std::string> asked;
    std::vector<std::string> unloaded;
};

// The options window in the module's slot: records how it was opened.
class RecordingOptionsWindow final : public KorvaneUIWindow {
public:
    explicit RecordingOptionsWindow(uimodule::CallLog& log) : mLog(log) {}
    void Attach(UIPage*) override {}
    void SetVisible(bool on) override { mVisible = on; }
    bool IsVisible() const override { return mVisible; }
    void Open(int32_t page, bool frontEnd) override {
        mLog.push_back("options open " + std::to_string(page) + (frontEnd ? " front end" : ""));
        mVisible = true;
    }

private:
    uimodule::CallLog& mLog;
    bool mVisible = false;
};

// The UI module over the sample content with the real front-end screens in
// their slots (the other slots keep the recording stand-ins).
class FrontEndFixture : public uimodule::UIModuleFixture {
protected:
    // Keeps the base SetUp from constructing the module, so that a test can still change the
    // services. The flag must be set before SetUp runs, hence the constructor.
    FrontEndFixture() { constructAtSetUp = false; }
    void SetUp() override {
        uimodule::UIModuleFixture::SetUp();
        services.newsFolder = content.Path();
        InstallFrontEndScreens(KorvaneUI::Creators(), services);
        // Filled after the front-end screens are installed, so this window is the one left in the
        // slot. The lambda captures the fixture and must not be called once the fixture is gone.
        KorvaneUI::Creators().videoUI = [this](KorvaneUI&) {
            return std::make_unique<RecordingOptionsWindow>(log);
        };
    }
    // Construction, after the test has set the services up.  The markup's
    // pictures become texture canvases of their materials (no engine).
    void Construct() {
        // The factory goes in before Construct, so that it is there when the pages' pictures are
        // made. A failed ASSERT returns from this method alone, so the test body carries on after
        // it.
        UIManager::GetInstance()->AddCanvasFactory(&canvases);
        ASSERT_TRUE(ui->Construct(false));
    }

    // One step of the 16 ms clock per call after the first, which starts
    // the clock.
    void Frame() {
        // The first call passes 1000 and the next ones 1017, 1033 and 1049, so the first step is
        // 17 ms long and the later ones 16. A test for another screen sets pageName before calling
        // this.
        KNUIModule* module = ui->FindModule(pageName);
        if (!started) {
            started = true;
            now = 1000;
            module->Update(now);
            return;
        }
        now += 16;
        module->Update(now + 1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    TestServices services;
    SkelTextureCanvasFactory canvases{nullptr};
    std::string pageName = "splashscreen";
    uint32_t now = 0;
    bool started = false;
};

}  // namespace frontendtest
