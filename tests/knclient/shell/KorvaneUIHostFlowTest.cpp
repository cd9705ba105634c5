// What the sessions and the game session ask of the UI reaches the module's
// page flow through its host.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "core/Services.h"
#include "core/text/CommandParser.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/input/InputEvents.h"
#include "knclient/input/Joystick.h"
#include "knclient/input/KeyChord.h"
#include "knclient/input/KeyMap.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/input/Keyboard.h"
#include "knclient/options/KeyMapUI.h"
#include "knclient/options/RecordingOptionsHost.h"
#include "knclient/options/Settings.h"
#include "knclient/options/VideoJoystickUI.h"
#include "knclient/options/VideoUI.h"
#include "knclient/session/SessionReceivers.h"
#include "knclient/shell/KorvaneUIHost.h"
#include "knclient/ui/KNUICommandParser.h"
#include "knclient/ui/frame/KorvaneUIInput.h"
#include "knclient/ui/support/UIModuleFixture.h"
#include "platform/input/ScriptedInputDevices.h"
#include "samplecontent/SampleContent.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UISliderbar.h"
#include "ui/widgets/UIText.h"

namespace hostflow_detail {

class KorvaneUIHostFlowTest : public uimodule::UIModuleFixture {
protected:
    void SetUp() override {
        UIModuleFixture::SetUp();
        host = std::make_unique<KorvaneUIHost>(std::move(ui));
    }
    void TearDown() override {
        host.reset();
        UIModuleFixture::TearDown();
    }
    KorvaneUI& Module() { return host->GetUI(); }

    std::unique_ptr<KorvaneUIHost> host;
};

TEST_F(KorvaneUIHostFlowTest, TheSessionsRoadReachesTheFlow) {
    KorvaneUIInterface& sessions = *host;
    sessions.ShowLoginMessage("@loginconnectionfailed");
    EXPECT_TRUE(Logged("login error @loginconnectionfailed"));
    sessions.OnCharacterNoRecord();
    EXPECT_NE(Module().FindUIObject("SelectEmpire", UITypeId::Page), nullptr);
    sessions.ShowMessageDialog("@WorldConnectionLost", "quit");
    UIBaseObject* ok = Module().FindUIObject("Dialogs.FrontendOKDialog.OK", UITypeId::Button);
    ASSERT_NE(ok, nullptr);
    std::u16string script;
    ASSERT_TRUE(ok->GetProperty("OnPress", script));
    EXPECT_EQ(script, u"quit");
}

TEST_F(KorvaneUIHostFlowTest, TheGameSessionsRoadReachesTheFlow) {
    host->ShowLoadingScreen(true);
    EXPECT_TRUE(Logged("loading prepare"));
    Module().QueueHudText("@KeymapModified");
    host->ShowLoadingScreen(false);
    EXPECT_TRUE(Logged("loading finish"));
    EXPECT_TRUE(Logged("hud chat @KeymapModified"));
    host->ShowLinkLost(false, "@WorldConnectionLost");
    EXPECT_TRUE(Logged("hud close all"));
}

TEST_F(KorvaneUIHostFlowTest, ASessionEndedAsThePlayerAskedEndsTheClient) {
    // The console the module's "quit" runs on, with the module's commands.
    CommandParser console;
    KNUICommandParser commands(Module());
    std::vector<int32_t> quits;
    Module().SetQuitHandler([&quits](int32_t status) { quits.push_back(status); });
    host->ShowLinkLost(false, nullptr);
    EXPECT_TRUE(quits.empty());
    host->ShowLinkLost(true, nullptr);
    EXPECT_EQ(quits, std::vector<int32_t>{0});
    Module().SetQuitHandler(nullptr);
}

// The options window as the program makes it: over the module's host, in
// the module's slot, on the sample content's "VideoOptions" page, with the
// options object over a temp folder.
class KorvaneUIHostOptionsTest : public KorvaneUIHostFlowTest {
protected:
    KorvaneUIHostOptionsTest() { constructAtSetUp = false; }
    void SetUp() override {
        options.folder = content.Path();
        options.clientSettings.SetFilePaths(content.Path() + "/machine.ini",
                                            content.Path() + "/client.ini");
        KorvaneUIHostFlowTest::SetUp();
        (void)Settings::GetInstance();
        KorvaneUI::Creators().videoUI = [this](KorvaneUI& ui) -> std::unique_ptr<KorvaneUIWindow> {
            return std::make_unique<VideoUIWindow>(std::make_unique<VideoUI>(
                *host, *host, ui.Context().keyMaps, ui.Context().colours));
        };
        ASSERT_TRUE(Module().Construct(false));
        window = dynamic_cast<VideoUIWindow*>(Module().GetVideoUI());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        host.reset();
        Settings::DestroyInstance();
        KorvaneUIHostFlowTest::TearDown();
    }
    template <class T>
    T* Widget(const std::string& path, int32_t type) {
        return static_cast<T*>(Module().FindUIObject("VideoOptions." + path, type));
    }
    bool WindowUp() {
        const UIBaseObject* page = Module().FindUIObject("VideoOptions", UITypeId::Page);
        return page != nullptr && static_cast<const UIWidget*>(page)->IsVisible();
    }
    bool Shown(const std::string& path) {
        const UIWidget* widget = Widget<UIWidget>(path, UITypeId::Widget);
        return widget != nullptr && widget->IsVisible();
    }

    // The console the key-map scripts run on.
    CommandParser console;
    RecordingOptionsHost options;
    ScopedService<OptionsHost> scoped{&options};
    VideoUIWindow* window = nullptr;
};

TEST_F(KorvaneUIHostOptionsTest, ShowOptionsOpensTheWindowInTheFrontEndOrTheGame) {
    VideoUI& video = window->GetWindow();
    EXPECT_FALSE(WindowUp());
    // From a front-end screen: page 6 keeps the page current since start-up.
    Module().ShowPage("SelectServer");
    Module().ShowOptions(KorvaneUI::kOptionsCurrentPage, true);
    ASSERT_TRUE(WindowUp());
    EXPECT_TRUE(video.IsFrontEndMode());
    EXPECT_EQ(video.GetCurrentPage(), VideoUI::kKeymapPage);
    EXPECT_TRUE(Shown("FrontendBackground"));
    EXPECT_FALSE(Shown("Background"));
    EXPECT_TRUE(Shown("KeymapOptionsPage"));
    // While it is up a second opening changes nothing.
    Module().ShowOptions(VideoUI::kSoundPage, false);
    EXPECT_TRUE(video.IsFrontEndMode());
    EXPECT_EQ(video.GetCurrentPage(), VideoUI::kKeymapPage);
    EXPECT_TRUE(Shown("FrontendBackground"));
    // Closed without changes, then opened from the game at the video page.
    Widget<UIButton>("CancelButton", UITypeId::Button)->Press();
    EXPECT_FALSE(WindowUp());
    Module().ShowOptions(VideoUI::kVideoPage, false);
    ASSERT_TRUE(WindowUp());
    EXPECT_FALSE(video.IsFrontEndMode());
    EXPECT_EQ(video.GetCurrentPage(), VideoUI::kVideoPage);
    EXPECT_TRUE(Shown("Background"));
    EXPECT_FALSE(Shown("FrontendBackground"));
    EXPECT_TRUE(Shown("VideoOptionsPage"));
    EXPECT_FALSE(Shown("KeymapOptionsPage"));
}

// The zone entry's call: the window saves the changed options under the
// configuration's name and closes without asking.
TEST_F(KorvaneUIHostOptionsTest, TheZoneEntrysSaveWritesTheOptionsAndCloses) {
    Module().ShowOptions(VideoUI::kSoundPage, false);
    ASSERT_TRUE(WindowUp());
    auto* volume =
        Widget<UISliderbar>("SoundOptionsPage.SoundPage.SoundVolume2d", UITypeId::Sliderbar);
    ASSERT_NE(volume, nullptr);
    volume->SetValue(40, true);
    ASSERT_TRUE(window->GetWindow().HasUnsavedChanges());
    const std::string file =
        content.Path() + "/" + Settings::GetInstance().GetConfigurationName() + "_options.lst";
    EXPECT_FALSE(std::filesystem::exists(file));
    host->SaveOptionsConfiguration();
    EXPECT_FALSE(WindowUp());
    EXPECT_FALSE(window->GetWindow().HasUnsavedChanges());
    EXPECT_FALSE(window->GetWindow().IsSaveQuestionOpen());
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    // With the window closed and nothing changed it only stays closed.
    host->SaveOptionsConfiguration();
    EXPECT_FALSE(WindowUp());
}

// The content's load dialog lists the saved configurations over the game.
TEST_F(KorvaneUIHostOptionsTest, TheContentsLoadDialogListsTheSavedConfigurations) {
    std::FILE* file = std::fopen((content.Path() + "/alpha_options.lst").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("setoption \"sound volume2d\" \"30\"\r\n", file);
    std::fclose(file);
    Module().ShowOptions(KorvaneUI::kOptionsCurrentPage, false);
    Widget<UIButton>("LoadSave.LoadButton", UITypeId::Button)->Press();
    const auto* dialog =
        static_cast<const UIWidget*>(Module().FindUIObject("Dialogs.OptionsLoad", UITypeId::Page));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsVisible());
    auto* list = static_cast<UIListbox*>(
        Module().FindUIObject("Dialogs.OptionsLoad.List", UITypeId::Listbox));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetDataSource()->GetChildCount(), 1);
    EXPECT_EQ(list->GetDataSource()->GetChildByIndex(0)->GetName(), "alpha");
    EXPECT_EQ(list->GetSelectedItemIndex(), 0);
    const auto* background = static_cast<const UIWidget*>(
        Module().FindUIObject("Dialogs.OptionsLoad.Background", UITypeId::Widget));
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->IsVisible());
}

// The Controls tab on the sample content's page: the rows show the default
// keys, the caps light for them, and a key changed there is the key the
// game's key map answers, in the user's file for the next start.
TEST_F(KorvaneUIHostOptionsTest, TheControlsTabShowsTheKeysAndARebindingReachesTheGame) {
    Module().ShowOptions(VideoUI::kKeymapPage, true);
    ASSERT_TRUE(Shown("KeymapOptionsPage"));
    KeyMapUI* editor = window->GetWindow().GetKeyMapUI();
    ASSERT_NE(editor, nullptr);
    editor->SelectSet(kKeyMapSoldier);
    ASSERT_TRUE(Shown("KeymapOptionsPage.SoldierModePage"));
    auto* rows =
        Widget<UIDataSource>("KeymapOptionsPage.SoldierModePage.PageData", UITypeId::DataSource);
    ASSERT_NE(rows, nullptr);
    const auto rowOf = [&](const char* action) -> int32_t {
        for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
            std::string name;
            if (rows->GetChildByIndex(i)->GetPropertyNarrow("ActionName", name) && name == action) {
                return i;
            }
        }
        return -1;
    };
    const auto cell = [&](int32_t row, const char* name) {
        std::string value;
        (void)rows->GetChildByIndex(row)->GetPropertyNarrow(name, value);
        return value;
    };
    const int32_t forward = rowOf("@GA_Forward");
    const int32_t jump = rowOf("@GA_Jump");
    ASSERT_GE(forward, 0);
    ASSERT_GE(jump, 0);
    EXPECT_EQ(cell(forward, "localactionname"), "Forward");
    EXPECT_EQ(cell(forward, "KeyName1"), "W");
    EXPECT_EQ(cell(jump, "KeyName1"), "Space");
    // W's cap is lit for the soldier's own binding.
    auto* w = Widget<UICheckbox>("KeymapOptionsPage.KeyboardPage.Row3.K2", UITypeId::Checkbox);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsChecked());
    EXPECT_FLOAT_EQ(w->GetOpacity(), 1.0f);
    // The fire button's row holds the left mouse button in the mouse
    // columns, and the mouse page's first cap lights for it.
    const int32_t fire = rowOf("@GA_WeaponFire");
    ASSERT_GE(fire, 0);
    EXPECT_EQ(cell(fire, "KeyName1"), "");
    EXPECT_EQ(cell(fire, "KeyName3"), "LeftMouseButton");
    auto* left = Widget<UICheckbox>("KeymapOptionsPage.MousePage.M1", UITypeId::Checkbox);
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->IsChecked());

    // Jump goes from Space to K: the row's key cell, then the change button,
    // then the key.
    auto* keys = Widget<UIListbox>("KeymapOptionsPage.SoldierModePage.KeyList1", UITypeId::Listbox);
    ASSERT_NE(keys, nullptr);
    keys->SetSelectedItemIndex(jump);
    auto* change = Widget<UIButton>("KeymapOptionsPage.ChangeBinding", UITypeId::Button);
    ASSERT_NE(change, nullptr);
    ASSERT_TRUE(change->IsEnabled());
    change->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonDown, UIPoint(1, 1)));
    change->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(1, 1)));
    ASSERT_TRUE(editor->IsCapturing());
    constexpr uint16_t kKeyK = 37;
    constexpr uint16_t kKeySpace = 57;
    editor->OnCaptureKeyDown(kKeyK, 0);
    editor->Update(1000);
    editor->Update(1001 + KeyMapUI::kCaptureMs);
    ASSERT_FALSE(editor->IsCapturing());
    EXPECT_EQ(cell(jump, "KeyName1"), "K");
    ASSERT_TRUE(editor->Save());

    int32_t jumpAction = -1;
    ASSERT_TRUE(KeyMap::FindActionByName("@GA_Jump", jumpAction));
    const auto answers = [&](uint16_t code) {
        const KeyMap* live = KeyMapManager::GetInstance().GetKeyMap(kKeyMapSoldier);
        int32_t action = -1;
        return live != nullptr && live->FindActionForChord(KeyChord{code, 0}, action) &&
               action == jumpAction;
    };
    EXPECT_TRUE(answers(kKeyK));
    EXPECT_FALSE(answers(kKeySpace));
    // The next start reads the user's files as start-up does.
    ASSERT_TRUE(KeyMapManager::GetInstance().InitializeMerging());
    EXPECT_TRUE(answers(kKeyK));
    EXPECT_FALSE(answers(kKeySpace));
}

// Every set's mode page lists, in order, the actions its default key map
// binds, so each default binding has a row to change it on.
TEST_F(KorvaneUIHostOptionsTest, EachSetsPageHasARowPerActionItsDefaultKeyMapBinds) {
    static constexpr const char* kSetPages[] = {
        "Global", "Overhead", "HUD", "Soldier", "SoldierMax", "Vehicle", "Ground", "Air", "Frame"};
    const std::vector<std::vector<std::string>> actions = samplecontent::SampleKeyMapActions();
    ASSERT_EQ(actions.size(), std::size(kSetPages));
    for (size_t set = 0; set < actions.size(); ++set) {
        SCOPED_TRACE(kSetPages[set]);
        EXPECT_FALSE(actions[set].empty());
        auto* rows = Widget<UIDataSource>(
            std::string("KeymapOptionsPage.") + kSetPages[set] + "ModePage.PageData",
            UITypeId::DataSource);
        ASSERT_NE(rows, nullptr);
        std::vector<std::string> listed;
        for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
            std::string name;
            (void)rows->GetChildByIndex(i)->GetPropertyNarrow("ActionName", name);
            listed.push_back(name);
        }
        EXPECT_EQ(listed, actions[set]);
    }
}

// A keyboard and a stick of our own in place of the machine's, for as long
// as a test holds it.
class ScopedDevices {
public:
    ScopedDevices() {
        platform::input::JoystickCaps caps;
        caps.productName = "Test stick";
        caps.axisPresent[0] = caps.axisPresent[1] = true;
        caps.axisNames[0] = "X";
        caps.axisNames[1] = "Y";
        caps.buttonCount = 4;
        (void)devices.AddJoystick(caps);
        Reset(&devices);
    }
    ~ScopedDevices() { Reset(nullptr); }
    platform::input::ScriptedInputDevices devices;

private:
    static void Reset(platform::input::InputDevices* set) {
        Win32Keyboard::DestroyInstance();
        DirectInputJoystick::DestroyInstance();
        InputDeviceSet::Get().SetDevices(set);
    }
};

// The Controls tab hears the devices while it shows, also outside a capture:
// Shift held through the frame's keyboard shows the Shift layout, and a
// button of the stick shows the stick's page.
TEST_F(KorvaneUIHostOptionsTest, TheControlsTabFollowsShiftAndTheStickOutsideACapture) {
    ScopedDevices input;
    Module().ShowOptions(VideoUI::kKeymapPage, true);
    ASSERT_TRUE(Shown("KeymapOptionsPage"));
    KeyMapUI* editor = window->GetWindow().GetKeyMapUI();
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(editor->IsCapturing());
    auto* shift =
        Widget<UICheckbox>("KeymapOptionsPage.KeyboardPage.Mode.Shift", UITypeId::Checkbox);
    ASSERT_NE(shift, nullptr);
    ASSERT_FALSE(shift->IsChecked());

    input.devices.PressKey(static_cast<uint8_t>(keycode::kLeftShift));
    Module().Update();
    EXPECT_EQ(editor->GetModifierBits(), KeyChord::kShift);
    EXPECT_TRUE(shift->IsChecked());
    EXPECT_EQ(editor->GetCurrentDevicePage(), KeyMapUI::kKeyboardPage);
    input.devices.ReleaseKey(static_cast<uint8_t>(keycode::kLeftShift));
    Module().Update();
    EXPECT_EQ(editor->GetModifierBits(), 0);
    EXPECT_FALSE(shift->IsChecked());

    (void)Module().GetInput().OnJoystickValue(JoystickValueRecord{0, kJoystickButtons, {1, 0, 0}});
    EXPECT_EQ(editor->GetCurrentDevicePage(), KeyMapUI::kFirstJoystickPage);
    EXPECT_TRUE(Shown("KeymapOptionsPage.JoystickPage"));
    EXPECT_FALSE(Shown("KeymapOptionsPage.KeyboardPage"));
    EXPECT_FALSE(editor->IsCapturing());
}

// The options window made with the test stick plugged in.
class KorvaneUIHostStickTest : public KorvaneUIHostOptionsTest {
protected:
    ScopedDevices input;
};

// The Joystick tab on the sample content's page: the stick's tab, the eight
// modes by name, a row per action of the mode with its label and the stick's
// axes to choose from, and the sliders and graph that follow the axis chosen.
TEST_F(KorvaneUIHostStickTest, TheJoystickTabShowsTheModesActionsAndTheStickAxes) {
    Module().ShowOptions(VideoUI::kJoystickPage, true);
    ASSERT_TRUE(Shown("JoystickConfigPage"));
    VideoJoystickUI* joystick = window->GetWindow().GetJoystickUI();
    ASSERT_NE(joystick, nullptr);
    const std::string page = "JoystickConfigPage.";
    auto* tab1 = Widget<UICheckbox>(page + "Joy1Checkbox", UITypeId::Checkbox);
    auto* tab2 = Widget<UICheckbox>(page + "Joy2Checkbox", UITypeId::Checkbox);
    ASSERT_NE(tab1, nullptr);
    ASSERT_NE(tab2, nullptr);
    EXPECT_TRUE(tab1->IsEnabled());
    EXPECT_TRUE(tab1->IsChecked());
    EXPECT_FALSE(tab2->IsEnabled());

    auto* modes =
        Widget<UIDropdownbox>(page + "JoystickKeymapSelectionDropdown", UITypeId::Dropdownbox);
    ASSERT_NE(modes, nullptr);
    ASSERT_NE(modes->GetDataSource(), nullptr);
    ASSERT_EQ(modes->GetDataSource()->GetChildCount(), kJoystickModeCount);
    std::string name;
    ASSERT_TRUE(modes->GetDataSource()->GetChildByIndex(0)->GetPropertyNarrow("name", name));
    EXPECT_EQ(name, "Ground vehicle");
    ASSERT_TRUE(modes->GetDataSource()->GetChildByIndex(7)->GetPropertyNarrow("name", name));
    EXPECT_EQ(name, "Battle frame");

    const auto button = [&](int k) {
        return Widget<UIButton>(page + "JoystickActionButton" + std::to_string(k),
                                UITypeId::Button);
    };
    const auto axes = [&](int k) {
        return Widget<UIDropdownbox>(
            page + "JoystickAction" + std::to_string(k) + "SelectionDropdown",
            UITypeId::Dropdownbox);
    };
    const std::u16string labels[] = {u"Steer", u"Look up and down", u"Look around", u"Throttle"};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(button(k), nullptr);
        ASSERT_NE(axes(k), nullptr);
        EXPECT_TRUE(button(k)->IsVisible());
        EXPECT_EQ(button(k)->GetLocalText(), labels[k - 1]);
    }
    UIDataSource* axisList = axes(1)->GetDataSource();
    ASSERT_NE(axisList, nullptr);
    ASSERT_EQ(axisList->GetChildCount(), 3);
    EXPECT_EQ(axisList->GetChildByIndex(0)->GetName(), "X");
    EXPECT_EQ(axisList->GetChildByIndex(1)->GetName(), "Y");
    EXPECT_EQ(axisList->GetChildByIndex(2)->GetName(), "Unassigned");

    // The first action on the stick's X axis: the stick's sliders and its
    // curve; unassigned: the centre point and no curve.
    const auto shown = [&](const char* name) { return Shown(page + name); };
    const auto choose = [&](int item) {
        axes(1)->SetSelectedItemIndex(item);
        joystick->OnDropdownboxSelect(axes(1));
    };
    choose(0);
    EXPECT_EQ(joystick->GetTables().Working(0, 0).axis[0], 0);
    EXPECT_TRUE(shown("JoystickSensitivitySlider"));
    EXPECT_TRUE(shown("JoystickSensitivitySelection"));
    EXPECT_FALSE(shown("JoystickCenterPointSlider"));
    EXPECT_TRUE(shown("JoystickDeadZoneSlider"));
    EXPECT_FALSE(shown("NoDisplayAvailable"));
    // The page draws its first child on top: the marker over the curve, the
    // curve over the grid.
    UIObjectList children;
    Widget<UIPage>("JoystickConfigPage", UITypeId::Page)->GetChildren(children);
    ASSERT_GE(children.size(), 5u);
    EXPECT_EQ(children[0]->GetName(), "JoystickPosText");
    EXPECT_TRUE(children[2]->IsA(UITypeId::PolyLine));
    EXPECT_EQ(children[4]->GetName(), "GridBackground");
    EXPECT_TRUE(shown("GraphConnector1A"));
    EXPECT_FALSE(shown("GraphConnector2A"));
    choose(2);
    EXPECT_EQ(joystick->GetTables().Working(0, 0).axis[0], kJoystickAxisNone);
    EXPECT_FALSE(shown("JoystickSensitivitySlider"));
    EXPECT_TRUE(shown("JoystickCenterPointSlider"));
    EXPECT_TRUE(shown("NoDisplayAvailable"));

    // The guided missile has two actions: yaw and pitch.
    modes->SetSelectedItemIndex(5);
    joystick->OnDropdownboxSelect(modes);
    EXPECT_EQ(joystick->GetCurrentMode(), 5);
    EXPECT_EQ(button(1)->GetLocalText(), u"Yaw");
    EXPECT_EQ(button(2)->GetLocalText(), u"Pitch");
    EXPECT_FALSE(button(3)->IsVisible());
    EXPECT_FALSE(axes(4)->IsVisible());
}

}  // namespace hostflow_detail
