#pragma once
// The kit of the HUD window and terminal tests: the game hub over the test
// object model (gametest::GameParts: avatars, vehicles, terminals, the
// hand-driven clock), the client UI module with the HUD attached to the
// authored sample markup (tools/samplecontent/ui), the sample string table,
// a glyph-cache font of fixed width, and recording stand-ins for what the
// HUD windows reach beyond the HUD.
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/TextConversion.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/chat/ChatManagerLink.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/hud/windows/HUDEscapeLinks.h"
#include "knclient/hud/windows/TimedHelper.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/net/NetMessage.h"
#include "knclient/ui/KNUIStringFactory.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/canvas/UIGameObjectView.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "support/TempFolder.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/markup/UILoader.h"
#include "ui/markup/UILoaderExtension.h"
#include "ui/support/FixedFont.h"

namespace hudtest {

// The sample content's UI sources and string table.
inline std::string SampleUiFolder() {
    return KORVANE_SAMPLE_UI_DIR;
}

// The sample string table, read and parsed once: the file does not change
// while the tests run.
struct HudKitSampleStrings {
    StringTable table;
    HudKitSampleStrings() {
        std::ifstream in(SampleUiFolder() + "/strings.str", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        table.ParseBytes(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
            false);
    }
};

// More texts for the shared string table (lines of "@Key=text").
inline void AddStrings(const std::string& lines) {
    StringTable::GetInstance().ParseBytes(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(lines.data()), lines.size()),
        false);
}

// The string table holds the sample content's texts (and any extra lines).
inline void LoadSampleStrings(const std::string& extra = std::string()) {
    static const HudKitSampleStrings sample;
    StringTable::GetInstance().AddEntriesOf(sample.table);
    if (!extra.empty()) {
        AddStrings(extra);
    }
}

// --- the chat manager as the HUD and its windows see it ------------------------

// Records what the HUD hands the chat manager; its members and emotes are
// what a test sets.
class RecordingChatManager : public ChatManagerLink {
public:
    struct Incoming {
        uint32_t chatType;
        std::u16string name;
        std::u16string text;
    };
    void DisplaySystemText(const std::u16string& text) override { systemLines.push_back(text); }
    void DisplayIncomingChat(const ChatMsg& message, const std::u16string* extra) override {
        incoming.push_back({message.mChatType, message.mName,
                            ChatWideText(message) + (extra != nullptr ? *extra : u"")});
    }
    int32_t FindEmote(const std::u16string& name) override {
        for (size_t i = 0; i < emotes.size(); ++i) {
            if (emotes[i] == name) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
    Membership FindSquadMember(const std::u16string& name, GameObject*& avatar) override {
        avatar = nullptr;
        for (const Member& member : members) {
            if (member.name == name) {
                avatar = member.avatar;
                return member.membership;
            }
        }
        return Membership::kNone;
    }
    struct Member {
        std::u16string name;
        Membership membership;
        GameObject* avatar;
    };
    // What the chat windows ask: each call as a line ("send TEXT|TELL|CHANNEL",
    // "request", "close", "new", "closewindow", "logging 1", "mapchannel N").
    void SendChatInput(const std::u16string& text, const std::u16string& tellTarget,
                       int32_t channel, int32_t flags) override {
        (void)flags;
        std::string line;
        (void)ToNarrowString(text + u"|" + tellTarget, line);
        calls.push_back("send " + line + "|" + std::to_string(channel));
    }
    void RequestChatInput() override { calls.push_back("request"); }
    void RequestCloseChatInput() override { calls.push_back("close"); }
    int32_t GetWindowIndex(const ChatOverlay* window) override {
        for (size_t i = 0; i < windows.size(); ++i) {
            if (windows[i] == window) {
                return static_cast<int32_t>(i + 1);
            }
        }
        return 0;
    }
    void NewChatWindow() override { calls.push_back("new"); }
    void CloseChatWindow(ChatOverlay* window) override {
        (void)window;
        calls.push_back("closewindow");
    }
    int32_t ParseTextLink(const std::u16string& link, std::u16string& name) override {
        if (link.rfind(u"player:", 0) == 0) {
            name = link.substr(7);
            return 1;
        }
        return 0;
    }
    void SetLogging(bool on) override { calls.push_back(on ? "logging 1" : "logging 0"); }
    bool IsOptionSet(int32_t option) override { return option == 5 && logging; }
    void SetMapChannel(int32_t channel) override {
        calls.push_back("mapchannel " + std::to_string(channel));
    }
    int32_t GetWindowCount() override { return windowCount; }
    void SetWindowCount(int32_t count) override { windowCount = count; }
    void SendMessage(NetMessage& message) override { sent.push_back(message.GetOpcode()); }

    std::vector<std::u16string> systemLines;
    std::vector<Incoming> incoming;
    std::vector<std::string> calls;
    std::vector<const ChatOverlay*> windows;
    std::vector<int> sent;
    int32_t windowCount = 0;
    bool logging = false;
    std::vector<std::u16string> emotes;
    std::vector<Member> members;
};

// --- stand-ins for the escape menu's links ----------------------------------

class RecordingMissions : public EscapeMissionLookup {
public:
    bool IsRecallBlocked() const override { return blocked; }
    bool blocked = false;
};

class RecordingChatCommands : public EscapeChatCommands {
public:
    void ExecuteChatCommand(int32_t chatType) override { commands.push_back(chatType); }
    std::vector<int32_t> commands;
};

// Calls in order: "options TAB FRONTEND", "help TOPIC", "checkquit".
class RecordingScreens : public EscapeScreens {
public:
    void ShowOptions(int32_t tab, bool frontEnd) override {
        calls.push_back("options " + std::to_string(tab) + (frontEnd ? " true" : " false"));
    }
    void ShowHelpTopic(const std::string& topic) override { calls.push_back("help " + topic); }
    void CheckQuit() override { calls.push_back("checkquit"); }
    std::vector<std::string> calls;
};

class FixedZoneRules : public EscapeZoneRules {
public:
    bool IsActionAllowed(int32_t action) const override {
        asked.push_back(action);
        return allowed;
    }
    bool allowed = true;
    mutable std::vector<int32_t> asked;
};

// --- views ------------------------------------------------------------------

// The context of the kit's UI module, which its HUD was made with.
inline const ClientContext& KitContext() {
    return KorvaneUI::GetInstance()->Context();
}

// A view on a page of its own below the HUD page; it records its closes.
class TestView : public HUDView {
public:
    TestView(int32_t mode, GameObject* object, UIPage* page, int* destroyed = nullptr)
        : HUDView(KitContext(), mode, object), mPage(page), mDestroyed(destroyed) {}
    ~TestView() override {
        if (mDestroyed != nullptr) {
            ++*mDestroyed;
        }
    }
    bool Open(const UIPoint* position) override {
        const bool ok = SubscribeToObject(position);
        openedAt = position != nullptr ? *position : UIPoint(-1, -1);
        return ok && mPage != nullptr && AttachWidget(mPage);
    }
    void OnClose() override { ++closes; }
    int closes = 0;
    UIPoint openedAt;

private:
    UIPage* mPage;
    int* mDestroyed;
};

// The sessions as the UI module asks them: only the world connection, which
// a test sets; everything else does nothing.
class HUDSessions : public KorvaneUISessions {
public:
    void Pump(uint32_t) override {}
    void UpdateGame(float) override {}
    void RaiseAction(int32_t) override {}
    bool IsWorldConnected() const override { return worldConnected; }
    void SendChat(uint32_t chatType, const std::u16string& text) override {
        sentChats.push_back({chatType, text});
    }
    bool worldConnected = false;
    std::vector<std::pair<uint32_t, std::u16string>> sentChats;

    // The observer of the player's side, once a test gives the objects: the
    // hub's player, a camera that records its modes and distances (-1 once
    // restored), vehicles that allow an external view unless told not to.
    GameObjectManager* GetObjectManager() const override { return objects; }
    GameObject* GetPlayerObject() const override {
        KorvaneGame* current = KorvaneGame::GetCurrent();
        return objects != nullptr && current != nullptr ? current->GetPlayerObject() : nullptr;
    }
    bool HasPlayerAvatar() const override {
        const GameObject* player = GetPlayerObject();
        return player != nullptr && player->IsKindOf(ObjectClassId::Avatar);
    }
    bool IsPlayerBusy() const override {
        if (!HasPlayerAvatar()) {
            return false;
        }
        const auto* avatar = static_cast<const Avatar*>(GetPlayerObject());
        return avatar->TestAvatarFlag(Avatar::kChargingModule) ||
               avatar->TestAvatarFlag(Avatar::kImprinting);
    }
    bool IsThirdPersonCamera() const override { return thirdPerson; }
    void ToggleCameraView() override { thirdPerson = !thirdPerson; }
    void SetCameraMode(int32_t mode) override {
        cameraModes.push_back(mode);
        thirdPerson = mode != 1;
    }
    void SetCameraDistances(float value) override { distance = value; }
    void RestoreCameraDistances() override { distance = -1.0f; }
    bool AllowsExternalView(GameObject&) const override { return externalView; }
    GameObjectManager* objects = nullptr;
    std::vector<int32_t> cameraModes;
    bool thirdPerson = false;
    float distance = -1.0f;
    bool externalView = true;
};

// --- the fixture --------------------------------------------------------------

// The hub and its object model (GameParts; its hub is the process's, which
// the windows reach), the UI module on a 1024 x 768 root loaded from the
// sample markup, the HUD on its "hud" page (`hud` here; the game's recording
// HUD host is GameParts::hud).
struct HUDParts : gametest::GameParts {
    // attach: the HUD takes the "hud" page at once (else a test does);
    // withSessions: the UI module asks `sessions` (else it has none).
    explicit HUDParts(bool attach = true, bool withSessions = false) {
        // The windows reach the session as the program's do, through the
        // process's hub: GameParts' hub is replaced by that one, wired alike.
        game.reset();
        KorvaneGame::DestroyInstance();
        game = std::make_unique<KorvaneGame>();
        KorvaneGame::Register(game.get());
        game->SetHost(&host);
        game->SetWorld(&world);
        game->SetHud(&this->GameParts::hud);
        game->SetClientObjects(&clientObjects);
        game->SetObjectManager(&objects);
        // A world session, not the local mode.
        game->SetStateBit(KorvaneGame::kBitOffline, false);
        LoadSampleStrings();
        UIManager* manager = UIManager::GetInstance();
        manager->SetScreenSize(1024, 768);
        manager->SetFontManager(&fonts);
        manager->SetLocalizedStringFactory(&strings);
        std::unique_ptr<HUDSessions> made;
        if (withSessions) {
            made = std::make_unique<HUDSessions>();
            sessions = made.get();
        }
        ui = std::make_unique<KorvaneUI>(1, std::move(made));
        EXPECT_TRUE(ui->SetLayoutConfiguration(folder.Path(), "user"));
        UILoader loader(SampleUiFolder());
        // The map window's widget, as the client's loader makes it.
        loader.RegisterTag("OverheadMap", UIStandardLoader<UIOverheadMap>::Instance());
        // The model views of the map's planets, likewise.
        loader.RegisterTag("GameObjectView", UIStandardLoader<UIGameObjectView>::Instance());
        root = loader.Load("ui_root.ui", nullptr);
        EXPECT_TRUE(root) << "the sample markup did not load";
        if (!root) {
            return;
        }
        root->SetSize(UIPoint(1024, 768));
        hudPage = static_cast<UIPage*>(root->GetObjectFromPathTyped("hud", UITypeId::Page));
        ui->AttachPage(root.Get());
        auto madeHud = std::make_unique<HUD>();
        hud = madeHud.get();
        ui->SetHUD(std::move(madeHud));
        if (attach) {
            hud->AttachPage(hudPage);
        }
    }
    ~HUDParts() {
        // A first-time help watcher an option switch started watches this
        // test's object manager, which goes with the test.
        TimedHelper::Stop();
        ui.reset();
        root.Reset(nullptr);
        if (UIManager* manager = UIManager::Find()) {
            manager->SetFontManager(nullptr);
            manager->RemoveLocalizedStringFactory(&strings);
        }
        UIManager::DestroyInstance();
        StringTable::DestroyInstance();
        ClientChatManager::DestroyInstance();
    }

    // A plain page below the HUD page (for views).
    UIPage* AddPage(const char* name, UIRect rect) {
        UIRef<UIPage> page = MakeUIRef<UIPage>();
        page->SetName(name);
        page->SetLocation(UIPoint(rect.left, rect.top));
        page->SetSize(UIPoint(rect.right - rect.left, rect.bottom - rect.top));
        EXPECT_TRUE(hudPage->AddChild(page.Get()));
        return page.Get();
    }
    // A notice about the object to its observers.
    void Notify(GameObject* object, uint32_t code) {
        GameObjectMessage message(code, object);
        objects.NotifyObjectObservers(&message);
    }
    // A code-wide notice (its subject the object).
    void NotifyCode(GameObject* object, uint32_t code) {
        GameObjectMessage message(code, object);
        objects.NotifyCodeObservers(&message);
    }
    // How many times the observer is subscribed to the object's code.
    static int32_t Subscriptions(const GameObjectObserver& observer, GameObject* object,
                                 uint32_t code) {
        const auto* list = object != nullptr ? object->FindObservers(code) : nullptr;
        if (list == nullptr) {
            return 0;
        }
        for (const ObserverEntry& entry : *list) {
            if (entry.observer == &observer) {
                return entry.refCount;
            }
        }
        return 0;
    }

    TempFolder folder;
    uitest::FakeFontManager fonts;
    KNUIStringFactory strings;
    std::unique_ptr<KorvaneUI> ui;
    UIRef<UIPage> root;
    UIPage* hudPage = nullptr;
    HUD* hud = nullptr;
    HUDSessions* sessions = nullptr;
};

class HUDFixture : public ::testing::Test, protected HUDParts {};

// The same parts with the HUD made but not attached.
class DetachedHUDFixture : public ::testing::Test, protected HUDParts {
protected:
    DetachedHUDFixture() : HUDParts(false) {}
};

}  // namespace hudtest
