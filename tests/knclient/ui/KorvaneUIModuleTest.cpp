// The UI module's construction, log graph, markup loading, page states and
// front-end flow over the sample content.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/diagnostics/LogDevices.h"
#include "core/text/TextConversion.h"
#include "knclient/ui/KNUIStringFactory.h"
#include "knclient/ui/support/UIModuleFixture.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace uimoduletest_detail {

using uimodule::UIModuleFixture;

// Lets the tests compare UTF-16 texts with plain literals. The converter's status is dropped, so a
// text that does not convert shows only as a mismatch in the caller's comparison.
std::string Narrow(const std::u16string& text) {
    std::string out;
    (void)ToNarrowString(text, out);
    return out;
}

std::string PropertyOf(const UIBaseObject* object, const char* name) {
    std::u16string value;
    if (object == nullptr || !object->GetProperty(name, value)) {
        return "<none>";
    }
    return Narrow(value);
}

// Counts the lines that reach it.
class CountingDevice : public LogDevice {
public:
    void Write(const LogMessage&) override { ++lines; }
    int lines = 0;
};

constexpr int32_t kCountingType = 9201;

TEST_F(UIModuleFixture, ASecondCreateBuildsNothing) {
    // The fixture already holds a module, so this call has to report success yet leave the
    // instance as it was. No login attach may be logged, by the fixture or by this call.
    EXPECT_TRUE(KorvaneUI::Create(0));
    EXPECT_EQ(KorvaneUI::GetInstance(), ui.get());
    EXPECT_EQ(Count("login attach"), 0u);
}

TEST_F(UIModuleFixture, ConstructionShowsTheSplashOverASavedHudState) {
    ASSERT_NE(Page("splashscreen"), nullptr);
    EXPECT_TRUE(Visible("splashscreen"));
    // One saved state, holding the HUD's page alone, lies under the splash page. Other tests build
    // on this count: the loading test expects 2 after its own push and 1 after the pop.
    ASSERT_EQ(ui->GetPageStates().size(), 1u);
    ASSERT_EQ(ui->GetPageStates()[0].size(), 1u);
    EXPECT_TRUE(ui->GetPageStates()[0][0]->NameEquals("hud"));
    EXPECT_TRUE(Logged("splash attach"));
    EXPECT_TRUE(Logged("hud attach"));
    EXPECT_EQ(UIManager::GetInstance()->GetRootPage(), ui->GetRootPage());
    EXPECT_NE(ui->GetDialogsPage(), nullptr);
    // The hidden inventory of the HUD's markup.
    EXPECT_EQ(PropertyOf(ui->FindUIObject("HUD.Inventory", UITypeId::Page), "Visible"), "false");
}

TEST_F(UIModuleFixture, TheRootLoadOpensNoOnDemandFile) {
    // Only the splash page, shown by construction, has been read.
    for (const KorvaneUI::OnDemandPage& row : KorvaneUI::kOnDemandPages) {
        if (std::string(row.page) != "splashscreen") {
            EXPECT_EQ(ui->FindUIObject(row.page, UITypeId::Page), nullptr) << row.page;
        }
    }
}

TEST_F(UIModuleFixture, TheLogGraphIsTheClientsAndUnconfiguredNamesReachBaseLog) {
    LogDeviceManager& logs = *LogDeviceManager::Get();
    // The cast gives null both for a missing device and for one of another class, so the assertion
    // below covers the two cases before the path and mode are read.
    auto* errorFile = dynamic_cast<FileLogDevice*>(logs.FindLogDevice("ErrorFileLog"));
    ASSERT_NE(errorFile, nullptr);
    EXPECT_TRUE(errorFile->GetPath().ends_with("/log/client_error.log")) << errorFile->GetPath();
    EXPECT_EQ(errorFile->GetMode(), "w");
    EXPECT_EQ(logs.GetDefaultDevice(), logs.FindLogDevice("BaseLog"));
    EXPECT_EQ(logs.FindLogDevice("MissionLog")->threshold, LogLevel::Debug);
    // The map log alone writes its lines without a time stamp.
    EXPECT_FALSE(logs.FindLogDevice("MapFileLog")->showTime);
    EXPECT_TRUE(logs.FindLogDevice("ErrorFileLog")->showTime);

    // The three file devices are replaced, under their own names, by devices that only count, so
    // the test can see which of them a line reaches without reading files.
    logs.RegisterFactory(kCountingType,
                         std::make_unique<NoPropsLogDeviceFactory<CountingDevice>>());
    // Replacing a member re-points the composites that hold it.
    for (const char* name : {"ErrorFileLog", "InfoFileLog", "DebugFileLog"}) {
        ASSERT_TRUE(logs.CreateLogDevice(name, kCountingType, {}));
    }
    // The unchecked cast holds only for the three names replaced in the loop above; another name
    // would be read as the wrong class.
    auto counted = [&logs](const char* name) {
        return static_cast<CountingDevice*>(logs.FindLogDevice(name))->lines;
    };
    // Counts are taken just before the line is written and compared as differences, so earlier
    // lines cannot upset the result.
    const int error = counted("ErrorFileLog");
    const int info = counted("InfoFileLog");
    const int debug = counted("DebugFileLog");
    // No device has this name, so the line goes to the default, BaseLog, which spreads it by
    // level: an Info line adds one to the info and debug files and nothing to the error file.
    klog::Log(LogLevel::Info, "NoSuchLog", "Test", "a line at 15000");
    EXPECT_EQ(counted("ErrorFileLog"), error);
    EXPECT_EQ(counted("InfoFileLog"), info + 1);
    EXPECT_EQ(counted("DebugFileLog"), debug + 1);
}

// Runs without the fixture, so no module exists and the static set-up works on a manager that the
// test filled first. The devices and the default must be in place before that call, since their
// survival is what is checked.
TEST(UIModuleLogs, TheProgramsOwnDevicesAndDefaultKeepPrinting) {
    LogDeviceManager& logs = *LogDeviceManager::Get();
    logs.RegisterFactory(kCountingType,
                         std::make_unique<NoPropsLogDeviceFactory<CountingDevice>>());
    ASSERT_TRUE(logs.CreateLogDevice("NetToClientLog", kCountingType, {}));
    ASSERT_TRUE(logs.CreateLogDevice("Console", kCountingType, {}));
    ASSERT_TRUE(logs.SetDefaultDevice("Console"));
    KorvaneUI::SetUpLogDevices();
    // Had the set-up replaced this device with one of its own class, the cast would give null and
    // the assertion would fail.
    auto* own = dynamic_cast<CountingDevice*>(logs.FindLogDevice("NetToClientLog"));
    ASSERT_NE(own, nullptr);
    auto* console = static_cast<CountingDevice*>(logs.FindLogDevice("Console"));
    const int before = console->lines;
    // The name "Test" is given no device here, so the line falls to the default. The console's
    // count rises by one only if the set-up left "Console" as that default.
    klog::Log(LogLevel::Error, "Test", "Test", "still seen");
    EXPECT_EQ(console->lines, before + 1);
    (void)LogDeviceManager::Destroy();
}

TEST_F(UIModuleFixture, ANonPopupPageHidesEveryOtherRecordedPageEvenItself) {
    ui->ShowPage("login");
    EXPECT_TRUE(Visible("login"));
    EXPECT_FALSE(Visible("splashscreen"));
    // A popup keeps the pages below and joins the list.
    ASSERT_TRUE(Page("help") == nullptr);
    // Loads the page without showing it, which leaves room to set "Popup" before ShowPage decides
    // whether to hide the other pages.
    ASSERT_NE(ui->FindOrLoadPage("help"), nullptr);
    ASSERT_TRUE(Page("help")->SetProperty("Popup", u"true"));
    ui->ShowPage("help");
    EXPECT_TRUE(Visible("login"));
    EXPECT_TRUE(Visible("help"));
    // The same page again: every recorded page but it is hidden.
    ui->ShowPage("login");
    EXPECT_TRUE(Visible("login"));
    EXPECT_FALSE(Visible("help"));
    // Login was shown twice and help once, yet one entry is left: the last show dropped help and
    // did not record login a second time.
    ASSERT_EQ(ui->GetShownPages().size(), 1u);
}

TEST_F(UIModuleFixture, TheFirstLoginShowLoadsItsFileAndAttachesOnce) {
    EXPECT_EQ(Page("login"), nullptr);
    ui->ShowPage("login");
    UIPage* first = Page("login");
    ASSERT_NE(first, nullptr);
    // Page names match whatever their case, so this spelling has to find the page already loaded.
    // A second read or attach would show in the pointer or the count below.
    ui->ShowPage("LOGIN");
    EXPECT_EQ(Page("login"), first);
    EXPECT_EQ(Count("login attach"), 1u);
    EXPECT_TRUE(ui->IsModuleAttached("Login"));
    // One page of that name under the root: the file was read once.
    UIObjectList children;
    // The children are counted by name because a lookup returns a single page and would not reveal
    // a duplicate beside it.
    ui->GetRootPage()->GetChildren(children);
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                            [](UIBaseObject* child) { return child->NameEquals("login"); }),
              1);
}

TEST_F(UIModuleFixture, PopWithAnEmptyStackChangesNothing) {
    // Construction leaves the HUD's state saved, so the stack has to be drained before the pop
    // under test meets an empty one.
    while (!ui->GetPageStates().empty()) {
        ui->PopPageState();
    }
    // A copy, so that the pop is judged against the earlier list and not against the live one.
    const std::vector<UIPage*> shown = ui->GetShownPages();
    ui->PopPageState();
    EXPECT_EQ(ui->GetShownPages(), shown);
}

TEST_F(UIModuleFixture, AnUnloadedModulesPageLeavesEverySavedListAndIsReleased) {
    ui->ShowPage("login");
    // Pushing twice leaves several saved lists, and the page must vanish from each of them, not
    // just from the top one.
    ui->PushPageState();
    ui->PushPageState();
    // Taken while the lookup still finds the page. The reference keeps the object alive through
    // the unload, so its count can be read and its address can still be compared with the saved
    // entries.
    UIRef<UIPage> watch(Page("login"));
    // Unloading takes two calls: the module is queued, then the queue is processed. The effects
    // are checked only after the second.
    ui->QueueUnload(login);
    ui->ProcessUnloadQueue();
    EXPECT_TRUE(Logged("login detach"));
    EXPECT_FALSE(ui->IsModuleAttached("login"));
    EXPECT_EQ(Page("login"), nullptr);
    // Only the test holds it now: the tree, its focus and the lists let go.
    EXPECT_EQ(watch->GetRefCount(), 1);
    for (const auto& saved : ui->GetPageStates()) {
        EXPECT_EQ(std::find(saved.begin(), saved.end(), watch.Get()), saved.end());
    }
    EXPECT_TRUE(ui->GetShownPages().empty());
    // A later show loads and attaches it again.
    ui->ShowPage("login");
    // The total covers both loads: one attach from the first show and one from the show after the
    // unload.
    EXPECT_EQ(Count("login attach"), 2u);
}

TEST_F(UIModuleFixture, PageTextsAreLocalisedOnceAtTheFirstShow) {
    ui->ShowPage("login");
    auto* status = ui->FindUIObject("login.Login_Progress.Status_Message", UITypeId::Text);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(PropertyOf(status, "Text"), "Connecting...");
    EXPECT_EQ(PropertyOf(Page("login"), "_i"), "!");
    // A text the screen sets later stays as it is.
    ASSERT_TRUE(status->SetProperty("Text", u"@Connecting"));
    ui->ShowPage("login");
    // Had the second show localised the page again, the key would have been replaced by its text
    // from the table; the raw key still standing shows that it did not.
    EXPECT_EQ(PropertyOf(status, "Text"), "@Connecting");
}

TEST_F(UIModuleFixture, TheStringFactoryCutsLongKeysAndTrailingBlanks) {
    std::string key(200, 'k');
    // The stored key is the '@' and the first 127 of the 200 characters, 128 in all. The factory
    // is handed the 200 without the sign, so the entry is found only if the sign is added and the
    // rest cut at that length.
    const std::string cut = "@" + key.substr(0, 127);
    StringTable& table = StringTable::GetInstance();
    const std::string line = cut + "=found\n@Short=short\n";
    table.ParseBytes(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(line.data()), line.size()),
        false);
    KNUIStringFactory factory;
    std::u16string out;
    EXPECT_TRUE(factory.CreateLocalizedString(key, out));
    EXPECT_EQ(Narrow(out), "found");
    // The two blanks at the end have to go before the lookup, as the table holds "@Short" without
    // them.
    EXPECT_TRUE(factory.CreateLocalizedString("Short  ", out));
    EXPECT_EQ(Narrow(out), "short");
}

TEST_F(UIModuleFixture, WorldLossToLoginStartsOverAtTheLoginPage) {
    ClientSettings::Get().world = "korvane-alpha";
    ClientSettings::Get().character = "Ann";
    // Adds a second saved state to the one from construction, so the single HUD state found
    // afterwards proves that the stack was started over and not merely left alone.
    ui->PushPageState();
    ui->OnWorldDisconnected(true, nullptr);
    EXPECT_TRUE(ClientSettings::Get().world.empty());
    EXPECT_TRUE(ClientSettings::Get().character.empty());
    ASSERT_EQ(ui->GetPageStates().size(), 1u);
    ASSERT_EQ(ui->GetPageStates()[0].size(), 1u);
    EXPECT_TRUE(ui->GetPageStates()[0][0]->NameEquals("hud"));
    EXPECT_TRUE(Visible("login"));
    // The last two calls, in order: the login page has to be attached before its module is told to
    // connect. Construction alone logs two attaches, so stepping back two entries stays inside the
    // log.
    const std::vector<std::string> tail(log.end() - 2, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"login attach", "login connect"}));
    EXPECT_TRUE(Logged("hud close all"));
    EXPECT_TRUE(Logged("hud clear mail"));
}

TEST_F(UIModuleFixture, WorldLossInGameShowsTheLostDialogWhoseOkReturnsToLogin) {
    ui->OnWorldDisconnected(false, nullptr);
    UIBaseObject* dialog = ui->FindUIObject("Dialogs.FrontendOKDialog", UITypeId::Widget);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(PropertyOf(dialog, "Visible"), "true");
    EXPECT_EQ(PropertyOf(dialog->GetObjectFromPath("Text"), "Text"),
              "The connection to the world server was lost.");
    // The button only carries the command. Nothing presses it here, which is why no login connect
    // may be logged yet.
    EXPECT_EQ(PropertyOf(dialog->GetObjectFromPath("OK"), "OnPress"), "ui_wasworlddisconnect");
    EXPECT_FALSE(Logged("login connect"));
}

TEST_F(UIModuleFixture, LoadingEndPopsShowsTheHudAndPrintsTheQueuedKeyMapTexts) {
    ui->QueueHudText("@KeymapModified^a~");
    ui->QueueHudText("@KeymapModified^b~");
    ui->ShowLoading();
    EXPECT_TRUE(Logged("loading prepare"));
    EXPECT_TRUE(Visible("Loading"));
    // The HUD's state from construction plus the one ShowLoading pushes. The end of loading pops
    // one, so the count returns to 1.
    EXPECT_EQ(ui->GetPageStates().size(), 2u);
    // Frames in between print nothing.
    EXPECT_FALSE(Logged("hud chat @KeymapModified^a~"));
    ui->OnLoadingFinished();
    EXPECT_EQ(ui->GetPageStates().size(), 1u);
    EXPECT_TRUE(Visible("HUD"));
    EXPECT_FALSE(Visible("Loading"));
    // Counted, not just looked for, because each text may be printed once only. The second
    // OnLoadingFinished below must find the queue empty and leave the count at 1.
    EXPECT_EQ(Count("hud chat @KeymapModified^a~"), 1u);
    EXPECT_EQ(Count("hud chat @KeymapModified^b~"), 1u);
    EXPECT_TRUE(Logged("loading finish"));
    EXPECT_TRUE(Logged("chat refresh"));
    ui->OnLoadingFinished();
    EXPECT_EQ(Count("hud chat @KeymapModified^a~"), 1u);
}

TEST_F(UIModuleFixture, LoadingEndWaitsForTheWorldUnlessOffline) {
    sessions->worldConnected = false;
    ui->ShowLoading();
    // With the world not connected this call must not finish the loading, nor spoil it: the same
    // call succeeds once the session is offline.
    ui->OnLoadingFinished();
    EXPECT_FALSE(Logged("loading finish"));
    sessions->offline = true;
    ui->OnLoadingFinished();
    EXPECT_TRUE(Logged("loading finish"));
}

TEST_F(UIModuleFixture, TheCharacterListEndSelectsTheCommandLineCharacter) {
    ClientSettings::Get().character = "Ann";
    // An entry with a non-zero first value adds a character and shows the page. The log writes
    // numbers in decimal, so 0x1234 appears as 4660.
    ui->OnCharacterListEntry(7, 0x1234, 4, 60);
    EXPECT_TRUE(Visible("WorldCharacterManagement"));
    EXPECT_TRUE(Logged("characters add 7 4660 4 60"));
    characters->selects = true;
    // An entry of zeros ends the list. Only then are the characters sorted and the one named in
    // the settings selected, so the name and the scripted answer must be set before this call.
    ui->OnCharacterListEntry(0, 0, 0, 0);
    EXPECT_TRUE(ui->IsCharacterListPending());
    EXPECT_TRUE(Logged("characters sort"));
    EXPECT_TRUE(Logged("login entering"));
    EXPECT_TRUE(Logged("characters select Ann"));
}

TEST_F(UIModuleFixture, LoginSuccessShowsTheServersOrRequestsTheNamedWorld) {
    ui->OnLoginSucceeded();
    EXPECT_TRUE(Logged("login transferring"));
    EXPECT_TRUE(Logged("servers take login"));
    EXPECT_TRUE(Visible("SelectServer"));
    // The first success came with no world named and showed the server list; with a name set, the
    // same call asks for that world directly.
    ClientSettings::Get().world = "korvane-beta";
    ui->OnLoginSucceeded();
    EXPECT_TRUE(Logged("servers request korvane-beta"));
}

TEST_F(UIModuleFixture, AWorldSessionStartsTheCharacterScreensOver) {
    // The end marker alone is enough to set the pending flag. This and the map mode below give the
    // new world session something to clear.
    ui->OnCharacterListEntry(0, 0, 0, 0);
    ASSERT_TRUE(ui->IsCharacterListPending());
    ui->SetOverheadMapMode(true);
    ui->OnWorldConnected();
    EXPECT_FALSE(ui->IsCharacterListPending());
    EXPECT_FALSE(ui->IsOverheadMapMode());
    const std::vector<std::string> expected = {"login close", "characters refresh",
                                               "world records reset"};
    // Searches for the three calls as one unbroken run, so their order counts and no other call
    // may come between them.
    auto at = std::search(log.begin(), log.end(), expected.begin(), expected.end());
    EXPECT_NE(at, log.end());
    ui->OnActionResult(true, 2);
    EXPECT_TRUE(Logged("characters changed"));
}

TEST_F(UIModuleFixture, ALoginSessionLostWithoutItsScreenAsksToQuitInADialog) {
    ui->OnLoginDisconnected(false);
    EXPECT_TRUE(Logged("login error @LoginDisconnected"));
}

TEST_F(UIModuleFixture, OpenDocumentHandsTheAddressOverAsOneArgument) {
    const std::string script = content / "opener.sh";
    const std::string out = content / "opened.txt";
    {
        // The enclosing braces close the stream before the script runs, so its text is written out
        // and the file is no longer open for writing.
        std::ofstream file(script);
        // The shell's printf repeats its format for each argument, so the script writes the number
        // of arguments and then the first one, each on its own line. A count of 1 proves that the
        // blank in the address did not split it.
        file << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out << "'\n";
    }
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    KorvaneUI::SetDocumentOpener(script);
    EXPECT_TRUE(ui->OpenDocument("https://host/a b"));
    // The file is read at once, so the check relies on the opener having finished by the time
    // OpenDocument returns.
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1\nhttps://host/a b\n");
    // An opener could take an address that begins with dashes for an option, so it is refused, as
    // null is.
    EXPECT_FALSE(ui->OpenDocument("--help"));
    EXPECT_FALSE(ui->OpenDocument(nullptr));
    // The opener is static and outlives the fixture, so it is put back for later tests. Only
    // EXPECTs follow the earlier change, so a failed check still reaches this line.
    KorvaneUI::SetDocumentOpener("xdg-open");
}

TEST_F(UIModuleFixture, TheDisplayModesSwitchOnceAndRefresh) {
    // The module starts in the game's mode, so this call changes nothing and logs no "code 7".
    // Each real switch below adds one: the first to the front end, the second back to the game.
    ui->ApplyGameDisplayMode();
    EXPECT_FALSE(Logged("code 7"));
    ui->ApplyFrontEndDisplayMode();
    // The test does not set the flag, so the expected number is worked out from the current
    // settings: with bit 0x4000 set the logged line ends in 2, otherwise in 1.
    const int presentation = (ClientSettings::Get().systemFlags & 0x4000) != 0 ? 2 : 1;
    EXPECT_TRUE(Logged("display 1024x768 " + std::to_string(presentation)));
    EXPECT_EQ(Count("code 7"), 1u);
    EXPECT_FALSE(ui->IsGameDisplayMode());
    ui->ApplyGameDisplayMode();
    EXPECT_TRUE(ui->IsGameDisplayMode());
    EXPECT_EQ(Count("code 7"), 2u);
}

// The front end's pages, the dialogs and the link-dead page are laid out for
// 1024 x 768: on the screen the device was made for they sit centred, those
// loaded on demand as well as those of the root file, and move with a new
// screen size; the HUD's page stays at the corner (the HUD sizes it).
TEST_F(UIModuleFixture, ReferencePagesSitCentredOnTheScreen) {
    struct Case {
        float width, height;
        UIPoint origin;
    };
    // The origin is half the space left over: (1280 - 1024) / 2 = 128 and (1920 - 1024) / 2 = 448
    // across, (1080 - 768) / 2 = 156 down. At 800 x 600 the halves would be negative, -112 and
    // -84, and the origin stays at zero.
    const Case cases[] = {
        {1280, 1024, UIPoint(128, 128)},
        {1920, 1080, UIPoint(448, 156)},
        {1024, 768, UIPoint(0, 0)},
        {800, 600, UIPoint(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // One module goes through all the sizes, so from the second case on the pages are already
        // loaded and have to move, back to the corner as well.
        ASSERT_TRUE(ui->OnDeviceRestored(c.width, c.height));
        ui->ShowPage("login");
        for (const char* name : {"login", "Dialogs", "LinkDead"}) {
            SCOPED_TRACE(name);
            ASSERT_NE(Page(name), nullptr);
            EXPECT_EQ(Page(name)->GetLocation(), c.origin);
        }
        EXPECT_EQ(Page("hud")->GetLocation(), UIPoint(0, 0));
    }
    // A page first loaded on a large screen is centred at its load.
    ASSERT_TRUE(ui->OnDeviceRestored(1280, 1024));
    ui->ShowPage("selectserver");
    ASSERT_NE(Page("SelectServer"), nullptr);
    EXPECT_EQ(Page("SelectServer")->GetLocation(), UIPoint(128, 128));
}

// The sample root's backdrop is sized with the screen, never centred like
// the pages laid out for 1024 x 768, and takes no input.
TEST_F(UIModuleFixture, TheSampleBackdropCoversTheWholeScreen) {
    struct Case {
        float width, height;
    };
    for (const Case c : {Case{1280, 1024}, Case{1920, 1080}, Case{1024, 768}}) {
        SCOPED_TRACE(c.width);
        ASSERT_TRUE(ui->OnDeviceRestored(c.width, c.height));
        ui->ShowPage("login");
        // Packed before the backdrop's place and size are read, so that both belong to the screen
        // size just set.
        Page("Root")->Pack();
        UIPage* backdrop = Page("Backdrop");
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(backdrop->GetLocation(), UIPoint(0, 0));
        EXPECT_EQ(backdrop->GetSize(),
                  UIPoint(static_cast<int32_t>(c.width), static_cast<int32_t>(c.height)));
        EXPECT_FALSE(backdrop->HasFlag(UIWidget::kGetsInput));
    }
}

// Without "strings" the module's table is filled from "english.str".
TEST(UIModuleStrings, WithoutStringsTheTableComesFromEnglish) {
    AssetTestFolder folder;
    folder.Write("english.str", "@OK=Fine\n");
    folder.Write("ui_root.ui", "<Page Name=Root Size=1024,768/>\n");
    DataBaseManager::CreateInstance(folder.Path()).allowLooseReads = true;
    {
        // The inner block destroys the module before the singletons it works with are taken down
        // below. The folder must be filled and loose reads allowed before Construct reads the
        // files.
        KorvaneUI ui(1, nullptr);
        EXPECT_TRUE(ui.Construct(false));
        EXPECT_EQ(Narrow(StringTable::GetInstance().Lookup("@OK")), "Fine");
    }
    UIManager::DestroyInstance();
    KeyMapManager::DestroyInstance();
    StringTable::DestroyInstance();
    DataBaseManager::DestroyInstance();
    (void)LogDeviceManager::Destroy();
}

// A root file that gives no page is the fatal case; told to report it, the
// module returns false.
TEST(UIModuleStrings, AMissingRootFailsTheInterface) {
    // Nothing is written to the folder, so there is no root file to load.
    AssetTestFolder folder;
    DataBaseManager::CreateInstance(folder.Path()).allowLooseReads = true;
    {
        KorvaneUI ui(1, nullptr);
        EXPECT_FALSE(ui.Construct(false));
    }
    UIManager::DestroyInstance();
    KeyMapManager::DestroyInstance();
    StringTable::DestroyInstance();
    DataBaseManager::DestroyInstance();
    (void)LogDeviceManager::Destroy();
}

}  // namespace uimoduletest_detail

namespace uimoduletest_detail {

TEST(UIModuleFatalDeathTest, AFailedInterfaceEndsWithStatusOne) {
    // In this style the child process runs the test afresh instead of going on from a copy of the
    // parent's memory, so state and threads left by earlier tests do not reach it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child alone, so the parent has no singletons to destroy. Construct is
    // called without the false used above, and so ends the process instead of returning; the
    // message is matched against the child's standard error.
    EXPECT_EXIT(
        {
            AssetTestFolder folder;
            DataBaseManager::CreateInstance(folder.Path()).allowLooseReads = true;
            KorvaneUI ui(1, nullptr);
            (void)ui.Construct();
        },
        ::testing::ExitedWithCode(1), "Could not initialize user interface");
}

}  // namespace uimoduletest_detail
