/*
 * Drives the options window through its real widgets and checks what comes out. Markup strings are
 * written to a temporary folder, loaded into a widget tree and bound to a VideoUI. Tests then open
 * the window, toggle boxes, move sliders or call its handlers, and look at the settings, the saved
 * files and the calls the recording hosts noted. State set before binding or opening is what the
 * pages first show, so the order of setup, Attach, Open and input matters. Settings outlive a
 * window, which lets a test bind a second one to them.
 */
#include "knclient/options/VideoUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/TimedEvent.h"
#include "game_engine/Engine3dGlobals.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/options/KeyMapUITestSupport.h"
#include "knclient/options/VideoJoystickUI.h"
#include "knclient/options/VideoUIHost.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/KorvaneUIHud.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UITextbox.h"

namespace {

// The UI module as the options window sees it beyond the key editor.
class RecordingVideoUIHost : public VideoUIHost {
public:
    // Holds one line per recorded call, in call order, with the arguments after the name. Tests
    // compare whole lines or the whole vector, so the exact format matters. The query methods
    // record nothing, which keeps them from disturbing those comparisons.
    std::vector<std::string> calls;

    void ShowHelpTopic(const std::string& topic, bool frontEnd) override {
        calls.push_back("ShowHelpTopic " + topic + (frontEnd ? " 1" : " 0"));
    }
    void HideDialogOf(UIBaseObject*) override { calls.emplace_back("HideDialogOf"); }
    void ShowDialog(const std::string& name) override { calls.push_back("ShowDialog " + name); }
    void HideDialog() override { calls.emplace_back("HideDialog"); }
    TimedEventManager* GetTimedEvents() override { return events; }
    std::vector<std::pair<int32_t, int32_t>> GetDisplayModes() override { return modes; }
    engine3d::Engine3dGlobals* GetEngineOptions() override { return engine; }
    std::vector<std::string> GetProviderNames() override { return {"First", "Second"}; }
    bool ProviderSupportsEnvironment() override { return environment; }
    void PlayInterfaceSound(const std::string& name) override {
        calls.push_back("PlayInterfaceSound " + name);
    }
    int32_t PlayTestSample(const std::string& name, float radius, float volume,
                           uint32_t flags) override {
        // One decimal and upper-case hex give a stable text to compare: radius 30, volume 1 and
        // flags 0x2C end the line as "30.0 1.0 0x2C".
        char line[128];
        std::snprintf(line, sizeof(line), "PlayTestSample %s %.1f %.1f 0x%X", name.c_str(),
                      static_cast<double>(radius), static_cast<double>(volume), flags);
        calls.emplace_back(line);
        // Handles count up from 1, so the newest sample's handle equals played, which
        // IsSamplePlaying relies on.
        return ++played;
    }
    // Just the newest handle can be reported as playing, and then for as long as a test leaves the
    // playing flag set.
    bool IsSamplePlaying(int32_t handle) override { return handle == played && playing; }
    void ShowOKMessage(const std::string& key) override { calls.push_back("ShowOKMessage " + key); }

    bool environment = true;
    bool playing = false;
    int32_t played = 0;

    // Both pointers are borrowed and stay null unless a fixture points them at its own objects;
    // VideoUIVideoTest does so in its constructor.
    TimedEventManager* events = nullptr;
    engine3d::Engine3dGlobals* engine = nullptr;
    std::vector<std::pair<int32_t, int32_t>> modes;
};

// The same list builds the advanced sub-page's markup and drives the checks, so a name added here
// is both created and tested. The last entry, TextureMap, is matched with kBitLastFullRes in a
// test, so the order counts too.
constexpr const char* kTextureClassBoxes[] = {
    "TextureWeapon",   "TextureVehicle",          "TextureObject", "TextureSoldier",
    "TextureBuilding", "TextureBuildingLightmap", "TextureFlora",  "TextureRock",
    "TextureEffect",   "TextureSample",           "TextureLoose",  "TextureBridge",
    "TextureMap"};

// Used to create the music page's boxes and again to check that each one is dimmed when music is
// switched off.
constexpr const char* kTrackBoxes[] = {
    "MusicTrackSanctuary",       "MusicTrackShuttle",       "MusicTrackSOI",
    "MusicTrackSOIWarning",      "MusicTrackSOICombat",     "MusicTrackTemperate",
    "MusicTrackDesert",          "MusicTrackArctic",        "MusicTrackVolcanic",
    "MusicTrackTemperateCombat", "MusicTrackDesertCombat",  "MusicTrackArcticCombat",
    "MusicTrackVolcanicCombat",  "MusicTrackVictory",       "MusicTrackLoss",
    "MusicTrackPromotion",       "MusicTrackCavernGeneral", "MusicTrackCavernCombat",
    "MusicTrackCavernModule"};

// The video page: sub-tabs, the general and advanced sub-pages with every
// control the tests use.
std::string VideoPageMarkup() {
    std::string m = "<Page Name=VideoOptionsPage>";
    // The sizes feed the sub-tab test: the tabs end at x 60 and x 120, and the border starts at
    // 120 with width 400, so its right end is 520.
    m += "<Checkbox Name=GeneralTab Location=0,0 Size=60,20/>"
         "<Checkbox Name=AdvancedTab Location=60,0 Size=60,20/>"
         "<Image Name=TabBorderTop2 Location=120,18 Size=400,2/><Text Name=WarningText/>";
    // Nine empty rows are shared by several dropdowns. Tests select by row number, and the highest
    // they use is row 8 of AdaptiveLOD, so fewer rows would break that choice.
    m += "<DataSource Name=Rows><Data/><Data/><Data/><Data/><Data/><Data/><Data/><Data/><Data/>"
         "</DataSource>";
    // These rows carry values because the window has to find the row that matches the stored
    // amount; the page test expects row 1, the one with 64.
    m += "<DataSource Name=Memory><Data value=32/><Data value=64/><Data value=128/></DataSource>";
    m += "<Page Name=GeneralVideo><Text Name=VideoGammaNotice/>";
    // The limit of 1000 matches the conversion helpers of the video page, whose slider side runs
    // from 0 to 1000.
    m += "<Sliderbar Name=VideoGammaBrightness UpperLimit=1000/>"
         "<Sliderbar Name=VideoGammaContrast UpperLimit=1000/>"
         "<Sliderbar Name=VideoYon UpperLimit=1000/>";
    for (const char* box : {"VideoQuality", "AdaptiveLOD", "VideoColor", "VideoParticle",
                            "VideoTextureQuality", "VideoFlora"}) {
        m += std::string("<Dropdownbox Name=") + box + " DataSource=Rows/>";
    }
    // No data source is named here: the window has to attach VideoResolutionDataSource and fill it
    // from the host's modes.
    m += "<Dropdownbox Name=VideoResolution/>";
    for (const char* box :
         {"VideoShadowCheck", "VideoLODCheck", "VideoDetailWebCheck", "VideoDecalCheck",
          "VideoWeatherCheck", "VideoSkyCheck", "VideoWarpgateCheck", "FullScreen"}) {
        m += std::string("<Checkbox Name=") + box + "/>";
    }
    for (const char* label : {"VideoYonText", "VideoColorText", "VideoParticleText",
                              "VideoTextureQualityText", "VideoFloraText"}) {
        m += std::string("<Text Name=") + label + "/>";
    }
    m += "</Page><Page Name=AdvancedVideo>";
    for (const char* box : kTextureClassBoxes) {
        m += std::string("<Checkbox Name=") + box + "/>";
    }
    m += "<Checkbox Name=TextureAll/><Checkbox Name=VideoShorelines/>"
         "<Dropdownbox Name=VideoCullAnims DataSource=Rows/>"
         "<Dropdownbox Name=VideoReservedTextureMemory DataSource=Memory/>";
    m += "</Page></Page>";
    return m;
}

// The sound page: sub-tabs, the pairs the tests use, environmental audio,
// the music page with its tracks and the provider list.
std::string SoundPageMarkup() {
    std::string m =
        "<Page Name=SoundOptionsPage><Checkbox Name=SoundTab/><Checkbox Name=MusicTab/>"
        "<Checkbox Name=VoiceTab/><Page Name=SoundPage>";
    // Each volume slider comes with a text box showing the same number, so that moving one can be
    // checked on the other.
    m += "<Sliderbar Name=SoundVolume2d UpperLimit=100/><Textbox Name=Volume2dInput/>"
         "<Sliderbar Name=SoundVolume3d UpperLimit=100/><Textbox Name=Volume3dInput/>"
         "<Checkbox Name=SoundEnvironmental/><Sliderbar Name=SoundEnvironmentalLevel "
         "UpperLimit=100/><Textbox Name=EnvironmentalLevelInput/><Dropdownbox Name=SoundMode/>";
    m += "</Page><Page Name=MusicPage><Checkbox Name=MusicPlayMusic/><Checkbox "
         "Name=MusicTracksToggle/><Sliderbar Name=MusicVolume UpperLimit=100/>"
         "<Textbox Name=MusicVolumeInput/>";
    for (const char* track : kTrackBoxes) {
        m += std::string("<Checkbox Name=") + track + "/>";
    }
    // The voice slider reaches 300, so 100 lies inside its range and not at its end. This is what
    // gives the snapping of values near 100 something to do.
    m += "</Page><Page Name=VoicePage><Sliderbar Name=VoiceInVolume UpperLimit=300/>"
         "<Textbox Name=VoiceInInput/></Page></Page>";
    return m;
}

// The window's page: the six tabs and pages, the frame's buttons and
// backgrounds, the configuration controls, and a slider on the sound page.
std::string WindowMarkup() {
    // The window's page starts hidden, so that a test can see Open make it visible. The resolution
    // data source sits beside it under Root, outside the page the window is bound to.
    std::string m =
        "<Page Name=Root><Page Name=Datasources>"
        "<DataSource Name=VideoResolutionDataSource/></Page>"
        "<Page Name=VideoOptions Size=800,600 Visible=false>";
    for (const char* tab : {"KeymapCheckbox", "VideoCheckbox", "SoundCheckbox", "OptionsCheckbox",
                            "ColorCheckbox", "JoystickConfigCheckbox"}) {
        m += std::string("<Checkbox Name=") + tab + "/>";
    }
    m += "<Button Name=HelpButton/><Button Name=CancelButton/>";
    m += "<Image Name=Background/><Image Name=FrontendBackground/><Text Name=WarningText/>";
    m += "<Page Name=KeymapOptionsPage/>" + VideoPageMarkup();
    m += SoundPageMarkup();
    // Three rows cover the values 0 to 2 that the watermark and trade tests select or store. The
    // Colors source is left empty because the window adds its own rows.
    m += "<Page Name=GeneralOptionsPage><DataSource Name=Three><Data/><Data/><Data/></DataSource>"
         "<Checkbox Name=ExclamationHelp/><Checkbox Name=AlwaysRunCheck/>"
         "<Dropdownbox Name=CullWatermark DataSource=Three/>"
         "<Dropdownbox Name=IgnoreTrades DataSource=Three/><Text Name=IgnoreTradesText/></Page>"
         "<Page Name=ColorOptionsPage><Page Name=PalettePage>"
         "<Checkbox Name=Color0Toggle Color=#102030/><Checkbox Name=Color1Toggle/>"
         "<Sliderbar Name=RedSlider UpperLimit=255/><Sliderbar Name=GreenSlider UpperLimit=255/>"
         "<Sliderbar Name=BlueSlider UpperLimit=255/><Textbox Name=RedInput/>"
         "<Textbox Name=GreenInput/><Textbox Name=BlueInput/><Page Name=ColorOutput/></Page>"
         "<DataSource Name=Colors/><Listbox Name=ColorList DataSource=Colors/>"
         "<Button Name=AcceptColor/><Button Name=CancelColor/></Page>";
    m += "<Page Name=JoystickConfigPage><Button Name=JoystickActionButton1/>"
         "<Button Name=JoystickActionButton2/></Page>";
    m += "<Page Name=LoadSave><Textbox Name=ConfigurationName Size=100,20/>"
         "<Button Name=SaveButton/><Button Name=LoadButton/><Button Name=DeleteButton/>"
         "<Button Name=DefaultButton/></Page>";
    m += "</Page>";
    // The load dialog is a sibling of the window's page under Root, so tests reach it with a path
    // that starts at the root, such as "/Dialogs.OptionsLoad.List".
    m += "<Page Name=Dialogs><Page Name=OptionsLoad><DataSource Name=Saved/>"
         "<Listbox Name=List DataSource=Saved/><Button Name=OK/><Button Name=Delete/>"
         "<Button Name=Cancel/><Image Name=Background/><Image Name=FrontendBackground/>"
         "</Page></Page></Page>";
    return m;
}

// Holds the devices, settings, recording hosts, widget tree and window for one test. The
// constructor stops short of building the window, so a test can still change settings, modes or
// devices before it calls Attach.
class VideoUITest : public ::testing::Test {
protected:
    VideoUITest() {
        // The name box shows these for the built-in and the unsaved user.
        keys.strings["@OptionsFilenameUser"] = u"user";
        keys.strings["@OptionsFilenameDefault"] = u"custom";
        // The scripted devices must be in place before Make below, because making the options also
        // creates the joystick object, which looks for devices at that moment.
        InputDeviceSet::Get().SetDevices(&devices);
        // Drops a joystick object left from an earlier test; otherwise the devices set above would
        // go unnoticed.
        DirectInputJoystick::DestroyInstance();
        // The key host and the tests work on one Settings object. The configuration is then named
        // "user", which decides that saves go to user_options.lst.
        keys.settings = &options.Make();
        (void)options.settings->SetConfigurationName("user");
    }
    // Tears down from the top: first the window, which was built on the page and hosts, then the
    // widget references, then the UI manager and the joystick object. The device pointer is
    // cleared last, while the devices member it points to still exists.
    ~VideoUITest() override {
        window.reset();
        page.Reset();
        root.Reset();
        keys.dialog.Reset();
        UIManager::DestroyInstance();
        DirectInputJoystick::DestroyInstance();
        InputDeviceSet::Get().SetDevices(nullptr);
    }

    // Builds a fresh tree and window over the existing settings, and may be called again within a
    // test to start over. An ASSERT that fails here returns from this helper alone; the calling
    // test goes on running.
    void Attach() {
        // The tree goes through a real file because the loader reads from a folder; each call
        // overwrites the file of the call before.
        options.keys.folder.Write("content/options.ui", WindowMarkup());
        UILoader loader(options.keys.folder.Join("content"));
        root = loader.Load("options.ui", nullptr);
        ASSERT_TRUE(root);
        page.Reset(static_cast<UIPage*>(root->GetChild("VideoOptions")));
        ASSERT_TRUE(page);
        window = std::make_unique<VideoUI>(keys, host, KeyMapManager::GetInstance(),
                                           ColorManager::Instance());
        ASSERT_TRUE(window->AttachWidget(page.Get()));
    }
    // Looks a widget up by its dotted path from the window's page, or from the root when the path
    // starts with a slash. The result is null when nothing is found or the widget is not a T.
    template <class T>
    T* Widget(const std::string& path) {
        return dynamic_cast<T*>(page->GetObjectFromPath(path));
    }
    // Hands the button straight to the window's handler, so no mouse input or visible button is
    // needed.
    void Press(const std::string& path) { window->OnButtonPressed(Widget<UIWidget>(path)); }
    // Passing true makes the slider report the move, as a drag by the player would. The window
    // then writes the setting and counts it as an unsaved change.
    void MoveSlider(int32_t value) {
        Widget<UISliderbar>("SoundOptionsPage.SoundPage.SoundVolume2d")->SetValue(value, true);
    }
    Settings& TheSettings() { return *options.settings; }
    // Counts the recorded lines that begin with "ShowMessageDialog"; rfind with position 0 is a
    // prefix test. The count grows until keys.calls is cleared, so a test that wants one step's
    // dialogs must clear it first.
    int32_t DialogsShown() const {
        return static_cast<int32_t>(std::count_if(
            keys.calls.begin(), keys.calls.end(),
            [](const std::string& call) { return call.rfind("ShowMessageDialog", 0) == 0; }));
    }

    // Members are destroyed in reverse order, so the devices, declared first, outlive the options,
    // hosts, widgets and window that follow.
    platform::input::ScriptedInputDevices devices;
    OptionsFixture options;
    RecordingKeyMapUIHost keys;
    RecordingVideoUIHost host;
    UIRef<UIPage> root;
    UIRef<UIPage> page;
    std::unique_ptr<VideoUI> window;
};

// kNoPage means the page last shown, which is the key page for a new window. The flag given to
// Open picks one of two background images, and the other must be hidden.
TEST_F(VideoUITest, OpeningShowsTheModesBackgroundAndTakesOneSnapshot) {
    Attach();
    EXPECT_EQ(window->GetCurrentPage(), VideoUI::kKeymapPage);
    EXPECT_FALSE(page->IsVisible());
    window->Open(VideoUI::kNoPage, true);
    EXPECT_TRUE(page->IsVisible());
    EXPECT_EQ(window->GetCurrentPage(), VideoUI::kKeymapPage);
    EXPECT_TRUE(Widget<UIWidget>("FrontendBackground")->IsVisible());
    EXPECT_FALSE(Widget<UIWidget>("Background")->IsVisible());
    // The window takes the input capture while it is open; the test of closing with defaults
    // checks that it is given back.
    EXPECT_TRUE(keys.capture);
    // The module opens it only while it is hidden: a second opening keeps
    // the first snapshot.
    ASSERT_TRUE(TheSettings().SetInt("sound volume2d", 40));
    // The snapshot still holds 100, the value at the time of opening, although the setting is 40
    // by now.
    EXPECT_EQ(TheSettings().GetSnapshot().volume2d, 100);
    window->Hide();
    window->Open(VideoUI::kSoundPage, false);
    // Closing and opening again takes a new snapshot, which now has the 40 written in between.
    EXPECT_EQ(TheSettings().GetSnapshot().volume2d, 40);
    EXPECT_EQ(window->GetCurrentPage(), VideoUI::kSoundPage);
    EXPECT_TRUE(Widget<UIWidget>("Background")->IsVisible());
    EXPECT_FALSE(Widget<UIWidget>("FrontendBackground")->IsVisible());
}

TEST_F(VideoUITest, TabsShowOnePageAndHelpNamesItsTopic) {
    Attach();
    window->Open(VideoUI::kNoPage, true);
    // Each row ties a tab to the page it shows and to the topic the help button must ask for while
    // that page is up. The key page comes last, so that it too is reached by a change of page.
    const struct {
        const char* tab;
        const char* page;
        const char* topic;
    } rows[] = {
        {"VideoCheckbox", "VideoOptionsPage", "OptionsVideo"},
        {"SoundCheckbox", "SoundOptionsPage", "OptionsSound"},
        {"OptionsCheckbox", "GeneralOptionsPage", "OptionsOther"},
        {"ColorCheckbox", "ColorOptionsPage", "OptionsColor"},
        {"KeymapCheckbox", "KeymapOptionsPage", "OptionsKeymap"},
    };
    for (const auto& row : rows) {
        host.calls.clear();
        auto* tab = Widget<UICheckbox>(row.tab);
        // Toggle flips the state, so the box is cleared first to make sure that it ends up
        // checked, whatever it was before.
        tab->SetChecked(false);
        tab->Toggle(true);
        EXPECT_TRUE(Widget<UIWidget>(row.page)->IsVisible()) << row.tab;
        // Counting the visible pages over all six catches a page left open beneath the new one,
        // which a check of the new page alone would miss.
        int32_t visible = 0;
        for (const char* name : {"KeymapOptionsPage", "VideoOptionsPage", "SoundOptionsPage",
                                 "GeneralOptionsPage", "ColorOptionsPage", "JoystickConfigPage"}) {
            visible += Widget<UIWidget>(name)->IsVisible() ? 1 : 0;
        }
        EXPECT_EQ(visible, 1) << row.tab;
        EXPECT_TRUE(Widget<UICheckbox>(row.tab)->IsChecked());
        // Picks a tab other than the pressed one to check that it is off: the video tab for the
        // key row, the key tab for the rest.
        EXPECT_FALSE(Widget<UICheckbox>(row.tab == std::string("KeymapCheckbox") ? "VideoCheckbox"
                                                                                 : "KeymapCheckbox")
                         ->IsChecked());
        Press("HelpButton");
        ASSERT_EQ(host.calls.size(), 1u);
        // The trailing 1 is the front-end flag given to Open above, passed on with the topic.
        EXPECT_EQ(host.calls[0], std::string("ShowHelpTopic ") + row.topic + " 1");
    }
    // Without a controller the joystick tab is off.
    EXPECT_FALSE(Widget<UIWidget>("JoystickConfigCheckbox")->IsEnabled());
}

// Restoring defaults changes settings, here 30 back to 100, without counting as an edit. Cancel
// can therefore close at once, with no dialog, and release the capture.
TEST_F(VideoUITest, DefaultsAloneCloseWithoutAQuestion) {
    Attach();
    window->Open(VideoUI::kSoundPage, false);
    ASSERT_TRUE(TheSettings().SetInt("sound volume2d", 30));
    Press("LoadSave.DefaultButton");
    EXPECT_EQ(TheSettings().GetInt("sound volume2d"), 100);
    EXPECT_FALSE(window->HasUnsavedChanges());
    Press("CancelButton");
    EXPECT_EQ(DialogsShown(), 0);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_FALSE(keys.capture);
}

TEST_F(VideoUITest, ASliderMoveAsksOnCloseWithTheModesFlags) {
    for (const bool frontEnd : {true, false}) {
        // Each pass gets a new window on the same settings, so no open question or unsaved mark is
        // carried over.
        Attach();
        keys.calls.clear();
        window->Open(VideoUI::kSoundPage, frontEnd);
        // The first pass leaves its value in the shared settings, so the second moves to a
        // different one, 30 after 20, to be a real change.
        MoveSlider(frontEnd ? 20 : 30);
        EXPECT_TRUE(window->HasUnsavedChanges());
        Press("CancelButton");
        ASSERT_EQ(DialogsShown(), 1);
        // The flags differ by mode: 3 when opened from the front end and 2 otherwise.
        EXPECT_EQ(keys.calls.back(), frontEnd ? "ShowMessageDialog 3" : "ShowMessageDialog 2");
        EXPECT_TRUE(window->IsSaveQuestionOpen());
        // Still open while the question waits.
        EXPECT_TRUE(page->IsVisible());
    }
}

// Cancel here means closing without keeping anything. The whole snapshot comes back, including the
// watermark option, which is on another page than the slider that caused the question.
TEST_F(VideoUITest, CancellingTheQuestionRestoresTheSnapshotAndHides) {
    Attach();
    window->Open(VideoUI::kSoundPage, false);
    ASSERT_TRUE(TheSettings().SetInt("sound volume2d", 10));
    ASSERT_TRUE(TheSettings().SetInt("game cullwatermark", 2));
    // Writing to the settings directly does not tell the window anything. The slider move is what
    // marks it as changed and makes Cancel ask.
    MoveSlider(10);
    Press("CancelButton");
    ASSERT_TRUE(window->IsSaveQuestionOpen());
    host.calls.clear();
    // Presses the button in the message dialog itself, so the answer reaches the window through
    // the dialog's own handler.
    keys.DialogButton("Cancel")->Press();
    EXPECT_EQ(TheSettings().GetInt("sound volume2d"), 100);
    EXPECT_EQ(TheSettings().GetInt("game cullwatermark"), 1);
    EXPECT_FALSE(window->HasUnsavedChanges());
    EXPECT_FALSE(window->IsSaveQuestionOpen());
    EXPECT_FALSE(page->IsVisible());
    // The calls were cleared before the answer, so this shows that the answer caused one call to
    // the host, the one that takes the dialog down.
    EXPECT_EQ(host.calls, std::vector<std::string>{"HideDialogOf"});
    // Nothing was written.
    EXPECT_FALSE(std::filesystem::exists(options.keys.folder.Join("user_options.lst")));
}

// Answering Ok writes the file of the current configuration, closes the window and clears the
// unsaved mark. The key labels are refreshed as well, since a save may carry new bindings.
TEST_F(VideoUITest, OkOfTheQuestionSavesTheConfiguration) {
    Attach();
    window->Open(VideoUI::kSoundPage, false);
    ASSERT_TRUE(TheSettings().SetInt("sound volume2d", 55));
    MoveSlider(55);
    Press("CancelButton");
    keys.DialogButton("Ok")->Press();
    EXPECT_FALSE(page->IsVisible());
    EXPECT_FALSE(window->HasUnsavedChanges());
    // The file holds name and value in quotes, so the search covers both and would not match
    // another option that has the value 55.
    const std::string saved = options.Read("user_options.lst");
    EXPECT_NE(saved.find("\"sound volume2d\" \"55\""), std::string::npos) << saved;
    EXPECT_NE(std::find(keys.calls.begin(), keys.calls.end(), "RefreshKeyLabels"),
              keys.calls.end());
}

TEST_F(VideoUITest, AHideByTheUIWithChangesAsksToo) {
    Attach();
    window->Open(VideoUI::kSoundPage, false);
    MoveSlider(5);
    // Hides the page without the cancel button or the window's Hide. The window has to notice this
    // from the page itself and still ask about the moved slider.
    page->SetVisible(false);
    EXPECT_EQ(DialogsShown(), 1);
    EXPECT_TRUE(window->IsSaveQuestionOpen());
}

// A refused name must write no file, keep the window open and leave the configuration name as it
// was. The box then holds a usable name, and the message is formatted with that name.
TEST_F(VideoUITest, RefusedConfigurationNamesSaveNothing) {
    // The box column is the name left after the refusal. "my config" is cut at the space to "my";
    // " lead" has nothing before its space, so the box falls back to "default", as it does for the
    // remaining rows.
    const struct {
        const char* typed;
        const char* key;
        const char* box;
    } rows[] = {
        {"my config", "@NoSpacesInConfigurationName", "my"},
        {" lead", "@NoSpacesInConfigurationName", "default"},
        {"", "@ConfigurationNameAtleastOneChar", "default"},
        {"a/b", "@InvalidConfigurationName", "default"},
        {"..x", "@InvalidConfigurationName", "default"},
    };
    // This text has a place for an argument, so the comparison below also shows that the corrected
    // name was put into the message.
    keys.strings["@NoSpacesInConfigurationName"] = u"No spaces: %s";
    for (const auto& row : rows) {
        Attach();
        window->Open(VideoUI::kSoundPage, false);
        // Gives every pass an unsaved change, so that a refusal has something it could wrongly
        // have saved.
        MoveSlider(20);
        auto* name = Widget<UITextbox>("LoadSave.ConfigurationName");
        name->SetLocalText(ToWideString(row.typed));
        // Cleared so that DialogsShown counts this row's message alone.
        keys.calls.clear();
        Press("LoadSave.SaveButton");
        EXPECT_EQ(name->GetLocalText(), ToWideString(row.box)) << row.typed;
        ASSERT_EQ(DialogsShown(), 1) << row.typed;
        ASSERT_NE(keys.dialog, nullptr);
        std::u16string shown;
        static_cast<UIText*>(keys.dialog->GetChild("Text"))->GetLocalText(shown);
        // The expected text goes through the same lookup and formatting as the real one, so the
        // check holds for keys without a string set here too.
        EXPECT_EQ(shown, keys.FormatText(keys.LookUp(row.key), {ToWideString(row.box)}))
            << row.typed;
        EXPECT_TRUE(page->IsVisible());
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(options.keys.folder.Path())) {
        // The comparison yields 0 or 1, so this adds one for each file name that contains the
        // configuration suffix.
        files += entry.path().filename().string().find("_options.lst") != std::string::npos;
    }
    EXPECT_EQ(files, 0u);
    EXPECT_EQ(TheSettings().GetConfigurationName(), "user");
}

// The joystick part keeps its own changed state, which has to count for the whole window. A save
// of the window layout must not clear it, and cancelling the question must.
TEST_F(VideoUITest, AJoystickEditSurvivesADragAndAsksOnClose) {
    HUDLayoutFile layout{options.keys.folder.Join("user_ui.lst")};
    // Makes the layout file available as the service for the rest of this test, so that
    // SetPersistent has somewhere to save.
    ScopedService<HUDLayoutFile> scoped{&layout};
    // One axis and four buttons are enough for the tab to be enabled and for an action button to
    // be pressed.
    platform::input::JoystickCaps caps;
    caps.productName = "Stick";
    caps.axisPresent[0] = true;
    caps.buttonCount = 4;
    devices.AddJoystick(caps);
    // The options object made the device before the stick was plugged in.
    DirectInputJoystick::DestroyInstance();
    // Asking for the instance again creates it anew, this time with the stick connected. It must
    // happen before Attach, because the tab's state depends on it.
    keys.joystick = DirectInputJoystick::GetInstance();
    Attach();
    EXPECT_TRUE(Widget<UIWidget>("JoystickConfigCheckbox")->IsEnabled());
    window->Open(VideoUI::kJoystickPage, false);
    VideoJoystickUI* joystick = window->GetJoystickUI();
    ASSERT_NE(joystick, nullptr);
    joystick->OnButtonPressed(Widget<UIWidget>("JoystickConfigPage.JoystickActionButton2"));
    ASSERT_TRUE(joystick->IsChanged());
    // A drag of the joystick window saves its layout.
    joystick->SetPersistent(true);
    EXPECT_TRUE(joystick->IsChanged());
    Press("CancelButton");
    EXPECT_EQ(DialogsShown(), 1);
    keys.DialogButton("Cancel")->Press();
    // The same answer that restores the settings also drops the joystick edit, so the next opening
    // starts with no change.
    EXPECT_FALSE(joystick->IsChanged());
    EXPECT_FALSE(page->IsVisible());
}

// Defaults on the Controls tab reset the joystick tables too, and the
// joystick page shows them: a later edit there writes the defaults back, not
// the tables it held before.
TEST_F(VideoUITest, DefaultsOnTheControlsTabReachTheJoystickPage) {
    constexpr int32_t kTurn = 5;           // the ground vehicle's first action
    constexpr int32_t kJoystickGroup = 8;  // the option group of the joystick tables
    Settings& settings = TheSettings();
    // Resets the group first so that the default axis can be read from the settings and need not
    // be written into the test.
    settings.RestoreDefaults(kJoystickGroup, true);
    const int32_t defaultAxis = settings.GetJoystickMapping(0, 0, kTurn);
    // Picks an axis that surely differs from the default: 4 if the default is 3, otherwise 3. With
    // an equal axis the later checks would pass without any reset.
    const int32_t movedAxis = defaultAxis == 3 ? 4 : 3;
    settings.SetJoystickMapping(movedAxis, 0, 0, kTurn);
    settings.SetJoystickSensitivity(0.5f, 0, 0, movedAxis);
    Attach();
    window->Open(VideoUI::kKeymapPage, false);
    VideoJoystickUI* joystick = window->GetJoystickUI();
    ASSERT_NE(joystick, nullptr);
    // Confirms that the page took over the moved axis, so the change seen after the reset is a
    // real one. Slot 0 belongs to kTurn, the first action.
    ASSERT_EQ(joystick->GetTables().Working(0, 0).axis[0], movedAxis);

    Press("LoadSave.DefaultButton");
    ASSERT_EQ(settings.GetJoystickMapping(0, 0, kTurn), defaultAxis);
    const JoystickActionRecord& shown = joystick->GetTables().Working(0, 0);
    EXPECT_EQ(shown.axis[0], defaultAxis);
    // The default may be no axis at all. An index outside the range has no sensitivity to look up,
    // so the comparison is left out then.
    if (defaultAxis >= 0 && defaultAxis < kJoystickAxisCount) {
        EXPECT_FLOAT_EQ(
            shown.values[0][kJoystickSensitivity],
            JoystickActionTables::ToSlider(kJoystickSensitivity,
                                           settings.GetJoystickSensitivity(0, 0, defaultAxis)));
    }
    // The saved copy has to follow along with the working one; if it kept the moved axis, the page
    // would hold two different ideas of the stored state.
    EXPECT_EQ(joystick->GetTables().Saved(0, 0).axis[0], defaultAxis);
}

// The video page over a game clock and the engine's options.
class VideoUIVideoTest : public VideoUITest {
protected:
    // Points the host at the fixture's clock and engine options before any Attach, since the
    // window asks the host for them.
    VideoUIVideoTest() : globals(options.keys.folder.Path(), options.keys.folder.Path()) {
        host.events = &events;
        host.engine = &globals;
        // The widths rise from 640 to 1024 and then start again at 640, so the list holds two runs
        // of which the first alone should be kept.
        host.modes = {{640, 480}, {800, 600}, {1024, 768}, {640, 480}, {800, 600}};
    }
    UIDropdownbox* Box(const char* path) { return Widget<UIDropdownbox>(path); }
    // Selecting a row and telling the window are two steps, and both are needed for the choice to
    // take effect. A missing box ends this helper with a failure but not the calling test.
    void Choose(const char* path, int32_t row) {
        UIDropdownbox* box = Box(path);
        ASSERT_NE(box, nullptr) << path;
        box->SetSelectedItemIndex(row);
        window->OnDropdownboxSelect(box);
    }
    UIDropdownbox* Resolution() { return Box("VideoOptionsPage.GeneralVideo.VideoResolution"); }
    // Returns an empty name for a row that does not exist, so a comparison fails cleanly and
    // nothing is read through a null pointer.
    std::string ResolutionRowName(int32_t row) {
        UIData* data = Resolution()->GetDataSource()->GetChildByIndex(row);
        return data != nullptr ? data->GetName() : std::string();
    }

    // The clock starts at 0 and moves just when a test calls Update with an absolute time, so
    // countdowns need no real waiting.
    TimedEventManager events{0};
    engine3d::Engine3dGlobals globals;
};

TEST_F(VideoUIVideoTest, TheResolutionListKeepsTheFirstRunOfRisingWidths) {
    Attach();
    UIDataSource* rows = Resolution()->GetDataSource();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows, root->GetObjectFromPath("Datasources.VideoResolutionDataSource"));
    // Five modes become three rows: 640, 800 and 1024 rise, and the second 640 ends the run.
    ASSERT_EQ(rows->GetChildCount(), 3);
    const char* names[] = {"640 x 480", "800 x 600", "1024 x 768"};
    for (int32_t i = 0; i < 3; ++i) {
        const UIData* row = rows->GetChildByIndex(i);
        EXPECT_EQ(row->GetName(), names[i]);
        int32_t index = -1;
        ASSERT_TRUE(row->GetPropertyLong("index", index));
        // The index property repeats the row's position, which ties a selected row back to its
        // mode.
        EXPECT_EQ(index, i);
    }
    int32_t width = 0;
    ASSERT_TRUE(rows->GetChildByIndex(2)->GetPropertyLong("width", width));
    EXPECT_EQ(width, 1024);
    // The general sub-page is the first one shown.
    EXPECT_TRUE(Widget<UIWidget>("VideoOptionsPage.GeneralVideo")->IsVisible());
    EXPECT_FALSE(Widget<UIWidget>("VideoOptionsPage.AdvancedVideo")->IsVisible());
}

// The window is bound when the UI starts, before the display's device
// exists: the first opening lists the device's modes and shows the current.
TEST_F(VideoUIVideoTest, AnOpeningListsTheModesTheDeviceHadNotYetAtBinding) {
    host.modes.clear();
    Attach();
    ASSERT_EQ(Resolution()->GetDataSource()->GetChildCount(), 0);
    const OptionValues& current = TheSettings().GetCurrent();
    // The modes are built around the current size: one narrower, the current one, one wider. The
    // widths rise, so all three are kept, and row 1 must be selected whatever the default size is.
    host.modes = {{current.width - 160, current.height - 120},
                  {current.width, current.height},
                  {current.width + 640, current.height + 256}};
    window->Open(VideoUI::kVideoPage, true);
    ASSERT_EQ(Resolution()->GetDataSource()->GetChildCount(), 3);
    EXPECT_EQ(Resolution()->GetSelectedItemIndex(), 1);
    EXPECT_EQ(ResolutionRowName(1),
              std::to_string(current.width) + " x " + std::to_string(current.height));
    // A list already there is not built again.
    window->Hide();
    // A rebuilt list would have a single row now, so the three rows below prove that the old list
    // was kept.
    host.modes = {{640, 480}};
    window->Open(VideoUI::kVideoPage, true);
    EXPECT_EQ(Resolution()->GetDataSource()->GetChildCount(), 3);
}

TEST_F(VideoUIVideoTest, AnUnansweredResolutionChangeSwitchesBackAfterTheCountdown) {
    Attach();
    window->Open(VideoUI::kVideoPage, false);
    const int32_t startRow = Resolution()->GetSelectedItemIndex();
    const int32_t startWidth = TheSettings().GetCurrent().width;
    // Row 0 is chosen next, so the start must be another row for the choice to be a change.
    ASSERT_GT(startRow, 0);
    options.host.Clear();
    Choose("VideoOptionsPage.GeneralVideo.VideoResolution", 0);
    EXPECT_EQ(TheSettings().GetCurrent().width, 640);
    // In the game the new mode is set at once, and the question is whether to keep it.
    EXPECT_EQ(options.host.Calls("SetDisplayMode").size(), 1u);
    EXPECT_EQ(keys.calls.back(), "ShowMessageDialog 2");
    EXPECT_TRUE(window->IsResolutionPending());
    // The countdown runs from the first update after the choice, not from the choice itself.
    // Started at 100 it lasts 10000, so it is still waiting at 10099 and ends at 10100.
    events.Update(100);
    events.Update(10099);
    EXPECT_EQ(TheSettings().GetCurrent().width, 640);
    events.Update(10100);
    EXPECT_EQ(TheSettings().GetCurrent().width, startWidth);
    EXPECT_EQ(Resolution()->GetSelectedItemIndex(), startRow);
    EXPECT_FALSE(window->IsResolutionPending());
    // The second call is the switch back: the countdown restores the display itself, not just the
    // stored width and the selected row.
    EXPECT_EQ(options.host.Calls("SetDisplayMode").size(), 2u);
}

TEST_F(VideoUIVideoTest, OkKeepsTheResolutionAndDropsTheCountdown) {
    Attach();
    window->Open(VideoUI::kVideoPage, false);
    Choose("VideoOptionsPage.GeneralVideo.VideoResolution", 0);
    // Gets the countdown running before the answer, so that Ok has a started one to remove.
    events.Update(100);
    host.calls.clear();
    ASSERT_NE(keys.DialogButton("Ok"), nullptr);
    keys.DialogButton("Ok")->Press();
    EXPECT_FALSE(window->IsResolutionPending());
    // Far beyond 10100, where the countdown would have ended. The width stays at 640, and the host
    // hears nothing after the dialog was taken down.
    events.Update(30000);
    EXPECT_EQ(TheSettings().GetCurrent().width, 640);
    EXPECT_EQ(host.calls, std::vector<std::string>{"HideDialogOf"});
}

// Detaching must take the waiting event out of the event manager, which lives on and would
// otherwise call into a window without widgets. The chosen size stays, since nobody answered and
// nothing ran out.
TEST_F(VideoUIVideoTest, DetachingWithAPendingCountdownRemovesIt) {
    Attach();
    window->Open(VideoUI::kVideoPage, false);
    Choose("VideoOptionsPage.GeneralVideo.VideoResolution", 0);
    events.Update(100);
    window->DetachWidget();
    events.Update(30000);
    EXPECT_EQ(TheSettings().GetCurrent().width, 640);
}

// From the front end the choice goes into the settings alone: the display is not switched, so
// there is nothing to confirm and no countdown to run.
TEST_F(VideoUIVideoTest, TheFrontEndOnlyStoresTheNewResolution) {
    Attach();
    window->Open(VideoUI::kVideoPage, true);
    options.host.Clear();
    keys.calls.clear();
    Choose("VideoOptionsPage.GeneralVideo.VideoResolution", 0);
    EXPECT_EQ(TheSettings().GetCurrent().width, 640);
    EXPECT_EQ(TheSettings().GetCurrent().height, 480);
    EXPECT_TRUE(options.host.Calls("SetDisplayMode").empty());
    EXPECT_EQ(DialogsShown(), 0);
    EXPECT_FALSE(window->IsResolutionPending());
}

TEST_F(VideoUIVideoTest, SlidersAndRowsConvertAsTheTablesSay) {
    const struct {
        int32_t yon;
        int32_t slider;
    } yons[] = {{512, 379}, {200, 0}, {1024, 1000}};
    // The range 200 to 1024 is spread over 0 to 1000 and rounded: 512 gives (512 - 200) * 1000 /
    // 824 = 378.6, shown as 379.
    for (const auto& y : yons) {
        EXPECT_EQ(VideoUIVideoPage::YonToSlider(y.yon), y.slider) << y.yon;
    }
    EXPECT_EQ(VideoUIVideoPage::SliderToYon(0), 200);
    EXPECT_EQ(VideoUIVideoPage::SliderToYon(1000), 1024);
    EXPECT_EQ(VideoUIVideoPage::BrightnessToSlider(1.0f), 750);
    const struct {
        float fps;
        int32_t row;
    } lods[] = {{0.0f, 0}, {15.0f, 0}, {16.0f, 1}, {50.0f, 3}, {100.0f, 7}, {101.0f, 8}};
    // A row's upper bound belongs to the row: 15 is still row 0 while 16 is row 1, and 100 is row
    // 7 while anything above, such as 101, falls into the last row.
    for (const auto& l : lods) {
        EXPECT_EQ(VideoUIVideoPage::AdaptiveLodRow(l.fps), l.row) << l.fps;
    }
    EXPECT_EQ(VideoUIVideoPage::AdaptiveLodFps(8), 120);
    // Row 9 lies past the end of the table and gives -1, not a frame rate.
    EXPECT_EQ(VideoUIVideoPage::AdaptiveLodFps(9), -1);
}

TEST_F(VideoUIVideoTest, ThePageShowsAndWritesTheOptions) {
    // These values are set before Attach so that the first display of the page has to read them,
    // not defaults.
    globals.adaptiveLodFps = 50.0f;
    globals.SetFlags(engine3d::e3dflag::kAnimCullDefault);
    globals.animCullDistance = 2500.0f;
    TheSettings().SetMaxYon(512);
    Attach();
    window->Open(VideoUI::kVideoPage, false);
    EXPECT_EQ(Widget<UISliderbar>("VideoOptionsPage.GeneralVideo.VideoGammaBrightness")->GetValue(),
              750);
    // The distance of 512 set above arrives as slider value 379 by the rounding conversion.
    EXPECT_EQ(Widget<UISliderbar>("VideoOptionsPage.GeneralVideo.VideoYon")->GetValue(), 379);
    EXPECT_EQ(Box("VideoOptionsPage.GeneralVideo.AdaptiveLOD")->GetSelectedItemIndex(), 3);
    EXPECT_EQ(Box("VideoOptionsPage.AdvancedVideo.VideoCullAnims")->GetSelectedItemIndex(), 1);
    EXPECT_EQ(
        Box("VideoOptionsPage.AdvancedVideo.VideoReservedTextureMemory")->GetSelectedItemIndex(),
        1);

    Choose("VideoOptionsPage.GeneralVideo.AdaptiveLOD", 8);
    EXPECT_EQ(globals.adaptiveLodFps, 120.0f);
    // Engine options go into a file of their own as soon as they are chosen, without waiting for
    // the window's save button.
    EXPECT_TRUE(std::filesystem::exists(globals.OptionsPath()));
    Choose("VideoOptionsPage.AdvancedVideo.VideoCullAnims", 2);
    EXPECT_TRUE(globals.IsFlagSet(engine3d::e3dflag::kAnimCullDefault));
    // One row stands for a whole set of values: row 2 sets count 8, distance 1600 and time 0.15
    // together and leaves the flag on. Row 0 then switches the flag off.
    EXPECT_EQ(globals.animCullCount, 8);
    EXPECT_EQ(globals.animCullDistance, 1600.0f);
    EXPECT_FLOAT_EQ(globals.animCullTime, 0.15f);
    Choose("VideoOptionsPage.AdvancedVideo.VideoCullAnims", 0);
    EXPECT_FALSE(globals.IsFlagSet(engine3d::e3dflag::kAnimCullDefault));
    EXPECT_TRUE(window->HasUnsavedChanges());

    auto* yon = Widget<UISliderbar>("VideoOptionsPage.GeneralVideo.VideoYon");
    // Checks both ends of the slider, where a conversion that is off by one would first leave the
    // range: 0 writes 200 and 1000 writes 1024.
    for (const auto& [slider, written] : {std::pair{0, 200}, std::pair{1000, 1024}}) {
        yon->SetValue(slider, true);
        EXPECT_EQ(TheSettings().GetCurrent().maxYon, written);
    }
}

TEST_F(VideoUIVideoTest, OnlyTheCustomPresetEnablesTheDetailControls) {
    Attach();
    window->Open(VideoUI::kVideoPage, false);
    const char* details[] = {"VideoColor",          "VideoParticle",      "VideoTextureQuality",
                             "VideoShadowCheck",    "VideoLODCheck",      "VideoFlora",
                             "VideoDetailWebCheck", "VideoDecalCheck",    "VideoWeatherCheck",
                             "VideoSkyCheck",       "VideoWarpgateCheck", "VideoYon"};
    // Row 4 is the custom preset. Going 3, 4, 1 shows the controls locked, then opened, then
    // locked again, so both directions of the switch are covered.
    for (const int32_t row : {3, 4, 1}) {
        Choose("VideoOptionsPage.GeneralVideo.VideoQuality", row);
        EXPECT_EQ(TheSettings().GetCurrent().videoPreset, row) << row;
        const bool custom = row == 4;
        for (const char* name : details) {
            auto* widget = Widget<UIWidget>(std::string("VideoOptionsPage.GeneralVideo.") + name);
            EXPECT_EQ(widget->IsEnabled(), custom) << name << " " << row;
            // A locked control is drawn at half opacity as well as disabled, and it must return to
            // full opacity with the custom preset.
            EXPECT_EQ(widget->GetOpacity(), custom ? 1.0f : 0.5f) << name << " " << row;
        }
        // The advanced sub-page holds detail settings too, so its tab is locked along with the
        // controls of the general sub-page.
        EXPECT_EQ(Widget<UIWidget>("VideoOptionsPage.AdvancedTab")->IsEnabled(), custom);
    }
}

TEST_F(VideoUIVideoTest, TextureAllFollowsTheThirteenClasses) {
    Attach();
    window->Open(VideoUI::kVideoPage, false);
    auto* all = Widget<UICheckbox>("VideoOptionsPage.AdvancedVideo.TextureAll");
    EXPECT_FALSE(all->IsChecked());
    // Checking the one box sets all classes; the loop then reads each box to see that the widgets
    // follow the settings.
    all->Toggle(true);
    for (const char* name : kTextureClassBoxes) {
        EXPECT_TRUE(
            Widget<UICheckbox>(std::string("VideoOptionsPage.AdvancedVideo.") + name)->IsChecked())
            << name;
    }
    auto* map = Widget<UICheckbox>("VideoOptionsPage.AdvancedVideo.TextureMap");
    map->Toggle(true);
    // One class switched off is enough to clear the common box.
    EXPECT_FALSE(all->IsChecked());
    // TextureMap is the last class, so its bit is the one cleared. The first bit must still be
    // set, which shows that clearing the common box did not switch the others off.
    EXPECT_FALSE(TheSettings().GetCurrent().bits.test(kBitLastFullRes));
    EXPECT_TRUE(TheSettings().GetCurrent().bits.test(kBitFirstFullRes));
    map->Toggle(true);
    // The common box comes back by itself once the last missing class is on again; nobody pressed
    // it.
    EXPECT_TRUE(all->IsChecked());
}

// The pressed sub-tab is drawn over the border line: it goes to the front
// of the page's children and the other tab to the back; the border runs
// from the pressed tab's right end to where it ended in the markup.
TEST_F(VideoUIVideoTest, TheSubTabsSwapPlacesAndTheBorderFollows) {
    Attach();
    window->Open(VideoUI::kVideoPage, false);
    auto* videoPage = Widget<UIPage>("VideoOptionsPage");
    auto* general = Widget<UICheckbox>("VideoOptionsPage.GeneralTab");
    auto* advanced = Widget<UICheckbox>("VideoOptionsPage.AdvancedTab");
    auto* border = Widget<UIWidget>("VideoOptionsPage.TabBorderTop2");
    // Reads the children again on each call, because a press changes their order and an older list
    // would show the former one.
    const auto order = [&] {
        UIObjectList children;
        videoPage->GetChildren(children);
        return children;
    };
    struct Case {
        UICheckbox* pressed;
        UICheckbox* other;
        int32_t borderX;
    };
    // The general tab is active after opening, so the advanced one is pressed first to make both
    // cases a change. The border starts at the pressed tab's right end: 60 + 60 = 120 for advanced
    // and 0 + 60 = 60 for general.
    for (const Case& c : {Case{advanced, general, 120}, Case{general, advanced, 60}}) {
        window->OnCheckboxPressed(c.pressed);
        const UIObjectList children = order();
        ASSERT_FALSE(children.empty());
        EXPECT_EQ(children.front(), c.pressed);
        EXPECT_EQ(children.back(), c.other);
        EXPECT_TRUE(c.pressed->IsChecked());
        EXPECT_FALSE(c.other->IsChecked());
        EXPECT_EQ(border->GetLocation().x, c.borderX);
        EXPECT_EQ(border->GetLocation().y, 18);
        // The right end stays at 520, so the width has to make up for the moved start: 400 from x
        // 120 and 460 from x 60.
        EXPECT_EQ(border->GetLocation().x + border->GetWidth(), 520);
        EXPECT_EQ(Widget<UIWidget>("VideoOptionsPage.AdvancedVideo")->IsVisible(),
                  c.pressed == advanced);
        EXPECT_EQ(Widget<UIWidget>("VideoOptionsPage.GeneralVideo")->IsVisible(),
                  c.pressed == general);
    }
    // Switching between sub-pages is looking, not editing, so it must not lead to a question on
    // closing.
    EXPECT_FALSE(window->HasUnsavedChanges());
}

TEST_F(VideoUITest, TheWatermarkRowChangesOnlyWhenItDiffers) {
    Attach();
    window->Open(VideoUI::kGeneralPage, false);
    auto* box = Widget<UIDropdownbox>("GeneralOptionsPage.CullWatermark");
    EXPECT_EQ(box->GetSelectedItemIndex(), 1);
    // The steps build on each other: row 1 is already set and refreshes nothing, 2 is new, 2 again
    // is not, and 0 is new.
    const struct {
        int32_t row;
        size_t refreshes;
    } rows[] = {{1, 0}, {2, 1}, {2, 0}, {0, 1}};
    for (const auto& row : rows) {
        // Cleared in each step, so the count below belongs to this one selection.
        options.host.Clear();
        box->SetSelectedItemIndex(row.row);
        window->OnDropdownboxSelect(box);
        EXPECT_EQ(options.host.Calls("RefreshDisplay").size(), row.refreshes) << row.row;
        EXPECT_EQ(TheSettings().GetInt("game cullwatermark"), row.row);
    }
    EXPECT_TRUE(window->HasUnsavedChanges());
}

TEST_F(VideoUITest, ExclamationHelpTwiceReturnsTheHelpEventsToTheirFirstState) {
    Attach();
    window->Open(VideoUI::kGeneralPage, false);
    auto* box = Widget<UICheckbox>("GeneralOptionsPage.ExclamationHelp");
    ASSERT_TRUE(box->IsChecked());
    // Opening may already have made calls to the settings host, so they are dropped before the two
    // presses.
    options.host.Clear();
    box->Toggle(true);
    box->Toggle(true);
    // The first press switches the help events off and the second on again, each passed on exactly
    // once and in this order.
    EXPECT_EQ(options.host.Calls("SetHelpWatcher"),
              (std::vector<std::string>{"SetHelpWatcher 0", "SetHelpWatcher 1"}));
    EXPECT_TRUE(TheSettings().GetBool("game exclamationhelp"));
}

// The trade choice is hidden but still bound, so saving the page writes it back from the dropdown.
// It must have been filled from the settings on opening, or the stored 2 would be lost.
TEST_F(VideoUITest, TheHiddenTradeChoiceKeepsItsValueThroughASave) {
    ASSERT_TRUE(TheSettings().SetInt("game ignore trade requests", 2));
    Attach();
    EXPECT_FALSE(Widget<UIWidget>("GeneralOptionsPage.IgnoreTrades")->IsVisible());
    EXPECT_FALSE(Widget<UIWidget>("GeneralOptionsPage.IgnoreTradesText")->IsVisible());
    window->Open(VideoUI::kGeneralPage, false);
    EXPECT_EQ(Widget<UIDropdownbox>("GeneralOptionsPage.IgnoreTrades")->GetSelectedItemIndex(), 2);
    // An edit to another option on the same page gives the save something to write. It goes from
    // on to off, which the file shows as "false".
    Widget<UICheckbox>("GeneralOptionsPage.AlwaysRunCheck")->Toggle(true);
    Press("LoadSave.SaveButton");
    EXPECT_FALSE(page->IsVisible());
    EXPECT_EQ(TheSettings().GetInt("game ignore trade requests"), 2);
    const std::string saved = options.Read("user_options.lst");
    EXPECT_NE(saved.find("\"game ignore trade requests\" \"2\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"game always run\" \"false\""), std::string::npos) << saved;
}

TEST_F(VideoUITest, SavingTheGeneralPageHandsTheRadarOptionsToTheHud) {
    // The radar keeps its own copy of the options: the HUD is told after
    // the page was written.
    struct RadarHud final : KorvaneUIHud {
        void PrintChatLine(const std::string&) override {}
        void RefreshKeyLabels() override {}
        void Refresh(int32_t, int32_t) override {}
        void RefreshRadarSettings() override {
            // Reads the option at the moment of the call. If the HUD were told before the page was
            // written, this would still be the old value.
            alwaysRunSeen = settings->GetBool("game always run");
            ++refreshes;
        }
        Settings* settings = nullptr;
        int refreshes = 0;
        bool alwaysRunSeen = false;
    };
    KorvaneUI module(1, nullptr);
    auto made = std::make_unique<RadarHud>();
    // The module takes ownership of the HUD below, so this plain pointer is kept for the checks
    // and is good as long as the module lives.
    RadarHud* hud = made.get();
    hud->settings = &TheSettings();
    module.SetHUD(std::move(made));
    Attach();
    window->Open(VideoUI::kGeneralPage, false);
    const bool before = TheSettings().GetBool("game always run");
    Widget<UICheckbox>("GeneralOptionsPage.AlwaysRunCheck")->Toggle(true);
    // Toggling the box alone must not reach the HUD; the save does.
    EXPECT_EQ(hud->refreshes, 0);
    Press("LoadSave.SaveButton");
    EXPECT_EQ(hud->refreshes, 1);
    EXPECT_NE(hud->alwaysRunSeen, before);
    // The module is local and is gone before the fixture's destructor runs, so the window is
    // destroyed here while the module still exists.
    window.reset();
}

// The colour page's rows, sliders, inputs and preview.
class VideoUIColorTest : public VideoUITest {
protected:
    UIListbox* List() { return Widget<UIListbox>("ColorOptionsPage.ColorList"); }
    // Searches by name because a row's position need not equal its colour index. Returns -1, which
    // selects no row, when the name is absent.
    int32_t RowOf(const std::string& name) {
        UIDataSource* rows = List()->GetDataSource();
        for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
            if (rows->GetChildByIndex(i)->GetName() == name) {
                return i;
            }
        }
        return -1;
    }
    // Selects the row and then calls the list handler, which loads the row's colour into the
    // editor.
    void SelectRow(const std::string& name) {
        List()->SetSelectedItemIndex(RowOf(name));
        window->OnListboxSelect(List());
    }
    // The sliders' values and the inputs' texts, red, green, blue.
    std::string Editor() {
        // Slider and input stand side by side in one string, so a single comparison shows whether
        // they agree: 16, 32, 48 gives "16/16 32/32 48/48 ", with a space after the last pair.
        std::string out;
        for (const char* c : {"Red", "Green", "Blue"}) {
            const std::string base = std::string("ColorOptionsPage.PalettePage.") + c;
            std::string input;
            (void)ToNarrowString(Widget<UITextbox>(base + "Input")->GetLocalText(), input);
            out += std::to_string(Widget<UISliderbar>(base + "Slider")->GetValue()) + "/" + input +
                   " ";
        }
        return out;
    }
    UIColor Preview() {
        return Widget<UIWidget>("ColorOptionsPage.PalettePage.ColorOutput")->GetBackgroundColor();
    }
};

TEST_F(VideoUIColorTest, TheListHasARowPerLabelledColourAndStartsWhite) {
    Attach();
    window->Open(VideoUI::kColorPage, false);
    UIDataSource* rows = List()->GetDataSource();
    ASSERT_EQ(rows->GetChildCount(), 34);
    for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
        int32_t index = -1;
        ASSERT_TRUE(rows->GetChildByIndex(i)->GetPropertyLong("index", index));
        // Colour index 10 has no row, so the index property of a row is not simply its position in
        // the list.
        EXPECT_NE(index, 10);
    }
    std::u16string key;
    ASSERT_TRUE(rows->GetChildByIndex(RowOf("ColorChatSquad"))->GetProperty("actionname", key));
    // The row's label is its name with an "@" in front, the form used for string keys elsewhere in
    // these tests.
    EXPECT_EQ(key, u"@ColorChatSquad");
    // With no row chosen yet the editor starts at opaque white, and showing this must not count as
    // a change.
    EXPECT_EQ(window->GetColorPage().GetWorkingColor(), UIColor(255, 255, 255, 255));
    EXPECT_EQ(Preview(), UIColor(255, 255, 255, 255));
    EXPECT_FALSE(window->HasUnsavedChanges());
    // A second opening keeps the one set of rows.
    window->Hide();
    window->Open(VideoUI::kColorPage, false);
    // Rows added again on each opening would make 68 here.
    EXPECT_EQ(rows->GetChildCount(), 34);
}

TEST_F(VideoUIColorTest, SwatchesRowsAndInputsEditTheWorkingColour) {
    Attach();
    window->Open(VideoUI::kColorPage, false);
    // Accept without a row stores nothing.
    options.host.Clear();
    // The working colour is valid, but without a selected row there is no slot to put it in, so
    // the press must do nothing.
    Press("ColorOptionsPage.AcceptColor");
    EXPECT_TRUE(options.host.Calls("SetColor").empty());

    auto* swatch = Widget<UICheckbox>("ColorOptionsPage.PalettePage.Color0Toggle");
    // The alpha of 7 is there to be ignored: the preview below has the same red, green and blue
    // with alpha 255.
    swatch->SetColor(UIColor(16, 32, 48, 7));
    swatch->Toggle(true);
    // A swatch works like a button, so the box clears itself after handing over its colour.
    EXPECT_FALSE(swatch->IsChecked());
    EXPECT_EQ(Editor(), "16/16 32/32 48/48 ");
    EXPECT_EQ(Preview(), UIColor(16, 32, 48, 255));
    EXPECT_TRUE(window->HasUnsavedChanges());

    auto* red = Widget<UITextbox>("ColorOptionsPage.PalettePage.RedInput");
    // The texts are over 255, not a number and negative. Each is refused outright, not limited to
    // the range, and red stays at the swatch's 16.
    for (const char16_t* bad : {u"300", u"x1", u"-2"}) {
        red->SetLocalText(bad);
        window->OnTextboxChanged(red);
        EXPECT_EQ(window->GetColorPage().GetWorkingColor().r, 16);
    }
    red->SetLocalText(u"200");
    window->OnTextboxChanged(red);
    EXPECT_EQ(Widget<UISliderbar>("ColorOptionsPage.PalettePage.RedSlider")->GetValue(), 200);
    EXPECT_EQ(Preview(), UIColor(200, 32, 48, 255));

    SelectRow("ColorChatSquad");
    const uint32_t stored = TheSettings().GetColorSlot(4);
    // The slot keeps red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the casts cut off
    // everything above each byte.
    const UIColor squad(static_cast<uint8_t>(stored >> 16), static_cast<uint8_t>(stored >> 8),
                        static_cast<uint8_t>(stored), 255);
    EXPECT_EQ(Preview(), squad);
    EXPECT_EQ(Editor(), std::to_string(squad.r) + "/" + std::to_string(squad.r) + " " +
                            std::to_string(squad.g) + "/" + std::to_string(squad.g) + " " +
                            std::to_string(squad.b) + "/" + std::to_string(squad.b) + " ");
    Widget<UISliderbar>("ColorOptionsPage.PalettePage.RedSlider")->SetValue(0, true);
    EXPECT_EQ(Preview(), UIColor(0, squad.g, squad.b, 255));
    Press("ColorOptionsPage.AcceptColor");
    // Red was just set to 0, so green and blue alone make up the expected value. The mask leaves
    // out the top byte, which this test makes no claim about.
    EXPECT_EQ(TheSettings().GetColorSlot(4) & 0xFFFFFFu,
              (uint32_t{squad.g} << 8) | uint32_t{squad.b});
    // One call for slot 4 in the whole test: swatches, inputs and sliders change the working
    // colour, and Accept is the step that stores it.
    EXPECT_EQ(options.host.Calls("SetColor"), std::vector<std::string>{"SetColor 4"});
}

// Accept writes to the settings at once, before the configuration is saved. Colour slots must
// therefore be part of what the snapshot brings back.
TEST_F(VideoUIColorTest, CancellingTheQuestionBringsTheColoursBack) {
    Attach();
    window->Open(VideoUI::kColorPage, false);
    const uint32_t before = TheSettings().GetColorSlot(4);
    SelectRow("ColorChatSquad");
    Widget<UISliderbar>("ColorOptionsPage.PalettePage.GreenSlider")->SetValue(1, true);
    Press("ColorOptionsPage.AcceptColor");
    ASSERT_NE(TheSettings().GetColorSlot(4), before);
    Press("CancelButton");
    keys.DialogButton("Cancel")->Press();
    EXPECT_EQ(TheSettings().GetColorSlot(4), before);
}

TEST_F(VideoUITest, NumericBoxesTakeNumbersAndMoveTheirSlidersQuietly) {
    Attach();
    window->Open(VideoUI::kSoundPage, false);
    auto* input = Widget<UITextbox>("SoundOptionsPage.SoundPage.Volume2dInput");
    auto* slider = Widget<UISliderbar>("SoundOptionsPage.SoundPage.SoundVolume2d");
    ASSERT_TRUE(TheSettings().SetInt("sound volume2d", 40));
    // Passing false moves the slider without a report, so setting and slider start at 40 with
    // nothing played or recorded.
    slider->SetValue(40, false);
    input->SetLocalText(u"12a");
    window->OnTextboxChanged(input);
    // Text that is not wholly a number is ignored, and the leading 12 is not used.
    EXPECT_EQ(TheSettings().GetInt("sound volume2d"), 40);
    host.calls.clear();
    options.host.Clear();
    input->SetLocalText(u"250");
    window->OnTextboxChanged(input);
    // A number beyond the limit is cut to it, so 250 becomes 100 in the setting and on the slider.
    EXPECT_EQ(TheSettings().GetInt("sound volume2d"), 100);
    EXPECT_EQ(slider->GetValue(), 100);
    // Exactly one sound: the slider moved by the text box does not report back and play a second
    // one.
    EXPECT_EQ(host.calls,
              std::vector<std::string>{"PlayInterfaceSound interface_feedback_rollover.wav"});
    // A voice level near 100 is 100.
    auto* voice = Widget<UITextbox>("SoundOptionsPage.VoicePage.VoiceInInput");
    voice->SetLocalText(u"98");
    window->OnTextboxChanged(voice);
    // 98 is close enough to 100 to be pulled onto it.
    EXPECT_EQ(TheSettings().GetInt("voice inlevel"), 100);
}

TEST_F(VideoUITest, TheEffectsTestSampleWaitsForTheLastOneAndTakesTheNextVoice) {
    Attach();
    window->Open(VideoUI::kSoundPage, false);
    auto* slider = Widget<UISliderbar>("SoundOptionsPage.SoundPage.SoundVolume3d");
    // Makes the sample started by the first move count as still running when the second comes.
    host.playing = true;
    slider->SetValue(50, true);
    slider->SetValue(60, true);
    // Two moves but one sample: the second is skipped while the first is heard, and it does not
    // use up the next voice.
    EXPECT_EQ(host.calls, std::vector<std::string>{"PlayTestSample VVW_male_01.wav 30.0 1.0 0x2C"});
    host.playing = false;
    slider->SetValue(70, true);
    // With the last sample over, a move plays again and takes the next file of the rotation.
    EXPECT_EQ(host.calls.back(), "PlayTestSample VVE_male_01.wav 30.0 1.0 0x2C");
    // The setting and the text box follow the slider with every move, whether or not a sample is
    // played.
    EXPECT_EQ(TheSettings().GetInt("sound volume3d"), 70);
    EXPECT_EQ(Widget<UITextbox>("SoundOptionsPage.SoundPage.Volume3dInput")->GetLocalText(), u"70");
}

TEST_F(VideoUITest, EnvironmentAndMusicSwitchesDimTheirControls) {
    // The option is stored as on while the provider cannot do it. The page must then show it off
    // and locked, together with its level slider.
    host.environment = false;
    ASSERT_TRUE(TheSettings().SetBool("sound environmental", true));
    Attach();
    window->Open(VideoUI::kSoundPage, false);
    auto* environmental = Widget<UICheckbox>("SoundOptionsPage.SoundPage.SoundEnvironmental");
    EXPECT_FALSE(environmental->IsEnabled());
    EXPECT_FALSE(environmental->IsChecked());
    EXPECT_FALSE(
        Widget<UIWidget>("SoundOptionsPage.SoundPage.SoundEnvironmentalLevel")->IsEnabled());

    auto* music = Widget<UICheckbox>("SoundOptionsPage.MusicPage.MusicPlayMusic");
    ASSERT_TRUE(music->IsChecked());
    // Music is on at first, so this press switches it off, and the volume and every track box must
    // be locked with it.
    music->Toggle(true);
    EXPECT_FALSE(TheSettings().GetBool("sound play music"));
    EXPECT_FALSE(Widget<UIWidget>("SoundOptionsPage.MusicPage.MusicVolume")->IsEnabled());
    for (const char* track : kTrackBoxes) {
        auto* box = Widget<UIWidget>(std::string("SoundOptionsPage.MusicPage.") + track);
        EXPECT_FALSE(box->IsEnabled()) << track;
        EXPECT_EQ(box->GetOpacity(), 0.5f) << track;
    }
    EXPECT_TRUE(window->HasUnsavedChanges());
}

TEST_F(VideoUITest, TheSoundSubTabsShowOnePage) {
    Attach();
    window->Open(VideoUI::kSoundPage, false);
    EXPECT_TRUE(Widget<UIWidget>("SoundOptionsPage.SoundPage")->IsVisible());
    Widget<UICheckbox>("SoundOptionsPage.MusicTab")->Toggle(true);
    EXPECT_FALSE(Widget<UIWidget>("SoundOptionsPage.SoundPage")->IsVisible());
    EXPECT_TRUE(Widget<UIWidget>("SoundOptionsPage.MusicPage")->IsVisible());
    EXPECT_FALSE(Widget<UICheckbox>("SoundOptionsPage.SoundTab")->IsChecked());
    // As on the video page, changing the sub-page is not an edit.
    EXPECT_FALSE(window->HasUnsavedChanges());
}

TEST_F(VideoUITest, TheLoadDialogListsOnlyNamesThatCanBeLoaded) {
    // The names try the filter: "default" and "x y", which has a space, must not be listed, and
    // the file with a doubled suffix shows up as "a", cut at the first suffix.
    for (const char* file : {"default_options.lst", "alpha_options.lst", "beta_options.lst",
                             "a_options.lst_options.lst", "x y_options.lst"}) {
        // The content matters for the last step: the value of 30 differs from the default 100 and
        // so proves that a file was really loaded.
        options.WriteOptions(file, "setoption \"sound volume2d\" \"30\"\r\n");
    }
    Attach();
    window->Open(VideoUI::kNoPage, false);
    Press("LoadSave.LoadButton");
    EXPECT_EQ(host.calls, std::vector<std::string>{"ShowDialog OptionsLoad"});
    auto* list = Widget<UIListbox>("/Dialogs.OptionsLoad.List");
    UIDataSource* rows = list->GetDataSource();
    std::vector<std::string> names;
    for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
        names.push_back(rows->GetChildByIndex(i)->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "alpha", "beta"}));
    EXPECT_EQ(list->GetSelectedItemIndex(), 0);

    // OK without a row keeps the dialog.
    list->SetSelectedItemIndex(-1);
    host.calls.clear();
    Press("/Dialogs.OptionsLoad.OK");
    EXPECT_TRUE(host.calls.empty());

    // Delete removes the file and the row and keeps the box's name.
    list->SetSelectedItemIndex(1);
    Press("/Dialogs.OptionsLoad.Delete");
    EXPECT_FALSE(std::filesystem::exists(options.keys.folder.Join("alpha_options.lst")));
    EXPECT_EQ(rows->GetChildCount(), 2);
    EXPECT_EQ(Widget<UITextbox>("LoadSave.ConfigurationName")->GetLocalText(), u"user");

    // OK loads the chosen configuration.
    list->SetSelectedItemIndex(1);
    Press("/Dialogs.OptionsLoad.OK");
    EXPECT_EQ(TheSettings().GetConfigurationName(), "beta");
    EXPECT_EQ(TheSettings().GetInt("sound volume2d"), 30);
    // A successful load closes the dialog, in contrast to OK without a row.
    EXPECT_EQ(host.calls.back(), "HideDialog");
}

}  // namespace
