/*
 * Drives the joystick options tab from end to end: option lines set the starting values, a page
 * built from markup supplies the widgets, and simulated clicks, drop-down picks and slider moves
 * edit the window's working tables. Open has to come first in a fixture test that touches the page
 * or the window, and a test adds its scripted sticks before that call. Edits stay in the working
 * tables until Apply copies them to the settings, or Revert puts the saved records back, and the
 * tests check both sides of that line. The scripted devices and the DirectInputJoystick instance
 * are process-wide state, so the fixture resets them around each test. Two plain tests need no
 * window and check the slider scale and the curve's reduction to line segments.
 */
#include "knclient/options/VideoJoystickUI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "knclient/input/AxisResponse.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/input/Joystick.h"
#include "knclient/options/OptionsTestSupport.h"
#include "platform/input/ScriptedInputDevices.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/markup/UILoader.h"
#include "ui/support/RecordingCanvas.h"
#include "ui/support/UITest.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIPolyLine.h"
#include "ui/widgets/UISliderbar.h"
#include "ui/widgets/UIText.h"

namespace {

namespace input = platform::input;

// Takes an int so that loops over kJoystickValueCount can pass their counter. The markup and the
// lookups both go through these two helpers, so the widget names cannot drift apart.
const char* SliderName(int value) {
    return JoystickSliders::GetSliderName(static_cast<JoystickValue>(value));
}
const char* LabelName(int value) {
    return JoystickSliders::GetLabelName(static_cast<JoystickValue>(value));
}

// The joystick tab's page with every widget the window looks up: action
// buttons and drop-downs in rows 30 apart, the device tabs side by side, the
// sliders on the right, the grid below them.
std::string PageMarkup() {
    std::string m = "<Page Name=JoystickConfigPage Size=800,600>\n";
    m += "<DataSource Name=JoystickConfigDataSource/>\n";
    m += "<DataSource Name=JoystickActionDataSource/>\n";
    m += "<ListboxStyle Name=Rows Layout=vertical/>\n";
    m += "<DropdownboxStyle Name=Drop DropBy=200 Listbox.Style=Rows/>\n";
    m += "<Template Name=Row Size=100,20><Text Size=100,20>$Name$</Text></Template>\n";
    m += "<Dropdownbox Name=JoystickKeymapSelectionDropdown Location=10,10 Size=200,20 "
         "Style=Drop RowTemplate=Row/>\n";
    // Widget names count from 1 while the tests' slots count from 0. Row k sits at y 10 + 30k, so
    // the four action rows are at 40, 70, 100 and 130.
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        const std::string y = std::to_string(10 + 30 * k);
        m += "<Button Name=JoystickActionButton" + n + " Location=10," + y + " Size=100,20/>\n";
        m += "<Dropdownbox Name=JoystickAction" + n + "SelectionDropdown Location=120," + y +
             " Size=100,20 Style=Drop RowTemplate=Row/>\n";
        m += "<Image Name=GraphConnector" + n + "A Location=230," + y + " Size=10,10/>\n";
        m += "<Image Name=GraphConnector" + n + "B Location=250," + y + " Size=10,10/>\n";
    }
    m += "<Checkbox Name=CheckInvertInput Location=10,170 Size=20,20/>\n";
    for (int i = 1; i <= 3; ++i) {
        m += "<Checkbox Name=Joy" + std::to_string(i) +
             "Checkbox Location=" + std::to_string(10 + 30 * (i - 1)) + ",200 Size=20,20/>\n";
    }
    for (int v = 0; v < kJoystickValueCount; ++v) {
        const std::string y = std::to_string(10 + 40 * v);
        m += std::string("<Sliderbar Name=") + SliderName(v) + " Location=300," + y +
             " Size=200,20 LowerLimit=0 UpperLimit=1000/>\n";
        m += std::string("<Text Name=") + LabelName(v) + " Location=520," + y + " Size=60,20/>\n";
    }
    // The graph tests compute their expected positions from this rectangle: x runs from 300 to 500
    // and y from 300 to 400. Moving or resizing it means changing those numbers as well.
    m += "<Image Name=GridBackground Location=300,300 Size=200,100/>\n";
    // The marker is 10 by 6, so a marker centred on a point has its corner 5 left of it and 3
    // above it. The expected positions subtract exactly that.
    m += "<Text Name=JoystickPosText Location=0,0 Size=10,6/>\n";
    m += "<Text Name=NoDisplayAvailable Location=300,300 Size=100,20/>\n";
    m += "</Page>\n";
    return m;
}

// Bit a of the mask says whether axis a exists, in the order of the names below. 0xFF gives all
// eight axes, 0x7B (0111 1011) leaves out bits 2 and 7, Z and S2, and 0x04 leaves Z alone.
input::JoystickCaps Stick(const char* name, uint32_t axes) {
    input::JoystickCaps caps;
    caps.productName = name;
    const char* const names[8] = {"X", "Y", "Z", "RX", "RY", "RZ", "S1", "S2"};
    for (int a = 0; a < 8; ++a) {
        caps.axisPresent[a] = (axes & (1u << a)) != 0;
        caps.axisNames[a] = names[a];
    }
    caps.buttonCount = 4;
    caps.sliderCount = 2;
    return caps;
}

// Members are destroyed in reverse order of declaration, so the window and page go before the
// devices and settings they work with. The destructor still drops them by hand, because the
// joystick instance has to be destroyed between the window and the device set's reset.
class VideoJoystickUITest : public uitest::UITest {
protected:
    // The scripted devices are installed first, then any joystick instance left by an earlier test
    // is dropped, so that none carries over a different device set.
    VideoJoystickUITest() {
        InputDeviceSet::Get().SetDevices(&devices);
        DirectInputJoystick::DestroyInstance();
    }
    // The window goes first, while the page it is attached to and the joystick instance still
    // exist. The device pointer is cleared last, because the devices member dies as soon as this
    // body ends and the global set would keep a dangling pointer.
    ~VideoJoystickUITest() override {
        window.reset();
        page = UIRef<UIPage>();
        DirectInputJoystick::DestroyInstance();
        InputDeviceSet::Get().SetDevices(nullptr);
    }

    // The parser's result is discarded, so a mistyped option line does not fail here; it only
    // shows up later as an unexpected value.
    void Run(const std::string& line) { (void)options.keys.parser.ExecuteText(line); }
    // Runs the option lines, then loads the page and binds the window.
    void Open(const std::vector<std::string>& lines = {}) {
        // The order matters: settings first, then the option lines, then the window, so that the
        // window is built on options that already hold the test's values.
        Settings& settings = options.Make();
        for (const std::string& line : lines) {
            Run(line);
        }
        mFolder.Write("content/joystick.ui", PageMarkup());
        UILoader loader(mFolder.Join("content"));
        page = loader.Load("joystick.ui", nullptr);
        // A failed ASSERT returns from Open alone, not from the test that called it. The test body
        // would then go on with a null page or window.
        ASSERT_TRUE(page);
        window = std::make_unique<VideoJoystickUI>(settings);
        ASSERT_TRUE(window->AttachWidget(page.Get()));
    }
    // Call it after Open, which is where the settings are made.
    Settings& TheSettings() { return *options.settings; }

    // Gives null when the page has no widget of that name or when it is of another type. Most
    // callers dereference the result directly, so a wrong name crashes the test rather than
    // failing an expectation.
    template <class T>
    T* Widget(const std::string& name) {
        return dynamic_cast<T*>(page->GetChild(name));
    }
    // Slots count from 0 and widget names from 1: slot 2 is JoystickAction3SelectionDropdown.
    UIDropdownbox* ActionDropdown(int slot) {
        return Widget<UIDropdownbox>("JoystickAction" + std::to_string(slot + 1) +
                                     "SelectionDropdown");
    }
    UIButton* ActionButton(int slot) {
        return Widget<UIButton>("JoystickActionButton" + std::to_string(slot + 1));
    }
    UISliderbar* Slider(int value) { return Widget<UISliderbar>(SliderName(value)); }
    UIText* Label(int value) { return Widget<UIText>(LabelName(value)); }

    // A mouse click (press and release) at the middle of a widget, sent to
    // the page.
    void Click(UIWidget* widget) {
        // For ActionButton(3), at 10,130 and 100 by 20, the click lands at 60,140. Going through
        // the page rather than the widget lets the page's own routing decide who gets it, which
        // the disabled tab test relies on.
        const UIPoint at(widget->GetLocation().x + widget->GetWidth() / 2,
                         widget->GetLocation().y + widget->GetHeight() / 2);
        (void)page->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonDown, at));
        (void)page->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonUp, at));
    }
    // Picks an item as a user does: a click opens the drop-down's list, the
    // release on a row of the list takes that row.
    void Choose(UIDropdownbox* dropdown, int32_t index) {
        (void)dropdown->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonDown, UIPoint(5, 5)));
        ASSERT_TRUE(dropdown->IsOpen());
        // The row is set directly on the list, so the release point does not have to be computed
        // from the row height. The last assertion below confirms that the release kept this index.
        dropdown->GetList()->SetSelectedItemIndex(index);
        (void)dropdown->GetList()->ProcessMessage(
            UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(5, 5)));
        ASSERT_FALSE(dropdown->IsOpen());
        ASSERT_EQ(dropdown->GetSelectedItemIndex(), index);
    }
    // Rows of the mode list are in mode order, so the mode number is also the row index.
    void ChooseMode(int32_t mode) {
        Choose(Widget<UIDropdownbox>("JoystickKeymapSelectionDropdown"), mode);
    }
    // Returns a reference into the live tables for the device now selected. Later edits show
    // through it, so a test that needs the earlier state has to copy the record.
    const JoystickActionRecord& Working(int32_t mode) {
        return window->GetTables().Working(window->GetCurrentDevice(), mode);
    }

    OptionsFixture options;
    input::ScriptedInputDevices devices;
    UIRef<UIPage> page;
    std::unique_ptr<VideoJoystickUI> window;
};

TEST_F(VideoJoystickUITest, EachModeShowsItsActionsWithTheirLabels) {
    devices.AddJoystick(Stick("Stick", 0xFF));
    Open();
    const struct {
        int32_t mode;
        int32_t actions;
        const char16_t* first;
    } cases[] = {{2, 4, u"@JoystickFlightVehicleYaw"},
                 {4, 3, u"@JoystickSoldierViewpointTurn"},
                 {5, 2, u"@JoystickGuidedMissileYaw"},
                 {7, 2, u"@JoystickFrameVehicleViewpointTurn"},
                 {0, 4, u"@JoystickGroundVehicleTurn"}};
    // Mode 0 comes last on purpose of coverage: mode 7 has just hidden slots 2 and 3, so the four
    // actions of mode 0 only pass if those slots are shown again.
    for (const auto& c : cases) {
        ChooseMode(c.mode);
        EXPECT_EQ(window->GetCurrentMode(), c.mode);
        EXPECT_EQ(window->GetCurrentAction(), 0);
        for (int k = 0; k < 4; ++k) {
            const bool shown = k < c.actions;
            EXPECT_EQ(ActionButton(k)->IsVisible(), shown) << c.mode << " " << k;
            EXPECT_EQ(ActionDropdown(k)->IsVisible(), shown) << c.mode << " " << k;
            // The activated flag has to follow visibility, so that a hidden button does not stay
            // active.
            EXPECT_EQ(ActionButton(k)->HasFlag(UIWidget::kActivated), shown);
        }
        EXPECT_EQ(ActionButton(0)->GetText(), c.first);
        EXPECT_EQ(ActionButton(0)->GetTooltip(), c.first);
    }
    ChooseMode(5);
    EXPECT_EQ(ActionButton(1)->GetText(), u"@JoystickGuidedMissilePitch");
    // Changing mode is a view change, not an edit.
    EXPECT_FALSE(window->IsChanged());
}

TEST_F(VideoJoystickUITest, ChoosingAnotherActionsAxisSwapsAndUnassignedTakesNothing) {
    devices.AddJoystick(Stick("Stick", 0xFF));
    Open({"setoption \"joystick0 flight vehicle yaw\" \"x axis\"",
          "setoption \"joystick0 flight vehicle pitch\" \"y axis\"",
          "setoption \"joystick0 flight vehicle strafe\" \"z axis\"",
          "setoption \"joystick0 flight vehicle throttle\" \"slider1\""});
    ChooseMode(2);
    // With all eight axes present, the row index equals the axis number: x is row 0 and y is row
    // 1. That holds only for a device without gaps.
    EXPECT_EQ(ActionDropdown(0)->GetSelectedItemIndex(), 0);
    EXPECT_EQ(ActionDropdown(1)->GetSelectedItemIndex(), 1);

    Choose(ActionDropdown(1), 0);  // pitch takes yaw's x axis
    // Picking an axis in a slot's drop-down also makes that slot the current action.
    EXPECT_EQ(window->GetCurrentAction(), 1);
    // Traced: yaw held axis 0 and pitch axis 1. Pitch picks 0, so yaw receives pitch's old axis 1,
    // and no axis ends up on two actions.
    EXPECT_EQ(Working(2).axis[1], 0);
    EXPECT_EQ(Working(2).axis[0], 1);
    EXPECT_EQ(ActionDropdown(0)->GetSelectedItemIndex(), 1);
    EXPECT_TRUE(window->IsChanged());

    const int32_t unassigned = 8;           // every axis is listed, then Unassigned
    Choose(ActionDropdown(0), unassigned);  // yaw gives its axis up
    EXPECT_EQ(Working(2).axis[0], kJoystickAxisNone);
    EXPECT_EQ(Working(2).axis[1], 0);
    // Yaw already holds Unassigned here. If Unassigned were swapped like an axis, yaw would be
    // handed strafe's old axis 2.
    Choose(ActionDropdown(2), unassigned);  // strafe too: yaw keeps Unassigned
    EXPECT_EQ(Working(2).axis[2], kJoystickAxisNone);
    EXPECT_EQ(Working(2).axis[0], kJoystickAxisNone);
    EXPECT_EQ(ActionDropdown(0)->GetSelectedItemIndex(), unassigned);
    // The throttle's slider1 is axis 6, and none of the swaps above may touch it.
    EXPECT_EQ(Working(2).axis[3], 6);
    // Nothing reached the options yet.
    EXPECT_EQ(TheSettings().GetJoystickMapping(0, 2, 1), 0);

    // The guided missile's two missing slots show Unassigned as well, but
    // never take the axis yaw gives up.
    ChooseMode(5);
    // If yaw started out unassigned, giving up its axis below would prove nothing.
    ASSERT_NE(Working(5).axis[0], kJoystickAxisNone);
    Choose(ActionDropdown(0), unassigned);
    EXPECT_EQ(Working(5).axis[0], kJoystickAxisNone);
    // Slots 2 and 3 do not exist in this mode, so they keep their marker value. A swap that looked
    // only for a slot showing Unassigned would give them yaw's old axis.
    EXPECT_EQ(Working(5).axis[2], kJoystickUnassigned);
    EXPECT_EQ(Working(5).axis[3], kJoystickUnassigned);
}

TEST_F(VideoJoystickUITest, TheAxisListHoldsTheDevicesAxesThenUnassigned) {
    devices.AddJoystick(Stick("Stick", 0x7B));  // no Z, no second slider
    devices.AddJoystick(Stick("Pedals", 0x04));
    Open({"setoption \"joystick0 flight vehicle strafe\" \"z axis\"",
          "setoption \"joystick1 flight vehicle yaw\" \"z axis\""});
    UIDataSource* list = Widget<UIDataSource>("JoystickActionDataSource");
    // Mask 0x7B has six axes, X, Y, RX, RY, RZ and S1, and the Unassigned row makes seven.
    ASSERT_EQ(list->GetChildCount(), 7);
    EXPECT_EQ(list->GetChildByIndex(2)->GetName(), "RX");
    // Once Z is missing, row and axis number part ways: RX is row 2 but axis 3. The item's id
    // carries the axis number, so code that maps a pick to an axis must use the id and not the
    // row.
    EXPECT_EQ(list->GetChildByIndex(2)->GetId(), 3);
    EXPECT_EQ(list->GetChildByIndex(6)->GetName(), "Unassigned");
    EXPECT_EQ(list->GetChildByIndex(6)->GetId(), kJoystickAxisNone);
    UIDataSource* modes = Widget<UIDataSource>("JoystickConfigDataSource");
    ASSERT_EQ(modes->GetChildCount(), 8);
    std::u16string text;
    ASSERT_TRUE(modes->GetChildByIndex(3)->GetProperty("index", text));
    EXPECT_EQ(text, u"3");
    ASSERT_TRUE(modes->GetChildByIndex(3)->GetProperty("name", text));
    EXPECT_EQ(text, u"[@JoystickModeLightning]");  // no string table in the test

    ChooseMode(2);
    // Strafe's Z axis is missing on this device: no item shows it.
    EXPECT_EQ(ActionDropdown(2)->GetSelectedItemIndex(), -1);

    // The second device: its list, and the mode list still on the mode.
    EXPECT_FALSE(Widget<UICheckbox>("Joy3Checkbox")->IsEnabled());
    EXPECT_TRUE(Widget<UICheckbox>("Joy2Checkbox")->IsEnabled());
    // A click on a disabled tab must change neither the current device nor the tab that is
    // checked.
    Click(Widget<UICheckbox>("Joy3Checkbox"));  // no third device
    EXPECT_EQ(window->GetCurrentDevice(), 0);
    EXPECT_TRUE(Widget<UICheckbox>("Joy1Checkbox")->IsChecked());
    Click(Widget<UICheckbox>("Joy2Checkbox"));
    EXPECT_EQ(window->GetCurrentDevice(), 1);
    EXPECT_TRUE(Widget<UICheckbox>("Joy2Checkbox")->IsChecked());
    EXPECT_FALSE(Widget<UICheckbox>("Joy1Checkbox")->IsChecked());
    // The same data source is refilled when the device changes, so the pointer taken earlier still
    // serves. The pedals have Z and the Unassigned row.
    ASSERT_EQ(list->GetChildCount(), 2);
    EXPECT_EQ(list->GetChildByIndex(0)->GetName(), "Z");
    EXPECT_EQ(window->GetCurrentMode(), 2);
    EXPECT_EQ(Widget<UIDropdownbox>("JoystickKeymapSelectionDropdown")->GetSelectedItemIndex(), 2);
    // Z is axis 2 but the pedals' first entry, hence row 0.
    EXPECT_EQ(ActionDropdown(0)->GetSelectedItemIndex(), 0);   // yaw on Z
    EXPECT_EQ(ActionDropdown(1)->GetSelectedItemIndex(), -1);  // pitch on Y, which it lacks
}

TEST_F(VideoJoystickUITest, WithoutAJoystickTheTabsAreOffAndTheGraphHasNoCurve) {
    Open();
    for (const char* tab : {"Joy1Checkbox", "Joy2Checkbox", "Joy3Checkbox"}) {
        // The tabs stay on the page but are disabled and let input pass, so their absence is not
        // what blocks a click.
        EXPECT_TRUE(Widget<UICheckbox>(tab)->IsVisible());
        EXPECT_FALSE(Widget<UICheckbox>(tab)->IsEnabled());
        EXPECT_FALSE(Widget<UICheckbox>(tab)->HasFlag(UIWidget::kAbsorbsInput));
    }
    UIDataSource* list = Widget<UIDataSource>("JoystickActionDataSource");
    // Unassigned is listed even with no device, so the list is never empty here.
    ASSERT_EQ(list->GetChildCount(), 1);
    EXPECT_EQ(list->GetChildByIndex(0)->GetName(), "Unassigned");
    EXPECT_TRUE(Widget<UIText>("NoDisplayAvailable")->IsVisible());
    // The marker rests at the middle of the grid's bottom.
    window->Update();
    // That is 395,397: the bottom middle is 400,400, less half of the marker's 10 by 6.
    EXPECT_EQ(Widget<UIText>("JoystickPosText")->GetLocation(), UIPoint(300 + 100 - 5, 400 - 3));
}

TEST_F(VideoJoystickUITest, SliderAxesShowTheCentrePointStickAxesTheCurveSliders) {
    devices.AddJoystick(Stick("Stick", 0xFF));
    const struct {
        const char* axis;
        bool stick;
    } cases[] = {{"x axis", true},
                 {"z rotation", true},
                 {"slider1", false},
                 {"slider2", false},
                 {"none", false}};
    for (const auto& c : cases) {
        Run(std::string("setoption \"joystick0 ground vehicle turn\" \"") + c.axis + "\"");
        // The first pass has no window yet, and Open runs the line again once the settings are
        // made. Later passes keep the same page and window, so Reload has to switch the sliders by
        // itself, in both directions.
        if (!window) {
            Open({std::string("setoption \"joystick0 ground vehicle turn\" \"") + c.axis + "\""});
        } else {
            window->Reload();
        }
        for (int v : {kJoystickSensitivity, kJoystickCurvature, kJoystickSaturation}) {
            EXPECT_EQ(Slider(v)->IsVisible(), c.stick) << c.axis << " " << v;
            EXPECT_EQ(Slider(v)->IsEnabled(), c.stick) << c.axis << " " << v;
            EXPECT_EQ(Label(v)->IsVisible(), c.stick) << c.axis << " " << v;
        }
        // An action without an axis is treated like a slider axis: it shows the centre point and
        // hides the three curve sliders. The dead zone is shown in each of the cases.
        EXPECT_EQ(Slider(kJoystickCenterPoint)->IsVisible(), !c.stick) << c.axis;
        EXPECT_EQ(Label(kJoystickCenterPoint)->IsVisible(), !c.stick) << c.axis;
        EXPECT_TRUE(Slider(kJoystickDeadZone)->IsVisible()) << c.axis;
        EXPECT_TRUE(Label(kJoystickDeadZone)->IsVisible()) << c.axis;
    }
}

TEST_F(VideoJoystickUITest, OptionValuesLoadOnTheSliderScale) {
    devices.AddJoystick(Stick("Stick", 0xFF));
    Open({"setoption \"joystick0 ground vehicle turn\" \"x axis\"",
          "setoption \"joystick0 ground vehicle x axis sensitivity\" \"1.0\"",
          "setoption \"joystick0 ground vehicle x axis curvature\" \"0.01\"",
          "setoption \"joystick0 ground vehicle x axis dead zone\" \"0\"",
          "setoption \"joystick0 ground vehicle x axis saturation\" \"1\"",
          "setoption \"joystick0 ground vehicle x axis center point\" \"0\""});
    // Each slider runs from 0 to 1000 over its value's own range. The centre point runs from -1 to
    // 1, so an option of 0 lands in the middle, at 500.
    EXPECT_EQ(Slider(kJoystickSensitivity)->GetValue(), 1000);
    EXPECT_EQ(Slider(kJoystickCurvature)->GetValue(), 0);  // 1000 - 0.99 x 1010.101
    EXPECT_EQ(Slider(kJoystickDeadZone)->GetValue(), 0);
    EXPECT_EQ(Slider(kJoystickSaturation)->GetValue(), 1000);
    EXPECT_EQ(Slider(kJoystickCenterPoint)->GetValue(), 500);
    const float* v = Working(0).values[0];
    EXPECT_FLOAT_EQ(v[kJoystickSensitivity], 1000.0f);
    // The scale factor is rounded, 0.99 x 1010.101 = 999.99999, so the unrounded table value can
    // miss zero by a hair and needs a tolerance.
    EXPECT_NEAR(v[kJoystickCurvature], 0.0f, 0.01f);
    EXPECT_NEAR(v[kJoystickDeadZone], 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(v[kJoystickCenterPoint], 500.0f);
}

// Checks the conversion both ways at the ends of the scale. The dead zone stops at 0.49 and the
// saturation starts at 0.51, so no slider setting can make the two meet or cross.
TEST(JoystickActionTablesTest, SliderEndsMapToEachValuesRange) {
    const struct {
        JoystickValue value;
        float atZero;
        float atTop;
    } cases[] = {{kJoystickSensitivity, 0.01f, 1.0f},
                 {kJoystickCurvature, 0.01f, 1.0f},
                 {kJoystickDeadZone, 0.0f, 0.49f},
                 {kJoystickSaturation, 0.51f, 1.0f},
                 {kJoystickCenterPoint, -1.0f, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(JoystickActionTables::ToTable(c.value, 0.0f), c.atZero, 1e-6f) << c.value;
        EXPECT_FLOAT_EQ(JoystickActionTables::ToTable(c.value, 1000.0f), c.atTop) << c.value;
        // Past either end the table value stays in range.
        EXPECT_NEAR(JoystickActionTables::ToTable(c.value, -500.0f), c.atZero, 1e-6f);
        EXPECT_FLOAT_EQ(JoystickActionTables::ToTable(c.value, 4000.0f), c.atTop);
        EXPECT_FLOAT_EQ(JoystickActionTables::ToSlider(c.value, c.atTop), 1000.0f);
        // -5 lies below the lowest lower end, the centre point's -1, so it must clamp to slider 0
        // for each of the values.
        EXPECT_FLOAT_EQ(JoystickActionTables::ToSlider(c.value, -5.0f), 0.0f);
    }
    EXPECT_FLOAT_EQ(JoystickActionTables::ToSlider(kJoystickCenterPoint, 0.0f), 500.0f);
}

TEST_F(VideoJoystickUITest, SliderZeroStoresEachValuesFloorOnApply) {
    devices.AddJoystick(Stick("Stick", 0xFF));
    Open({"setoption \"joystick0 ground vehicle turn\" \"x axis\"",
          "setoption \"joystick0 ground vehicle throttle\" \"slider1\""});
    // This moves all the sliders, including the centre point, which is hidden while the current
    // action is on the x axis.
    for (int v = 0; v < kJoystickValueCount; ++v) {
        Slider(v)->SetValue(0, true);
    }
    EXPECT_TRUE(window->IsChanged());
    // The throttle (slot 3) runs on a slider axis: its centre point.
    Click(ActionButton(3));
    EXPECT_EQ(window->GetCurrentAction(), 3);
    // These getters take device, mode and axis, not action: 6 is slider1, the throttle's axis. The
    // value is read before the move to show that the slider alone leaves the options as they were.
    const float before = TheSettings().GetJoystickCenterPoint(0, 0, 6);
    Slider(kJoystickCenterPoint)->SetValue(0, true);
    EXPECT_FLOAT_EQ(TheSettings().GetJoystickCenterPoint(0, 0, 6), before);  // not yet

    window->Apply();
    Settings& s = TheSettings();
    // A slider at zero does not store zero across the board: sensitivity and curvature stop at
    // 0.01, saturation at 0.51, and the centre point goes to -1.
    EXPECT_NEAR(s.GetJoystickSensitivity(0, 0, 0), 0.01f, 1e-6f);
    EXPECT_NEAR(s.GetJoystickCurvature(0, 0, 0), 0.01f, 1e-6f);
    EXPECT_NEAR(s.GetJoystickDeadZone(0, 0, 0), 0.0f, 1e-6f);
    EXPECT_NEAR(s.GetJoystickSaturation(0, 0, 0), 0.51f, 1e-6f);
    EXPECT_FLOAT_EQ(s.GetJoystickCenterPoint(0, 0, 6), -1.0f);
    // The game profile of the mode took them too.
    const ResponseSet* profile = s.GetJoystickProfile(0, 0);
    ASSERT_NE(profile, nullptr);
    EXPECT_NEAR(profile->axes[0].saturation, 0.51f, 1e-6f);
    EXPECT_FLOAT_EQ(profile->axes[6].centrePoint, -1.0f);
}

TEST_F(VideoJoystickUITest, ApplyReachesTheOptionsMappingsReverseFlagsAndProfiles) {
    devices.AddJoystick(Stick("Stick", 0xFF));
    Open({"setoption \"joystick0 flight vehicle yaw\" \"x axis\"",
          "setoption \"joystick0 flight vehicle pitch\" \"y axis\""});
    ChooseMode(2);
    Choose(ActionDropdown(0), 3);  // yaw on the X rotation
    // The checkbox works on the current action, which the pick above made yaw, so slot 0 gets the
    // flag.
    Click(Widget<UICheckbox>("CheckInvertInput"));
    EXPECT_EQ(Working(2).invert[0], 1);
    Slider(kJoystickDeadZone)->SetValue(500, true);
    Settings& s = TheSettings();
    EXPECT_EQ(s.GetJoystickMapping(0, 2, 1), 0);
    EXPECT_FALSE(s.GetJoystickReverse(0, 2, 3));

    window->Apply();
    EXPECT_EQ(s.GetJoystickMapping(0, 2, 1), 3);
    // Axis 3 was free, so nothing was swapped and pitch keeps the y axis.
    EXPECT_EQ(s.GetJoystickMapping(0, 2, 2), 1);
    // The reverse flag is stored by axis, so it is found under yaw's new axis 3.
    EXPECT_TRUE(s.GetJoystickReverse(0, 2, 3));
    // Slider 500 gives 0.49 - 500 x 0.00049 = 0.245, the same number the profile must hold below.
    EXPECT_NEAR(s.GetJoystickDeadZone(0, 2, 3), 0.49f - 500 * 0.00049f, 1e-5f);
    const ResponseSet* profile = s.GetJoystickProfile(0, 2);
    ASSERT_NE(profile, nullptr);
    // Inverting flips the axis relative to its base sign, so the expected sign is not simply -1.
    EXPECT_FLOAT_EQ(profile->axes[3].sign, -AxisResponse::kBaseSign[3]);
    EXPECT_NEAR(profile->axes[3].deadZone, 0.245f, 1e-5f);
    // Applied values are the saved ones a revert returns to.
    EXPECT_EQ(window->GetTables().Saved(0, 2).axis[0], 3);
}

TEST_F(VideoJoystickUITest, RevertRestoresEveryModeAndPreviewsTheShownOne) {
    devices.AddJoystick(Stick("Stick", 0xFF));
    Open({"setoption \"joystick0 ground vehicle turn\" \"x axis\"",
          "setoption \"joystick0 flight vehicle yaw\" \"x axis\"",
          "setoption \"joystick0 flight vehicle x axis dead zone\" \"0.2\"",
          "setoption \"joystick0 ground vehicle x axis dead zone\" \"0.1\""});
    // A copy, not a reference, since Working returns the live record that the edits below change.
    const JoystickActionRecord flight = Working(2);
    Slider(kJoystickDeadZone)->SetValue(900, true);  // ground vehicle
    ChooseMode(2);
    Slider(kJoystickDeadZone)->SetValue(100, true);
    // Pitch takes yaw's x axis, so the revert has a swapped mapping to undo as well as slider
    // values.
    Choose(ActionDropdown(1), 0);

    window->Revert();
    for (int mode : {0, 2}) {
        const JoystickActionRecord& saved = window->GetTables().Saved(0, mode);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(Working(mode).axis[k], saved.axis[k]) << mode << " " << k;
            EXPECT_FLOAT_EQ(Working(mode).values[k][kJoystickDeadZone],
                            saved.values[k][kJoystickDeadZone]);
        }
    }
    // The loop compares working against saved, which would also pass if an edit had leaked into
    // both. The copy taken before the edits rules that out.
    EXPECT_EQ(Working(2).axis[0], flight.axis[0]);
    // The preview holds the shown mode's (flight) x axis values, not the
    // ground vehicle's, though that mode was also edited.
    ASSERT_NE(window->GetPreviewSet(), nullptr);
    // 0.2 is the flight dead zone and 0.1 the ground one, so the wrong mode's values cannot pass.
    // The tolerance allows for the trip through the slider scale and back.
    EXPECT_NEAR(window->GetPreviewSet()->axes[0].deadZone, 0.2f, 1e-3f);
    // The options were never touched.
    EXPECT_NEAR(TheSettings().GetJoystickDeadZone(0, 0, 0), 0.1f, 1e-6f);
}

TEST_F(VideoJoystickUITest, PressingTheCurrentActionChangesNothing) {
    devices.AddJoystick(Stick("Stick", 0xFF));
    Open({"setoption \"joystick0 ground vehicle turn\" \"x axis\"",
          "setoption \"joystick0 ground vehicle throttle\" \"slider1\""});
    Click(ActionButton(0));
    EXPECT_EQ(window->GetCurrentAction(), 0);
    EXPECT_FALSE(window->IsChanged());
    EXPECT_TRUE(Widget<UIImage>("GraphConnector1A")->IsVisible());
    Click(ActionButton(3));
    EXPECT_EQ(window->GetCurrentAction(), 3);
    // Selecting another action marks the window changed, unlike a change of mode, even though no
    // axis or value was edited.
    EXPECT_TRUE(window->IsChanged());
    EXPECT_FALSE(Widget<UIImage>("GraphConnector1A")->IsVisible());
    EXPECT_TRUE(Widget<UIImage>("GraphConnector4A")->IsVisible());
    EXPECT_TRUE(Widget<UIImage>("GraphConnector4B")->IsVisible());
    // The throttle's slider axis: the sliders switch with the action.
    EXPECT_TRUE(Slider(kJoystickCenterPoint)->IsVisible());
    EXPECT_FALSE(Slider(kJoystickSensitivity)->IsVisible());
}

TEST(JoystickResponseGraphTest, LongCurvesAreDecimatedShortOnesDrawnWhole) {
    // The used column lists the pairs that are kept. 100 pairs keep each 11th and 41 keep each
    // 5th, and the last pair is kept in both, so the curve reaches its right end. A single pair
    // gives no points, because a segment needs two.
    const struct {
        size_t pairs;
        std::vector<size_t> used;
    } cases[] = {{100, {0, 11, 22, 33, 44, 55, 66, 77, 88, 99}},
                 {41, {0, 5, 10, 15, 20, 25, 30, 35, 40}},
                 {2, {0, 1}},
                 {1, {}}};
    for (const auto& c : cases) {
        JoystickResponseGraph::Curve curve;
        for (size_t i = 0; i < c.pairs; ++i) {
            // Spreads x evenly from -1 to 1; the condition avoids a division by zero when there is
            // one pair.
            const float x = c.pairs > 1 ? -1.0f + 2.0f * i / (c.pairs - 1) : 0.0f;
            curve.emplace_back(x, x * 0.5f);
        }
        const std::vector<UIFloatPoint> points = JoystickResponseGraph::CurvePoints(curve);
        std::vector<UIFloatPoint> expected;
        // The points are separate segments, two ends each, so inner points appear twice: kept
        // pairs 0, 5, 10 give 0, 5, 5, 10. Writing the test as j + 1 < size keeps an empty list
        // from wrapping around.
        for (size_t j = 0; j + 1 < c.used.size(); ++j) {
            for (size_t i : {c.used[j], c.used[j + 1]}) {
                // x goes from -1..1 to 0..1 and the height is measured from the top, so the pair
                // (-1, -0.5) becomes (0, 0.5). The sign of the response is dropped.
                expected.emplace_back((curve[i].first + 1.0f) * 0.5f,
                                      1.0f - std::fabs(curve[i].second));
            }
        }
        EXPECT_EQ(points, expected) << c.pairs;
    }
    // Forty pairs are still drawn whole: 39 segments with two ends make 78 points.
    JoystickResponseGraph::Curve forty(40, {0.5f, 2.0f});
    const std::vector<UIFloatPoint> points = JoystickResponseGraph::CurvePoints(forty);
    ASSERT_EQ(points.size(), 78u);
    EXPECT_EQ(points[0], UIFloatPoint(0.75f, 0.0f));  // |y| past 1 is clamped
}

TEST_F(VideoJoystickUITest, TheCurveIsDrawnOverTheGridAndTheMarkerFollowsTheStick) {
    const int32_t index = devices.AddJoystick(Stick("Stick", 0xFF));
    Open({"setoption \"joystick0 ground vehicle turn\" \"x axis\"",
          "setoption \"joystick0 ground vehicle x axis dead zone\" \"0\""});
    window->DrawResponseGraph();
    UIPolyLine* line = nullptr;
    UIObjectList children;
    page->GetChildren(children);
    ASSERT_GT(children.size(), 2u);
    // The line is looked up by its place among the page's children, so a change in the order in
    // which it is inserted breaks the test here. The null check then catches another widget in
    // that place.
    line = dynamic_cast<UIPolyLine*>(children[2]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetLocation(), UIPoint(300, 300));
    EXPECT_EQ(line->GetSize(), UIPoint(200, 100));
    EXPECT_FALSE(Widget<UIText>("NoDisplayAvailable")->IsVisible());

    JoystickResponseGraph::Curve curve;
    // Reads the curve again with the window's own preview set, so the expected segments come from
    // the same data as the drawn ones.
    ASSERT_TRUE(
        DirectInputJoystick::GetInstance()->GetResponseCurve(0, window->GetPreviewSet(), 0, curve));
    // Above this size the curve would be decimated, and the count of 2 x (pairs - 1) points below
    // would no longer hold.
    ASSERT_LE(curve.size(), JoystickResponseGraph::kFullCurvePairs);
    uitest::RecordingCanvas canvas;
    page->Render(canvas);
    size_t segments = 0;
    for (const std::vector<UIColor>& colors : canvas.quadColors) {
        // White with alpha 191 tells the line's quads from others on the page.
        segments += colors[0] == UIColor(255, 255, 255, 191) ? 1 : 0;
    }
    // One quad per segment of the line; a curve's repeated pair (its knee
    // at the dead zone's end) makes a segment of no length, which is not
    // drawn.
    const std::vector<UIFloatPoint> points = JoystickResponseGraph::CurvePoints(curve);
    ASSERT_EQ(points.size(), 2 * (curve.size() - 1));
    size_t drawn = 0;
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        drawn += points[i] == points[i + 1] ? 0 : 1;
    }
    EXPECT_EQ(segments, drawn);
    // Without this, a curve with nothing to draw would pass the comparison as zero against zero.
    EXPECT_GT(drawn, 10u);

    devices.GetJoystick(index).state.axes[0] = 10000;  // full right
    window->Update();
    // x: right edge of the grid; y: full response at the top.
    EXPECT_EQ(Widget<UIText>("JoystickPosText")->GetLocation(), UIPoint(300 + 200 - 5, 300 - 3));
    // The device has its game profile back after the frame.
    EXPECT_EQ(options.host.used[0], TheSettings().GetJoystickProfile(0, 0));

    // Unassigned: no curve, the line is emptied.
    Choose(ActionDropdown(0), 8);
    EXPECT_TRUE(Widget<UIText>("NoDisplayAvailable")->IsVisible());
    // The canvas keeps what it recorded, so the first render's quads must be dropped before
    // counting again.
    canvas.quadColors.clear();
    page->Render(canvas);
    EXPECT_EQ(canvas.quadColors.size(), 0u);
}

TEST_F(VideoJoystickUITest, DetachLeavesNoCallbacksAndReturnsThePreview) {
    devices.AddJoystick(Stick("Stick", 0xFF));
    Open();
    DirectInputJoystick* joystick = DirectInputJoystick::GetInstance();
    window->Update();
    UISliderbar* slider = Slider(kJoystickDeadZone);
    EXPECT_EQ(slider->GetCallbackCount(), 1u);
    // Puts the preview on the device by hand, as if the window were detached in the middle of
    // previewing. Detaching frees that set, so it must first take it off the device.
    joystick->UseResponseSet(0, const_cast<ResponseSet*>(window->GetPreviewSet()));
    window->DetachWidget();
    EXPECT_EQ(slider->GetCallbackCount(), 0u);
    EXPECT_EQ(window->GetPreviewSet(), nullptr);
    // The device went back to its own set: its curve reads without the
    // freed preview.
    std::vector<std::pair<float, float>> curve;
    EXPECT_TRUE(joystick->GetResponseCurve(0, nullptr, 0, curve));
    // With the callback gone, a slider that outlives the attachment can no longer mark the window
    // changed.
    slider->SetValue(10, true);
    EXPECT_FALSE(window->IsChanged());
}

TEST_F(VideoJoystickUITest, AnEditSurvivesALayoutSave) {
    // A window move saves the layout, which clears the window base's
    // layout-changed bit; the unsaved joystick edit must not go with it.
    HUDLayoutFile layout{mFolder.Join("user_ui.lst")};
    // Declared after the layout file, so the registration ends before the object it points to is
    // destroyed.
    ScopedService<HUDLayoutFile> scoped{&layout};
    devices.AddJoystick(Stick("Stick", 0xFF));
    Open({"setoption \"joystick0 ground vehicle turn\" \"x axis\""});
    // Selecting another action is enough to mark the window changed.
    Click(ActionButton(2));
    ASSERT_TRUE(window->IsChanged());
    window->SetPersistent(true);
    (void)window->SaveLayout();
    // The cleared flag and the file on disk show that the save really ran; otherwise the check
    // that the edit survived would mean nothing.
    EXPECT_FALSE(window->IsPersistent());
    EXPECT_TRUE(std::filesystem::exists(layout.path));
    EXPECT_TRUE(window->IsChanged());
    // The edit mark goes away only when it is cleared explicitly, not as a side effect of the
    // save.
    window->ClearChanged();
    EXPECT_FALSE(window->IsChanged());
}

}  // namespace
