// The frame's draw step: which pages let the world be drawn and show the
// cursor, the loading page the world asks for, and when the UI is drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "knclient/engine/ClientSettings.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/input/InputEvents.h"
#include "knclient/input/KeyMapTestSupport.h"
#include "knclient/input/Keyboard.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/KorvaneUIFrameDrawer.h"
#include "knclient/ui/support/ScriptedGameClock.h"
#include "platform/input/ScriptedInputDevices.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/support/RecordingCanvas.h"

namespace {

// Stands in for the sessions with a connected world. Tests switch linkDead, and worldDraws counts
// the draws that reach the sessions rather than a frame drawer.
class WorldSessions : public KorvaneUISessions {
public:
    void Pump(uint32_t) override {}
    void UpdateGame(float) override {}
    void RaiseAction(int32_t) override {}
    bool IsWorldConnected() const override { return true; }
    bool IsLinkDead() const override { return linkDead; }
    bool DrawWorld(float) override {
        ++worldDraws;
        return false;
    }
    bool linkDead = false;
    int worldDraws = 0;
};

// Records the draw step's calls, one word each.
class RecordingDrawer : public KorvaneUIFrameDrawer {
public:
    void SetFrameTime(float) override { calls.push_back("time"); }
    void StopRenderTime() override { calls.push_back("stop"); }
    // Adds no word to the calls. The value travels in the pass, and zero means there is no field
    // of view to hand on to the HUD.
    void PrepareView(WorldPass& pass) override { pass.fieldOfView = viewFieldOfView; }
    // The pass works both ways: the screenshot countdown comes in, and the wish for the loading
    // page and the guided missile view go back to the module, which acts on them after the world
    // is drawn.
    void DrawWorld(float, WorldPass& pass) override {
        calls.push_back(pass.screenshotCountdown ? "world shot" : "world");
        pass.loadingPage = askLoading;
        pass.guidedMissile = guided;
    }
    void UpdateWithoutWorld(float) override { calls.push_back("noworld"); }
    bool IsScreenshotWithoutUI() const override { return shotWithoutUI; }
    bool MustPlayerAct() const override { return mustAct; }
    // The argument tells whether a world lies under the UI; without one the call is noted as "ui
    // clear".
    void BeginUI(bool worldDrawn) override { calls.push_back(worldDrawn ? "ui" : "ui clear"); }
    void EndUI() override { calls.push_back("end"); }
    // Joins the calls in order with commas, so one string comparison checks a frame's steps, their
    // order and that there are no others.
    std::string Joined() const {
        std::string out;
        for (const std::string& call : calls) {
            out += (out.empty() ? "" : ", ") + call;
        }
        return out;
    }
    std::vector<std::string> calls;
    bool askLoading = false;
    bool guided = false;
    bool shotWithoutUI = false;
    bool mustAct = false;
    float viewFieldOfView = 0.0f;
};

// A HUD that notes the field of view it is given among the drawer's calls.
class FieldOfViewHud : public KorvaneUIHud {
public:
    // Keeps a reference to the drawer's own list, so that HUD and drawer calls fall into one
    // sequence. The list must outlive the HUD.
    explicit FieldOfViewHud(std::vector<std::string>& calls) : mCalls(calls) {}
    void PrintChatLine(const std::string&) override {}
    void RefreshKeyLabels() override {}
    void Refresh(int32_t, int32_t) override {}
    void SetFieldOfView(float radians) override {
        // std::to_string writes six decimals, so 0.5 becomes "0.500000" and is cut to "0.50".
        mCalls.push_back("hud " + std::to_string(radians).substr(0, 4));
    }

private:
    std::vector<std::string>& mCalls;
};

// Notes, when the UI's drawing is flushed, which pages were visible.
class ProbeCanvas : public uitest::RecordingCanvas {
public:
    ProbeCanvas() : RecordingCanvas(UIPoint(1024, 768)) {}
    // Visibility is sampled here because the module may swap pages for the render alone; after the
    // frame the swap can no longer be seen.
    void Flush() override {
        ++renders;
        loadingShown = loading != nullptr && loading->IsVisible();
        gameShown = game != nullptr && game->IsVisible();
    }
    bool RefreshFromSource() override {
        ++refreshes;
        return true;
    }
    UIPage* loading = nullptr;
    UIPage* game = nullptr;
    int renders = 0;
    int refreshes = 0;
    bool loadingShown = false;
    bool gameShown = false;
};

class KorvaneUIDrawFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Queues, keyboard, devices and settings are process-wide, so they are put into a known
        // state before the module is built, and TearDown gives back the old flags.
        InputQueues::Get().Clear();
        Win32Keyboard::DestroyInstance();
        InputDeviceSet::Get().SetDevices(&devices);
        player.sets = {kKeyMapGlobal};
        fixture.manager().SetPlayer(&player);
        savedState = ClientSettings::Get().stateFlags;
        savedDisplay = ClientSettings::Get().displayFlags;
        ClientSettings::Get().stateFlags = 0;
        ClientSettings::Get().displayFlags = ClientSettings::kInitialDisplayFlags;
        auto made = std::make_unique<WorldSessions>();
        // The module takes ownership on the next line; the raw pointer lets tests switch linkDead
        // and read worldDraws until ui is reset.
        sessions = made.get();
        ui = std::make_unique<KorvaneUI>(1, std::move(made));
        root->SetSize(UIPoint(1024, 768));
        // The pages differ in the two properties that the draw step reads. "front" sets neither,
        // and its rows below show what that means: no world, and a visible cursor.
        game = AddPage("game", {{"RunEngine", u"true"}, {"ShowCursor", u"false"}});
        front = AddPage("front", {});
        loading = AddPage("loading", {});
        aiming = AddPage("aiming", {{"RunEngine", u"true"}, {"ShowCursor", u"true"}});
        dialogs = AddPage("Dialogs", {});
        UIRef<UIPage> notice = MakeUIRef<UIPage>();
        notice->SetName("Notice");
        ASSERT_TRUE(dialogs->AddChild(notice.Get()));
        ui->AttachPage(root.Get());
        ui->SetFrameDrawer(&drawer);
        canvas->loading = loading;
        canvas->game = game;
        ui->SetCanvas(canvas.Get());
    }
    void TearDown() override {
        // The module goes first, while the drawer, devices and player it was set up with still
        // exist.
        ui.reset();
        fixture.manager().SetPlayer(nullptr);
        Win32Keyboard::DestroyInstance();
        InputDeviceSet::Get().SetDevices(nullptr);
        InputQueues::Get().Clear();
        UIManager::DestroyInstance();
        ClientSettings::Get().stateFlags = savedState;
        ClientSettings::Get().displayFlags = savedDisplay;
    }
    UIPage* AddPage(const char* name,
                    std::vector<std::pair<const char*, const char16_t*>> properties) {
        UIRef<UIPage> page = MakeUIRef<UIPage>();
        page->SetName(name);
        page->SetSize(UIPoint(1024, 768));
        // Pages start hidden, so what is visible in a test comes from ShowPage and the draw step.
        page->SetVisible(false);
        for (const auto& [key, value] : properties) {
            EXPECT_TRUE(page->SetProperty(key, value));
        }
        EXPECT_TRUE(root->AddChild(page.Get()));
        return page.Get();
    }
    void Frame() {
        // Dropping the earlier calls makes each expectation cover one frame. The clock moves
        // forward by 16 each time, so the first frame runs at 1016.
        drawer.calls.clear();
        clock.Set(now += 16);
        ui->Update();
    }

    ScriptedGameClock clock;
    platform::input::ScriptedInputDevices devices;
    KeyMapFixture fixture;
    FakePlayer player;
    std::unique_ptr<KorvaneUI> ui;
    WorldSessions* sessions = nullptr;
    RecordingDrawer drawer;
    UIRef<ProbeCanvas> canvas = MakeUIRef<ProbeCanvas>();
    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIPage* game = nullptr;
    UIPage* front = nullptr;
    UIPage* loading = nullptr;
    UIPage* aiming = nullptr;
    UIPage* dialogs = nullptr;
    uint32_t now = 1000;
    uint32_t savedState = 0;
    uint32_t savedDisplay = 0;
};

TEST_F(KorvaneUIDrawFrameTest, ShownPagesDecideTheWorldAndTheCursor) {
    // The world is drawn when the shown page has RunEngine or the link is dead. The cursor follows
    // the page, but an open dialog or a dead link turns it on even where the page says false.
    // Without a world, "stop" and "noworld" take the place of "world".
    const struct {
        std::vector<const char*> pages;
        bool dialog;
        bool linkDead;
        bool world;
        bool cursor;
        const char* calls;
    } cases[] = {
        {{"game"}, false, false, true, false, "time, world, ui, end"},
        // A page without "RunEngine" stops the world; the screen is cleared.
        {{"front"}, false, false, false, true, "time, stop, noworld, ui clear, end"},
        {{"aiming"}, false, false, true, true, "time, world, ui, end"},
        {{"game"}, true, false, true, true, "time, world, ui, end"},
        // Link-dead: the world keeps drawing and the cursor is on.
        {{"front"}, false, true, true, true, "time, world, ui, end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calls);
        // Closes the dialog that an earlier row opened; otherwise it would keep the cursor on in
        // the rows after it. Pages need no such step, because ShowPage replaces the one shown
        // before.
        ui->HideDialog(nullptr);
        for (const char* page : c.pages) {
            ui->ShowPage(page);
        }
        if (c.dialog) {
            ASSERT_TRUE(ui->ShowDialog("Notice"));
        }
        sessions->linkDead = c.linkDead;
        Frame();
        EXPECT_EQ(ui->IsWorldDrawn(), c.world);
        EXPECT_EQ(ui->IsCursorShown(), c.cursor);
        // The module and the UI manager each keep a cursor state, and the two must agree.
        EXPECT_EQ(UIManager::GetInstance()->IsMouseCursorActive(), c.cursor);
        EXPECT_EQ(drawer.Joined(), c.calls);
    }
}

// The markup's backdrop shows where the world is not drawn, under every
// page, those added after it too; the world's pages and link-dead hide it.
TEST_F(KorvaneUIDrawFrameTest, TheBackdropShowsUnderThePagesWhereNoWorldIsDrawn) {
    // Added after the root was attached, so the module has to find it in a tree it already holds.
    UIPage* backdrop = AddPage("Backdrop", {});
    // A page loaded on demand comes after the backdrop in the root.
    (void)AddPage("later", {});
    // Rows that show the backdrop alternate with rows that hide it, so a state left over from the
    // frame before would fail.
    const struct {
        const char* page;
        bool linkDead;
        bool shown;
    } cases[] = {
        {"front", false, true}, {"game", false, false},   {"later", false, true},
        {"front", true, false}, {"aiming", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + (c.linkDead ? " link-dead" : ""));
        ui->ShowPage(c.page);
        sessions->linkDead = c.linkDead;
        Frame();
        EXPECT_EQ(backdrop->IsVisible(), c.shown);
        if (c.shown) {
            std::vector<UIBaseObject*> children;
            root->GetChildren(children);
            ASSERT_FALSE(children.empty());
            // Children are listed from front to back, so the last one lies under the others.
            // "later" was added after the backdrop, which means the draw step has moved the
            // backdrop behind it.
            EXPECT_EQ(children.back(), backdrop);
        }
    }
}

TEST_F(KorvaneUIDrawFrameTest, TheLoadingPageTheWorldAsksForShowsForThatFrameOnly) {
    ui->ShowPage("game");
    // The request is made while the world is being drawn and takes effect in the same frame: the
    // UI render that follows shows "loading" in place of "game".
    drawer.askLoading = true;
    Frame();
    EXPECT_EQ(canvas->renders, 1);
    EXPECT_TRUE(canvas->loadingShown);
    EXPECT_FALSE(canvas->gameShown);
    // After the render the game's page is back.
    EXPECT_FALSE(loading->IsVisible());
    EXPECT_TRUE(game->IsVisible());
    ASSERT_EQ(ui->GetShownPages().size(), 1u);
    EXPECT_EQ(ui->GetShownPages()[0], game);
    // The swap must leave no saved page state behind; otherwise each loading frame would add one.
    EXPECT_TRUE(ui->GetPageStates().empty());
    drawer.askLoading = false;
    Frame();
    EXPECT_FALSE(canvas->loadingShown);
    EXPECT_TRUE(canvas->gameShown);
}

TEST_F(KorvaneUIDrawFrameTest, WhenTheUIIsDrawn) {
    ui->ShowPage("game");
    ClientSettings& settings = ClientSettings::Get();
    // The guided missile view hides the UI. Otherwise a countdown that is not zero lets the
    // "without UI" option decide, so the fourth row draws although the layer bit is off. At zero
    // the layer bit decides.
    const struct {
        bool guided;
        int32_t countdown;
        bool withoutUI;
        bool uiLayer;
        bool drawn;
    } cases[] = {
        {false, 0, false, true, true},
        {true, 0, false, true, false},
        // A screenshot counted down: the options' flag decides, not the layer.
        {false, 5, true, true, false},
        {false, 5, false, false, true},
        {false, 0, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.guided << c.countdown << c.withoutUI << c.uiLayer);
        drawer.guided = c.guided;
        drawer.shotWithoutUI = c.withoutUI;
        ui->SetScreenshotCountdown(c.countdown);
        settings.displayFlags = c.uiLayer
                                    ? (settings.displayFlags | ClientSettings::kDisplayUILayer)
                                    : (settings.displayFlags & ~ClientSettings::kDisplayUILayer);
        // The canvas counts renders over all rows, so each row compares the difference.
        const int before = canvas->renders;
        Frame();
        EXPECT_EQ(ui->WasUIDrawn(), c.drawn);
        EXPECT_EQ(canvas->renders - before, c.drawn ? 1 : 0);
        EXPECT_EQ(ui->IsGuidedMissileView(), c.guided);
    }
    ui->SetScreenshotCountdown(0);
}

TEST_F(KorvaneUIDrawFrameTest, AHiddenRootShowsAgainWhenThePlayerMustAct) {
    ui->ShowPage("game");
    root->SetVisible(false);
    // An ordinary frame leaves the root hidden; it is the drawer's MustPlayerAct that brings it
    // back in the next one.
    Frame();
    EXPECT_FALSE(root->IsVisible());
    drawer.mustAct = true;
    Frame();
    EXPECT_TRUE(root->IsVisible());
}

// The camera step hands the HUD the zoomed field of view before the world
// (and with it the crosshairs) is drawn; without an avatar there is none.
TEST_F(KorvaneUIDrawFrameTest, TheHudTakesTheViewsFieldOfViewBeforeTheWorld) {
    // The HUD gets the drawer's list, so the expected strings can place its call between "time"
    // and "world".
    ui->SetHUD(std::make_unique<FieldOfViewHud>(drawer.calls));
    ui->ShowPage("game");
    drawer.viewFieldOfView = 0.5f;
    Frame();
    EXPECT_EQ(drawer.Joined(), "time, hud 0.50, world, ui, end");
    // With zero in the pass the HUD is not called at all, rather than being given 0.
    drawer.viewFieldOfView = 0.0f;
    Frame();
    EXPECT_EQ(drawer.Joined(), "time, world, ui, end");
    // No world, no camera step.
    drawer.viewFieldOfView = 0.5f;
    ui->ShowPage("front");
    Frame();
    EXPECT_EQ(drawer.Joined(), "time, stop, noworld, ui clear, end");
    // Takes the HUD away while the list it refers to still exists.
    ui->SetHUD(nullptr);
}

TEST_F(KorvaneUIDrawFrameTest, WithoutADrawerTheSessionsDrawTheWorld) {
    ui->SetFrameDrawer(nullptr);
    // "front" has no RunEngine and would stop the world if a drawer were set. Without one the
    // sessions are asked to draw anyway, and the UI is still rendered once.
    ui->ShowPage("front");
    Frame();
    EXPECT_EQ(sessions->worldDraws, 1);
    EXPECT_EQ(canvas->renders, 1);
    EXPECT_TRUE(drawer.calls.empty());
}

// The module's canvas is refreshed from its source once a frame, also in a
// frame that does not draw the UI.
TEST_F(KorvaneUIDrawFrameTest, TheCanvasIsRefreshedFromItsSourceEveryFrame) {
    ui->ShowPage("game");
    Frame();
    EXPECT_EQ(canvas->refreshes, 1);
    EXPECT_EQ(canvas->renders, 1);
    // With the layer bit off the second frame adds a refresh, 1 to 2, while the render count stays
    // at 1.
    ClientSettings::Get().displayFlags &= ~ClientSettings::kDisplayUILayer;
    Frame();
    EXPECT_EQ(canvas->refreshes, 2);
    EXPECT_EQ(canvas->renders, 1);
}

}  // namespace
