/*
 * Builds a KorvaneUI over sample content with recording screens, HUD and sessions, so that a test
 * can drive the module and see what it asks of them. Many calls append a text line to the
 * fixture's one log, which keeps their order across objects; others go into a recorder's own
 * lists, counters and flags. Questions from the module are answered from public fields that a test
 * can set beforehand. SetUp installs the creator slots, makes the module and, by default,
 * constructs it; TearDown takes the module down before the process-wide managers.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/diagnostics/LogDeviceManager.h"
#include "core/files/DataBaseManager.h"
#include "core/text/StringRef.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "samplecontent/SampleContent.h"
#include "support/AssetTestFolder.h"
#include "support/SampleContentCopy.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"

namespace uimodule {

// Everything the module asked of the screens, the HUD and the sessions, in
// order.
using CallLog = std::vector<std::string>;

class RecordingSessions : public KorvaneUISessions {
public:
    explicit RecordingSessions(CallLog& log) : mLog(log) {}
    void Pump(uint32_t) override {}
    void UpdateGame(float) override {}
    // The game's key actions, in order.
    void RaiseAction(int32_t action) override { actions.push_back(action); }
    bool IsWorldConnected() const override { return worldConnected; }
    bool IsOfflineGame() const override { return offline; }
    bool HasCameraManager() const override { return camera; }
    bool IsPlayerOnMap() const override { return onMap; }
    bool IsMissionActive() const override { return mission; }
    void RefreshChatWindows() override { mLog.push_back("chat refresh"); }
    void ResetWorldRecords() override { mLog.push_back("world records reset"); }
    // Logged as "code 7", so a test has to look for that text and not for the method's name.
    void NotifyScreenChanged() override { mLog.push_back("code 7"); }
    // The bool is dropped from the entry: 1024, 768, true, 2 gives "display 1024x768 2".
    void SetDisplayMode(int32_t width, int32_t height, bool, int32_t presentation) override {
        mLog.push_back("display " + std::to_string(width) + "x" + std::to_string(height) + " " +
                       std::to_string(presentation));
    }
    void StartMissionText() override { mLog.push_back("mission text"); }
    // A free camera that takes the one key it is told to.
    int32_t OfferCameraKey(int32_t key) override {
        mLog.push_back("camera key " + std::to_string(key));
        // Zero means that the camera used the key; otherwise the key is passed on. With
        // cameraTakes at 65, key 65 returns 0 and key 66 returns 66. The initial -1 matches no key
        // of zero or more.
        return key == cameraTakes ? 0 : key;
    }
    bool IsFreeCamera() const override { return freeCamera; }
    float GetFrameRate() const override { return frameRate; }

    // The key commands' game side.
    EscapeStep PreprocessEscape() override {
        mLog.push_back("escape step");
        return escapeStep;
    }
    bool IsPlayerBusy() const override { return busy; }
    bool HasPlayerAvatar() const override { return avatar; }
    // Slots, banks and actions go into lists of their own, so their order against the log entries
    // is not kept.
    void UseQuickslot(int32_t slot) override { quickslots.push_back(slot); }
    void SetShortcutBank(uint32_t bank) override { banks.push_back(bank); }
    bool IsThirdPersonCamera() const override { return thirdPerson; }
    // Flips the field that IsThirdPersonCamera answers from, so the module sees the new view on
    // its next query.
    void ToggleCameraView() override { thirdPerson = !thirdPerson; }
    void SwitchOffViewImplant() override { ++implantsOff; }
    EscapeStep escapeStep = EscapeStep::kNotHandled;
    bool busy = false;
    bool avatar = true;
    bool thirdPerson = false;
    int implantsOff = 0;
    std::vector<int32_t> quickslots;
    std::vector<uint32_t> banks;

    std::vector<int32_t> actions;
    int32_t cameraTakes = -1;
    bool freeCamera = false;
    float frameRate = 0.0f;
    bool worldConnected = true;
    bool offline = false;
    bool camera = true;
    bool onMap = false;
    bool mission = false;

private:
    CallLog& mLog;
};

// A screen that records what the flow asks of it, under its page's name.
template <class Base>
class RecordingScreen : public Base {
public:
    // The name prefixes the attach and detach lines, while the derived screens write their prefix
    // out. The name given in FillCreators must therefore be that same word for a screen's entries
    // to match.
    RecordingScreen(CallLog& log, std::string name) : mLog(log), mName(std::move(name)) {}
    void AttachPage(UIPage* page) override {
        // The base does its work first, so the log line means that the page is already attached.
        // DetachPage keeps the same order.
        Base::AttachPage(page);
        mLog.push_back(mName + " attach");
    }
    void DetachPage() override {
        Base::DetachPage();
        mLog.push_back(mName + " detach");
    }
    void Update(uint32_t) override {}

protected:
    CallLog& mLog;
    std::string mName;
};

class RecordingLogin final : public RecordingScreen<KorvaneUILogin> {
public:
    using RecordingScreen::RecordingScreen;
    void ShowConnecting(int32_t attempt) override {
        mLog.push_back("login connecting " + std::to_string(attempt));
    }
    void ShowError(const std::string& text) override { mLog.push_back("login error " + text); }
    void ShowTransferringToWorld() override { mLog.push_back("login transferring"); }
    void ShowEnteringWorld() override { mLog.push_back("login entering"); }
    void CloseLoginComm() override { mLog.push_back("login close"); }
    void RequestConnect() override { mLog.push_back("login connect"); }
};

class RecordingSelectServer final : public RecordingScreen<KorvaneUISelectServer> {
public:
    using RecordingScreen::RecordingScreen;
    void TakeLoginSession(KorvaneUILogin&) override { mLog.push_back("servers take login"); }
    void RequestWorld(const std::string& world) override {
        mLog.push_back("servers request " + world);
    }
};

class RecordingCharacterList final : public RecordingScreen<KorvaneUICharacterList> {
public:
    using RecordingScreen::RecordingScreen;
    void RefreshList() override { mLog.push_back("characters refresh"); }
    void AddCharacter(uint32_t id, uint16_t object, uint32_t zone, uint32_t seconds) override {
        mLog.push_back("characters add " + std::to_string(id) + " " + std::to_string(object) + " " +
                       std::to_string(zone) + " " + std::to_string(seconds));
    }
    void SortList() override { mLog.push_back("characters sort"); }
    bool SelectByName(const std::string& name) override {
        mLog.push_back("characters select " + name);
        // No list is searched: the answer is whatever selects holds, false until a test sets it,
        // whichever name is asked for.
        return selects;
    }
    void OnListChanged() override { mLog.push_back("characters changed"); }
    bool selects = false;
};

class RecordingLoading final : public RecordingScreen<KorvaneUILoading> {
public:
    using RecordingScreen::RecordingScreen;
    void Prepare() override { mLog.push_back("loading prepare"); }
    void Finish() override { mLog.push_back("loading finish"); }
};

// Two records are kept apart: mLog, shared with the screens and sessions, and commands, which
// belongs to this object. Several windows are plain flags that the show and hide calls change and
// the Is queries read, so a key that opens or shuts a window by its state works across several
// presses.
class RecordingHudModule final : public KorvaneUIHud {
public:
    explicit RecordingHudModule(CallLog& log) : mLog(log) {}
    void AttachPage(UIPage* page) override {
        KorvaneUIHud::AttachPage(page);
        mLog.push_back("hud attach");
    }
    void PrintChatLine(const std::string& text) override { mLog.push_back("hud chat " + text); }
    void RefreshKeyLabels() override {}
    void Refresh(int32_t, int32_t) override { mLog.push_back("hud refresh"); }
    void CloseAllWindowsAndReset() override { mLog.push_back("hud close all"); }
    void HideRabbitStatus() override { mLog.push_back("hud hide rabbit"); }
    void ClearMail() override { mLog.push_back("hud clear mail"); }
    void ReleaseMouseCapture() override { mLog.push_back("hud release mouse"); }
    void CloseInteractiveWindow() override { mLog.push_back("hud close interactive"); }
    void ChangeOverheadMapPan(uint32_t set, uint32_t clear) override {
        mLog.push_back("hud pan +" + std::to_string(set) + " -" + std::to_string(clear));
    }
    void SetPerformanceFrameRate(float fps) override {
        // The cast drops the fraction: 59.9 is logged as "hud fps 59".
        mLog.push_back("hud fps " + std::to_string(static_cast<int>(fps)));
    }
    // The overhead map window, open or shut.
    bool IsOverheadMapOpen() const override { return mapOpen; }
    void ShowOverheadMap() override { mapOpen = true; }
    void HideOverheadMap() override { mapOpen = false; }
    bool mapOpen = false;
    void ToggleVehicleIcons() override { ++dialToggles; }
    int dialToggles = 0;
    void ToggleDetailedDamageDisplay() override { ++statusToggles; }
    int statusToggles = 0;
    void IncreaseRadarRange() override { ++radarSteps; }
    void DecreaseRadarRange() override { --radarSteps; }
    int radarSteps = 0;

    // The key commands' windows, by name, in order.
    std::vector<std::string> commands;
    void HandleEscapeKey(bool mayOpen) override {
        commands.push_back(mayOpen ? "escape" : "escape without menu");
    }
    bool IsInventoryOpen() const override { return inventoryOpen; }
    void CloseAllObjectViews() override {
        // Closing the views also shuts the inventory flag, but leaves the character pane and the
        // map as they are.
        commands.push_back("close views");
        inventoryOpen = false;
    }
    void OpenInventory() override {
        commands.push_back("inventory");
        inventoryOpen = true;
    }
    void ToggleChatWindow() override { commands.push_back("chat window"); }
    bool IsCharacterPaneOpen() const override { return characterOpen; }
    void ShowCharacterPane(bool) override { characterOpen = true; }
    void HideCharacterPane() override { characterOpen = false; }
    void ToggleOwnAvatarView() override { commands.push_back("own avatar view"); }
    // The toggle is noted but radarShown stays as it was; only ShowRadar sets that flag.
    void ToggleRadar() override { commands.push_back("radar"); }
    void ShowRadar(bool show, bool) override { radarShown = show; }
    bool IsPerformanceWindowShown() const override { return performanceShown; }
    void ShowPerformanceWindow(bool show) override { performanceShown = show; }
    bool RunOverheadMapCommand(const std::string& action) override {
        commands.push_back("map " + action);
        // Answers true for whatever action it gets, so the module sees each map command as
        // accepted.
        return true;
    }
    void OpenChatInput(int32_t mode) override {
        commands.push_back("chat input " + std::to_string(mode));
    }
    void ShowVoiceMacroMenu() override { commands.push_back("voice macros"); }
    void PrintChatLineWide(const std::u16string& text) override {
        // Records the length in UTF-16 units and not the text: u"Tarsen" gives "chat line of 6".
        commands.push_back("chat line of " + std::to_string(text.size()));
    }
    void CaptureMouseCursor() override { cursorShown = true; }
    void ReleaseMouseCursor(bool) override { cursorShown = false; }
    bool IsCursorShown() const override { return cursorShown; }
    bool inventoryOpen = false;
    bool characterOpen = false;
    bool radarShown = true;
    bool performanceShown = false;
    bool cursorShown = false;

private:
    CallLog& mLog;
};

// A KorvaneUI over the sample content in a temporary folder (its start-up
// pack holds the markup and the string table), with recording screens in
// the creator slots and recording sessions.  Construction runs in SetUp
// unless a test clears `constructAtSetUp`.
class UIModuleFixture : public ::testing::Test {
protected:
    // The order matters: the content must be on disk before the pack is opened, and the creators
    // filled before the module is made. A failed ASSERT leaves SetUp at once; GoogleTest then
    // skips the test body but still runs TearDown, where resetting a null ui does nothing.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(CopySampleContent(content.Path(), error)) << error;
        DataBaseManager::CreateInstance(content.Path()).allowLooseReads = true;
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName("startup")));
        // The settings are process-wide, so a world or character picked in an earlier test would
        // otherwise carry over.
        ClientSettings::Get().world.clear();
        ClientSettings::Get().character.clear();
        FillCreators();
        auto owned = std::make_unique<RecordingSessions>(log);
        // Taken before the move: the module owns the sessions from then on, and this pointer is
        // good only while ui lives.
        sessions = owned.get();
        ui = std::make_unique<KorvaneUI>(1, std::move(owned));
        // SetUp runs before the test body, so the flag has to be cleared earlier, as in a derived
        // fixture's constructor. Such a test calls Construct itself.
        if (constructAtSetUp) {
            ASSERT_TRUE(ui->Construct(false));
        }
    }
    void TearDown() override {
        // The module goes first, while the managers it was built on still exist.
        ui.reset();
        // The slots outlive the fixture and their lambdas hold its address, so they are emptied
        // before it goes.
        KorvaneUI::Creators() = KorvaneUICreators();
        UIManager::DestroyInstance();
        KeyMapManager::DestroyInstance();
        StringTable::DestroyInstance();
        DataBaseManager::DestroyInstance();
        // The module's log graph goes with the test.
        (void)LogDeviceManager::Destroy();
    }

    void FillCreators() {
        KorvaneUICreators& slots = KorvaneUI::Creators();
        slots = KorvaneUICreators();
        slots.login = [this](KorvaneUI&) {
            auto screen = std::make_unique<RecordingLogin>(log, "login");
            // The creator keeps a plain pointer and hands ownership to its caller. The pointer is
            // null until the module asks for the screen, and a second request would replace it.
            // The other slots that keep a pointer work the same way.
            login = screen.get();
            return screen;
        };
        slots.selectServer = [this](KorvaneUI&) {
            auto screen = std::make_unique<RecordingSelectServer>(log, "servers");
            selectServer = screen.get();
            return screen;
        };
        slots.characterList = [this](KorvaneUI&) {
            auto screen = std::make_unique<RecordingCharacterList>(log, "characters");
            characters = screen.get();
            return screen;
        };
        slots.loadingScreen = [this](KorvaneUI&) {
            auto screen = std::make_unique<RecordingLoading>(log, "loading");
            loading = screen.get();
            return screen;
        };
        slots.splashScreen = [this](KorvaneUI&) {
            return std::make_unique<RecordingScreen<KNUIModule>>(log, "splash");
        };
        slots.hud = [this](KorvaneUI&) {
            auto hud = std::make_unique<RecordingHudModule>(log);
            hudModule = hud.get();
            return hud;
        };
    }

    UIPage* Page(const std::string& name) const {
        // Asking for UITypeId::Page is what justifies the static_cast; a null result stays null.
        return static_cast<UIPage*>(ui->FindUIObject(name, UITypeId::Page));
    }
    bool Visible(const std::string& name) const {
        const UIPage* page = Page(name);
        // A missing page counts as not visible, so false alone does not prove that the page
        // exists.
        return page != nullptr && page->IsVisible();
    }
    bool Logged(const std::string& line) const {
        // Only a whole line matches: "display 1024x768" does not find "display 1024x768 2".
        // Entries made during SetUp count too, here and in Count.
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    size_t Count(const std::string& line) const {
        return static_cast<size_t>(std::count(log.begin(), log.end(), line));
    }

    bool constructAtSetUp = true;
    AssetTestFolder content;
    // The recorders hold references to this log, so it is declared before ui and, as members go in
    // reverse order, destroyed after it.
    CallLog log;
    RecordingSessions* sessions = nullptr;
    RecordingLogin* login = nullptr;
    RecordingSelectServer* selectServer = nullptr;
    RecordingCharacterList* characters = nullptr;
    RecordingLoading* loading = nullptr;
    RecordingHudModule* hudModule = nullptr;
    std::unique_ptr<KorvaneUI> ui;
};

}  // namespace uimodule
