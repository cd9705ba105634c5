// The options window's key-map page ("ui_keymapoptions.inc", included by
// the window's markup): the set drop-down, the device tabs, one mode page
// per key-map set whose rows are the actions that set's default file binds,
// the status line and the change and delete buttons, and the keyboard,
// mouse and joystick pages with their key caps.  Written from the default
// key maps so that every default binding has its row.
#include <cstdio>
#include <string>
#include <vector>

#include "samplecontent/SampleContent.h"

namespace samplecontent {

namespace {

// The editor's set names, in set order, with the sets' display texts.
struct SetName {
    // Written bare after "Page Name=" and "Data KeymapName=", so it must hold no space. It also
    // forms the mode page's name: "Soldier" gives "SoldierModePage".
    const char* name;
    const char* label;
};
// The order must match that of the scripts SampleKeyMapActions reads, since BuildKeyMapOptionsPage
// pairs the two by index alone: entry 3, Soldier, takes the actions of default_soldier_keymap.lst.
// An entry inserted here without its script shifts every later set onto the wrong actions.
constexpr SetName kSets[] = {
    {"Global", "@KeymapGlobal"},         {"Overhead", "@KeymapOverhead"},
    {"HUD", "@KeymapGeneral"},           {"Soldier", "@KeyMapSoldier"},
    {"SoldierMax", "@KeyMapSoldierMax"}, {"Vehicle", "@KeyMapVehicle"},
    {"Ground", "@KeymapGround"},         {"Air", "@KeymapAir"},
    {"Frame", "@KeymapFrame"},
};

// A cap: the key's name as the key maps write it, and what the cap shows.
struct Cap {
    // CapMarkup puts both strings between single quotes without escaping them, so neither may hold
    // a single quote; the Apostrophe key shows "Apo".
    const char* value;
    const char* text;
};

// Six rows of at most twelve caps, then the larger keys beside them.
const std::vector<std::vector<Cap>> kRows = {
    {{"F1", "F1"},
     {"F2", "F2"},
     {"F3", "F3"},
     {"F4", "F4"},
     {"F5", "F5"},
     {"F6", "F6"},
     {"F7", "F7"},
     {"F8", "F8"},
     {"F9", "F9"},
     {"F10", "F10"},
     {"F11", "F11"},
     {"F12", "F12"}},
    {{"1", "1"},
     {"2", "2"},
     {"3", "3"},
     {"4", "4"},
     {"5", "5"},
     {"6", "6"},
     {"7", "7"},
     {"8", "8"},
     {"9", "9"},
     {"0", "0"},
     {"Minus", "-"},
     {"Equal", "="}},
    {{"Q", "Q"},
     {"W", "W"},
     {"E", "E"},
     {"R", "R"},
     {"T", "T"},
     {"Y", "Y"},
     {"U", "U"},
     {"I", "I"},
     {"O", "O"},
     {"P", "P"},
     {"LBracket", "["},
     {"RBracket", "]"}},
    {{"A", "A"},
     {"S", "S"},
     {"D", "D"},
     {"F", "F"},
     {"G", "G"},
     {"H", "H"},
     {"J", "J"},
     {"K", "K"},
     {"L", "L"},
     {"Semicolon", ";"},
     {"Apostrophe", "Apo"},
     {"Backslash", "Bsl"}},
    {{"Z", "Z"},
     {"X", "X"},
     {"C", "C"},
     {"V", "V"},
     {"B", "B"},
     {"N", "N"},
     {"M", "M"},
     {"Comma", ","},
     {"Period", "."},
     {"Slash", "/"},
     {"Grave", "`"},
     {"CapsLock", "Cap"}},
    {{"LeftCtrl", "Ctl"},
     {"LeftAlt", "Alt"},
     {"Space", "Spc"},
     {"RightAlt", "AGr"},
     {"RightCtrl", "RCt"},
     {"NumPad0", "N0"},
     {"NumPad1", "N1"},
     {"NumPad2", "N2"},
     {"NumPad3", "N3"},
     {"NumPadAdd", "N+"},
     {"NumPadSub", "N-"},
     {"NumPadEnter", "NEn"}},
};
// The position in the list fixes both the cap's name and its place, four to a row. Delete, at
// index 5, becomes J6 at x = 5 % 4 * 40 = 40, y = 5 / 4 * 24 = 24. The sixteen caps fill the four
// rows of the 96-high Large page, so a seventeenth would fall outside it.
const std::vector<Cap> kLarge = {
    {"Escape", "Esc"},    {"Tab", "Tab"},        {"Backspace", "Bks"}, {"Enter", "Ent"},
    {"Insert", "Ins"},    {"Delete", "Del"},     {"Home", "Hom"},      {"End", "End"},
    {"PageUp", "PgU"},    {"PageDown", "PgD"},   {"UpArrow", "Up"},    {"DownArrow", "Dn"},
    {"LeftArrow", "Lft"}, {"RightArrow", "Rgt"}, {"LeftShift", "LSh"}, {"RightShift", "RSh"},
};
// Laid out two to a row in this order: index 2 becomes M3 at the start of the second row. Eight
// caps take four rows, and AppendMouse puts the wheel's two caps in the fifth by a fixed offset,
// so a ninth button would land on them.
const std::vector<Cap> kMouseCaps = {
    {"Mouse Button1", "@KeymapMouseLeft"},   {"Mouse Button2", "@KeymapMouseRight"},
    {"Mouse Button3", "@KeymapMouseMiddle"}, {"Mouse Button4", "@KeymapMouse4"},
    {"Mouse Button5", "@KeymapMouse5"},      {"Mouse Button6", "@KeymapMouse6"},
    {"Mouse Button7", "@KeymapMouse7"},      {"Mouse Button8", "@KeymapMouse8"},
};

constexpr int kCapWidth = 36;
constexpr int kCapHeight = 20;
// Two more than the cap's width, which leaves a gap between neighbours. Twelve caps end at 11 * 38
// + 36 = 454, just inside the 456-wide row page.
constexpr int kCapStep = 38;
// The row templates repeat this height as the literal 23 in their Size, so a change has to be made
// there too.
constexpr int kRowStep = 23;  // the key lists' row height, which the editor sets
// Eight rows of 23 make the lists 184 high. They start at y = 46 and end at 230, just above the
// device pages at 236.
constexpr int kListRows = 8;

// Begins with a space so that it can follow directly on an attribute or tag name. The buffer holds
// the longest case: 18 fixed characters and four 32-bit numbers of up to 11 characters make 62,
// plus the terminator.
std::string At(int x, int y, int w, int h) {
    char text[64];
    std::snprintf(text, sizeof text, " Location=%d,%d Size=%d,%d", x, y, w, h);
    return text;
}

// The name goes in unquoted and must be a single word, while value and text are quoted and may
// hold spaces, as "Mouse Button1" does. The height is the same for all caps; the width is the
// caller's.
std::string CapMarkup(const char* name, const Cap& cap, int x, int y, int w) {
    return std::string("<Checkbox Style=KeymapCap Name=") + name + " value='" + cap.value +
           "' Text='" + cap.text + "'" + At(x, y, w, kCapHeight) + "/>";
}

// The text is written without quotes, so it has to be one word without spaces, such as the "@"
// names passed here.
std::string Label(const char* text, int x, int y, int w, int h) {
    return std::string("<Text Font=FrontEndFont TextColor=#FFFFFF") + At(x, y, w, h) +
           " Text=" + text + "/>";
}

// This page carries no Visible=false, unlike the mouse and joystick pages that share its
// rectangle, so it is the one that shows at first.
void AppendKeyboard(std::string& m) {
    m += "<Page Name=KeyboardPage" + At(0, 236, 624, 154) + ">";
    for (size_t r = 0; r < kRows.size(); ++r) {
        m += "<Page Name=Row" + std::to_string(r + 1) + At(0, static_cast<int>(r) * 24, 456, 22) +
             ">";
        // Numbering starts again at K1 in each row, so a cap is identified by its row page and its
        // name together: K3 is F3 in Row1 but the 3 key in Row2.
        for (size_t k = 0; k < kRows[r].size(); ++k) {
            const std::string name = "K" + std::to_string(k + 1);
            m += CapMarkup(name.c_str(), kRows[r][k], static_cast<int>(k) * kCapStep, 0, kCapWidth);
        }
        m += "</Page>";
    }
    m += "<Page Name=Large" + At(464, 0, 160, 96) + ">";
    for (size_t k = 0; k < kLarge.size(); ++k) {
        const std::string name = "J" + std::to_string(k + 1);
        m += CapMarkup(name.c_str(), kLarge[k], static_cast<int>(k % 4) * 40,
                       static_cast<int>(k / 4) * 24, kCapWidth + 2);
    }
    // Large is closed first, so that Mode becomes its sibling under KeyboardPage and its y = 100
    // counts from that page, four below Large's end.
    m += "</Page><Page Name=Mode" + At(464, 100, 160, 54) + ">";
    const char* modifiers[][2] = {
        {"Shift", "@KeymapShift"}, {"Ctrl", "@KeymapCtrl"}, {"Alt", "@KeymapAlt"}};
    for (int i = 0; i < 3; ++i) {
        // Two to a row: Shift at (0, 0), Ctrl at (80, 0) and Alt below at (0, 26).
        m += std::string("<Checkbox Style=FrontEndCheck BackgroundOpacity=1 Name=") +
             modifiers[i][0] + " Text=" + modifiers[i][1] + At((i % 2) * 80, (i / 2) * 26, 78, 22) +
             "/>";
    }
    m += "</Page></Page>";
}

void AppendMouse(std::string& m) {
    m += "<Page Name=MousePage Visible=false" + At(0, 236, 624, 154) + ">";
    const char* checks[][2] = {{"FreelookCheck", "@KeymapFreelook"},
                               {"InvertMouseCheck", "@KeymapInvertMouse"},
                               {"SmoothingCheck", "@KeymapSmoothing"},
                               {"SteerCheck", "@KeymapSteer"},
                               {"ReversePilotCheck", "@KeymapReversePilot"}};
    for (int i = 0; i < 5; ++i) {
        m += std::string("<Checkbox Style=FrontEndCheck BackgroundOpacity=1 Name=") + checks[i][0] +
             " Text=" + checks[i][1] + At(0, i * 26, 200, 22) + "/>";
    }
    const char* sliders[][2] = {{"MouseSensitivitySlider", "@KeymapSensitivity"},
                                {"MouseSteerSensitivitySlider", "@KeymapSteerSensitivity"},
                                {"MouseAutoCenterSlider", "@KeymapAutoCenter"}};
    // Each label and its slider share a 26-high step: the bar starts 20 down and is 6 high, so it
    // ends where the next label begins.
    for (int i = 0; i < 3; ++i) {
        m += Label(sliders[i][1], 210, i * 26, 150, 22);
        m += std::string("<Sliderbar Style=OptionsSlider Name=") + sliders[i][0] +
             " LowerLimit=0 UpperLimit=1000" + At(210, i * 26 + 20, 150, 6) + "/>";
    }
    for (size_t i = 0; i < kMouseCaps.size(); ++i) {
        const std::string name = "M" + std::to_string(i + 1);
        m += CapMarkup(name.c_str(), kMouseCaps[i], 380 + static_cast<int>(i % 2) * 122,
                       static_cast<int>(i / 2) * 24, 118);
    }
    m += CapMarkup("MUp", {"Mouse Wheel Up", "@KeymapWheelUp"}, 380, 4 * 24, 118);
    m += CapMarkup("MDown", {"Mouse Wheel Down", "@KeymapWheelDown"}, 502, 4 * 24, 118);
    m += "</Page>";
}

// One page is built although there are three joystick tabs. The Name text and the texts under the
// caps are written empty, and the caps have no value attribute, unlike those CapMarkup makes.
void AppendJoystick(std::string& m) {
    m += "<Page Name=JoystickPage Visible=false" + At(0, 236, 624, 154) + "><Page Name=JoyLayout" +
         At(0, 0, 624, 154) + ">";
    m += "<Text Font=FrontEndFont Name=Name TextColor=#FFFFFF" + At(0, 0, 400, 22) + "/>";
    m += "<Button Style=FrontEndButton BackgroundColor=#2C4C84 BackgroundOpacity=1 "
         "Name=JoystickConfigureButton Text=@KeymapJoystickConfigure" +
         At(464, 0, 160, 24) + "/>";
    const struct {
        const char* name;
        int caps;
        int y;
    } layouts[] = {{"Normal", 12, 28}, {"Shifted", 12, 76}, {"POV", 4, 124}};
    for (const auto& layout : layouts) {
        m += std::string("<Page Name=") + layout.name + At(0, layout.y, 624, 46) + ">";
        for (int i = 0; i < layout.caps; ++i) {
            // J1 and onwards recur in all three layouts and in the keyboard's Large page, so a
            // lookup by name needs the enclosing page as well.
            const std::string n = std::to_string(i + 1);
            m += "<Checkbox Style=KeymapCap Name=J" + n + " Text=" + n +
                 At(i * 50, 0, 46, kCapHeight) + "/>";
            m += "<Text Font=FrontEndFont Name=J" + n + "Text TextColor=#C0C0C0" +
                 At(i * 50, 22, 46, 20) + "/>";
        }
        m += "</Page>";
    }
    m += "</Page></Page>";
}

// The three lists read the same PageData, so row n is the same action in each. Their widths and
// the scrollbar's add up to the page: 200 + 120 + 120 + 16 = 456.
void AppendModePage(std::string& m, const SetName& set, const std::vector<std::string>& actions) {
    m += std::string("<Page Name=") + set.name + "ModePage Visible=false" +
         At(0, 46, 456, kListRows * kRowStep) + "><DataSource Name=PageData>";
    // One row per distinct action, not per binding: the vehicle set's eight bindings give seven
    // rows, because both wheel directions change the fire mode. Action names go between single
    // quotes unescaped. An empty list still yields a page with an empty source.
    for (const std::string& action : actions) {
        m += "<Data ActionName='" + action + "'/>";
    }
    m += "</DataSource>";
    const int height = kListRows * kRowStep;
    m += "<Listbox Name=CommandList Style=KeymapRows DataSource=PageData "
         "RowTemplate=KeymapCommandRow BackgroundColor=#101820 BackgroundOpacity=1" +
         At(0, 0, 200, height) + "/>";
    m += "<Listbox Name=KeyList1 Style=KeymapRows DataSource=PageData RowTemplate=KeymapKey1Row "
         "BackgroundColor=#182430 BackgroundOpacity=1" +
         At(200, 0, 120, height) + "/>";
    m += "<Listbox Name=KeyList2 Style=KeymapRows DataSource=PageData RowTemplate=KeymapKey2Row "
         "BackgroundColor=#101820 BackgroundOpacity=1" +
         At(320, 0, 120, height) + "/>";
    m += "<Scrollbar Name=Scroll" + At(440, 0, 16, height) + "/></Page>";
}

}  // namespace

SampleFile BuildKeyMapOptionsPage() {
    const std::vector<std::vector<std::string>> actions = SampleKeyMapActions();
    std::string m = "<Page Name=KeymapOptionsPage" + At(8, 40, 624, 440) + " Visible=false>";
    m += "<CheckboxStyle Name=KeymapCap TextAlignment=Center TextAlignmentVertical=Center "
         "RStyleDefault=TabOff RStyleActivated=TabOn NormalTextStyle=FrontEndFont "
         "DisabledTextStyle=FrontEndFont NormalTextColor=#FFFFFF DisabledTextColor=#8890A0/>";
    m += "<ImageStyle Name=KeymapPickedRow><ImageFrame Name=Frame Source=ui_list_selected "
         "SourceRect=0,0,8,8/></ImageStyle>";
    m += "<GridStyle Name=KeymapPickedGrid Selected.Background=KeymapPickedRow/>";
    m += "<ListboxStyle Name=KeymapRows Layout=vertical GridStyle=KeymapPickedGrid/>";
    m += "<Template Name=KeymapCommandRow Size=200,23><Text Font=FrontEndFont Location=4,2 "
         "Size=196,21 TextColor=#FFFFFF>$localactionname$</Text></Template>";
    // Writes KeymapKey1Row and KeymapKey2Row, which differ only in the fields they read: $color1$
    // and $key1$, or $color2$ and $key2$. The 120 width matches the key lists in AppendModePage.
    for (const char* column : {"1", "2"}) {
        m += std::string("<Template Name=KeymapKey") + column +
             "Row Size=120,23><Text Font=FrontEndFont Location=0,2 Size=120,21 "
             "TextAlignment=Center TextColor=$color" +
             column + "$>$key" + column + "$</Text></Template>";
    }
    m += "<DataSource Name=KeymapSets>";
    for (const SetName& set : kSets) {
        m += std::string("<Data KeymapName=") + set.name + " Label='" + set.label + "'/>";
    }
    m += "</DataSource>";
    m += Label("@KeymapSetLabel", 0, 0, 90, 22);
    m += "<Dropdownbox Name=KeymapSelectionDropdown Style=OptionsDrop RowTemplate=OptionsRow "
         "DataSource=KeymapSets" +
         At(92, 0, 160, 22) + "/>";
    const char* tabs[][2] = {{"KeyboardCheckbox", "@KeymapKeyboardTab"},
                             {"MouseCheckbox", "@KeymapMouseTab"},
                             {"Joy1Checkbox", "@KeymapJoy1Tab"},
                             {"Joy2Checkbox", "@KeymapJoy2Tab"},
                             {"Joy3Checkbox", "@KeymapJoy3Tab"}};
    // Each tab starts four after the previous one ends, as in 264 + 84 + 4 = 352, and the last
    // ends at 564 + 60 = 624, the page's full width. Changing one width means moving the tabs
    // after it.
    const int tabX[] = {264, 352, 440, 502, 564};
    const int tabW[] = {84, 84, 58, 58, 60};
    for (int i = 0; i < 5; ++i) {
        m += std::string("<Checkbox BackgroundOpacity=1 Style=FrontEndTab Name=") + tabs[i][0] +
             " Text=" + tabs[i][1] + At(tabX[i], 0, tabW[i], 22) + "/>";
    }
    // The headings stand over the lists at x = 0, 200 and 320; the first is set in by 4, as the
    // command row's text is.
    m += Label("@KeymapCommandColumn", 4, 26, 196, 20);
    m += Label("@KeymapKey1Column", 200, 26, 120, 20);
    m += Label("@KeymapKey2Column", 320, 26, 120, 20);
    for (size_t i = 0; i < std::size(kSets); ++i) {
        // A set with no action list at its index gets an empty one, so each set in the drop-down
        // still has its mode page.
        AppendModePage(m, kSets[i], i < actions.size() ? actions[i] : std::vector<std::string>());
    }
    m += "<Text Font=FrontEndFont Name=StatusMessage TextColor=#FFD040" + At(464, 46, 160, 100) +
         "/>";
    m += "<Button Style=FrontEndButton BackgroundColor=#2C4C84 BackgroundOpacity=1 "
         "Name=ChangeBinding Text=@KeymapChange" +
         At(464, 150, 160, 24) + "/>";
    m += "<Button Style=FrontEndButton BackgroundColor=#2C4C84 BackgroundOpacity=1 "
         "Name=DeleteBinding Text=@KeymapDelete" +
         At(464, 180, 160, 24) + "/>";
    AppendKeyboard(m);
    AppendMouse(m);
    AppendJoystick(m);
    m += "</Page>\n";
    // The bytes are copied from the string's own range, so the file ends with the newline and has
    // no terminating zero.
    return {"ui_keymapoptions.inc", std::vector<uint8_t>(m.begin(), m.end())};
}

}  // namespace samplecontent
