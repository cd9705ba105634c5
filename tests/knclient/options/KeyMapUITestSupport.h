/*
 * Drives a key-map editor end to end against a page built from markup text, with a fake host
 * standing in for the UI module. The fixture's constructor writes default key-map files into a
 * temp folder, registers a scripted joystick and hands the host its joystick and settings; Open
 * then writes and loads the page, attaches the editor and makes the page visible. After Open,
 * tests act through Click and SelectRow and read results through CellOf, Status and Binds, or from
 * the host's recorded calls. The host borrows its pointers, so member order and the teardown order
 * in the destructor matter.
 */
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Services.h"
#include "core/text/TextConversion.h"
#include "knclient/input/InputEvents.h"
#include "knclient/input/Joystick.h"
#include "knclient/input/KeyMap.h"
#include "knclient/options/KeyMapUI.h"
#include "knclient/options/KeyMapUIHost.h"
#include "knclient/options/KeyMapUIRows.h"
#include "knclient/options/OptionsTestSupport.h"
#include "platform/input/ScriptedInputDevices.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UILog.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/markup/UILoader.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UISliderbar.h"
#include "ui/widgets/UIText.h"

// The UI module as the editor sees it: a string table of its own texts
// (unknown keys come back as themselves), a formatter of %s and %1..%6, a
// dialog page with OK and Cancel, and the calls it received.
class RecordingKeyMapUIHost : public KeyMapUIHost {
public:
    std::map<std::string, std::u16string> strings{
        {"@KeymapSaveError", u"Cannot write %s"},
        {"@KeymapDeleteBinding", u"Delete %1 from %2?"},
        {"@KeymapEditorShift", u"Umschalt"},
        {"@GA_Forward", u"Forward"},
    };
    // Grows in call order and is not cleared here, so a test that looks at a single step has to
    // clear it or remember its size first.
    std::vector<std::string> calls;
    bool capture = false;
    // Both pointers are borrowed: the fixture owns the objects and fills these in from its
    // constructor.
    Settings* settings = nullptr;
    DirectInputJoystick* joystick = nullptr;
    // Fewer than the eight mouse button boxes on the test page, so by default the page has boxes
    // for buttons the host does not report.
    int32_t mouseButtons = 5;
    bool wheel = true;
    // Keeps the last dialog alive after ShowMessageDialog returns. The next call replaces it, so
    // button and text pointers from an earlier dialog must not be used after that.
    UIRef<UIPage> dialog;

    void RefreshKeyLabels() override { calls.emplace_back("RefreshKeyLabels"); }
    void SetKeyboardCapture(bool on) override {
        capture = on;
        calls.emplace_back(on ? "SetKeyboardCapture 1" : "SetKeyboardCapture 0");
    }
    // Returns at once with the dialog built but nothing pressed; a test answers it later by
    // clicking DialogButton("Ok") or DialogButton("Cancel"). Only the flags are recorded, and the
    // string argument is ignored.
    bool ShowMessageDialog(int32_t flags, const std::string&, UIButton*& ok, UIButton*& cancel,
                           UIText*& text) override {
        calls.push_back("ShowMessageDialog " + std::to_string(flags));
        dialog = MakeUIRef<UIPage>();
        for (const char* name : {"Ok", "Cancel"}) {
            UIRef<UIButton> button = MakeUIRef<UIButton>();
            button->SetName(name);
            EXPECT_TRUE(dialog->AddChild(button.Get()));
        }
        UIRef<UIText> message = MakeUIRef<UIText>();
        message->SetName("Text");
        EXPECT_TRUE(dialog->AddChild(message.Get()));
        // The out pointers are looked up by the names given above, so those names and these paths
        // have to change together. They point into the dialog and own nothing.
        ok = static_cast<UIButton*>(dialog->GetChild("Ok"));
        cancel = static_cast<UIButton*>(dialog->GetChild("Cancel"));
        text = static_cast<UIText*>(dialog->GetChild("Text"));
        return true;
    }
    std::u16string LookUp(const std::string& key) override {
        const auto found = strings.find(key);
        return found != strings.end() ? found->second : ToWideString(key);
    }
    // Copies the format and replaces each placeholder that has an argument. "Delete %1 from %2?"
    // with "W" and "Forward" gives "Delete W from Forward?". A placeholder without an argument
    // stays as text, so with two arguments "%3" comes out as "%3", which makes a missing argument
    // visible in the result.
    std::u16string FormatText(const std::u16string& format,
                              const std::vector<std::u16string>& arguments) override {
        std::u16string out;
        // Counts the %s placeholders only; numbered ones do not move it, so in "%2 %s" the %s
        // still takes the first argument.
        size_t next = 0;
        for (size_t i = 0; i < format.size(); ++i) {
            if (format[i] == u'%' && i + 1 < format.size()) {
                const char16_t c = format[i + 1];
                // One past the last argument means "no match"; the range check below then lets the
                // percent sign through as ordinary text.
                size_t index = arguments.size();
                if (c == u's') {
                    index = next++;
                } else if (c >= u'1' && c <= u'6') {
                    index = static_cast<size_t>(c - u'1');
                }
                if (index < arguments.size()) {
                    out += arguments[index];
                    // Skips the character after the percent sign, while the loop's own step skips
                    // the sign itself.
                    ++i;
                    continue;
                }
            }
            out += format[i];
        }
        return out;
    }
    Settings* GetSettings() override { return settings; }
    DirectInputJoystick* GetJoystick() override { return joystick; }
    int32_t GetMouseButtonCount() const override { return mouseButtons; }
    bool HasMouseWheel() const override { return wheel; }

    // Null until the first dialog has been shown. Names are those given in ShowMessageDialog, "Ok"
    // and "Cancel".
    UIButton* DialogButton(const char* name) const {
        return dialog ? static_cast<UIButton*>(dialog->GetChild(name)) : nullptr;
    }
};

// Actions, in row order, of each set's test page.
struct SetRows {
    // Becomes the front of the page name, so "Soldier" yields "SoldierModePage". The strings are
    // held as bare pointers and must outlive the struct, which literals do.
    const char* set;
    std::vector<const char*> actions;
};

// The editor on a small key-map page loaded from markup in a temp folder,
// over key-map files of its own, a scripted joystick (4 buttons, one hat)
// and the options object.
class KeyMapUITest : public ::testing::Test {
protected:
    KeyMapUITest() : mLogSlot(&mLog) {
        // Each set's defaults; every set has a file so that every set loads.
        const std::map<std::string, std::string> defaults = {
            {"global", "km_addbinding \"Q\" \"@GA_ToggleSquadList\"\r\n"},
            {"overhead", "km_addbinding \"E\" \"@GA_PanMapUp\"\r\n"},
            {"", "km_addbinding \"A\" \"@GA_UseItem\"\r\n"},
            {"soldier",
             "km_addbinding \"W\" \"@GA_Forward\"\r\nkm_addbinding \"S\" \"@GA_Backward\"\r\n"
             "km_addbinding \"X\" \"@GA_Backward\"\r\nkm_addbinding \"C\" \"@GA_Backward\"\r\n"
             "km_addbinding \"Shift+W\" \"@GA_Jump\"\r\n"
             "km_addbinding \"JoystickButton2\" \"@GA_Forward\"\r\n"},
            {"soldier_max", "km_addbinding \"W\" \"@GA_Forward\"\r\n"},
            {"vehicle", "km_addbinding \"W\" \"@GA_Forward\"\r\n"},
            {"ground",
             "km_addbinding \"Z\" \"@GA_Brake\"\r\nkm_addbinding \"A\" \"@GA_Crouch\"\r\n"},
            // Air has no file at all: its working copy stays empty.
            {"bfm", "km_addbinding \"D\" \"@GA_Jump\"\r\n"},
        };
        for (const auto& [stem, lines] : defaults) {
            // An empty stem gives "default_keymap.lst" and "soldier" gives
            // "default_soldier_keymap.lst"; the underscore is added only when there is a stem.
            keys().WriteFile("default" + (stem.empty() ? "" : "_" + stem) + "_keymap.lst", lines);
        }
        platform::input::JoystickCaps caps;
        caps.productName = "Stick";
        caps.axisPresent[0] = true;
        caps.buttonCount = 4;
        caps.hatCount = 1;
        caps.buttonNames = {"Trigger", "Thumb", "Top", "Base"};
        devices.AddJoystick(caps);
        joystick = std::make_unique<DirectInputJoystick>(&devices);
        host.joystick = joystick.get();
        // The options fixture owns this object and a further options.Make() destroys it, so a test
        // that calls Make again must also set host.settings again.
        host.settings = &options.Make();
    }
    // The editor goes first because it works on the page and the host, then the references to
    // widgets, and the UI manager last. Left to the members' own destruction, the editor and page
    // would still be alive when DestroyInstance runs, since members are destroyed only after this
    // body.
    ~KeyMapUITest() override {
        editor.reset();
        page.Reset();
        host.dialog.Reset();
        UIManager::DestroyInstance();
    }

    KeyMapFixture& keys() { return options.keys; }

    // The page: device tabs, status, buttons, the set drop-down, keyboard
    // caps A, W, D, Z and S, the mouse page, the joystick page and a mode
    // page per set with the given rows.
    std::string Markup(const std::vector<SetRows>& sets) const {
        // The page starts hidden so that SetVisible(true) in Open is a real change that the
        // attached editor can react to. ListLook is the style which the lists of each mode page
        // refer to by name.
        std::string m =
            "<Page Name=KeymapOptionsPage Size=800,600 Visible=false>"
            "<ListboxStyle Name=ListLook Layout=vertical/>";
        m += "<Checkbox Name=KeyboardCheckbox/><Checkbox Name=MouseCheckbox/>";
        for (int j = 1; j <= 3; ++j) {
            m += "<Checkbox Name=Joy" + std::to_string(j) + "Checkbox/>";
        }
        m += "<Text Name=StatusMessage/><Button Name=DeleteBinding/><Button Name=ChangeBinding/>";
        // The drop-down lists the sets last first: items find their set by name.
        m += "<DataSource Name=SetNames>";
        for (int i = KeyMapUI::kSetCount - 1; i >= 0; --i) {
            m += std::string("<Data KeymapName=") + keymapui::kSetNames[i] + "/>";
        }
        m += "<Data KeymapName=global/>";
        m += "</DataSource><Dropdownbox Name=KeymapSelectionDropdown DataSource=SetNames/>";
        m += "<Page Name=KeyboardPage><Page Name=Row1>";
        // Numbers follow the list order: K1 is A, K2 is W, K3 is D, K4 is Z and K5 is S. Adding a
        // key in the middle would shift the names after it.
        int k = 1;
        for (const char* key : {"A", "W", "D", "Z", "S"}) {
            m += "<Checkbox Name=K" + std::to_string(k++) + " value=" + key + "/>";
        }
        m += "</Page><Page Name=Mode><Checkbox Name=Shift/><Checkbox Name=Ctrl/>"
             "<Checkbox Name=Alt/></Page></Page>";
        m += "<Page Name=MousePage><Checkbox Name=FreelookCheck/><Checkbox Name=InvertMouseCheck/>"
             "<Checkbox Name=SmoothingCheck/><Checkbox Name=SteerCheck/>"
             "<Checkbox Name=ReversePilotCheck/>";
        for (const char* slider :
             {"MouseSensitivitySlider", "MouseSteerSensitivitySlider", "MouseAutoCenterSlider"}) {
            m += std::string("<Sliderbar Name=") + slider + " UpperLimit=1000/>";
        }
        for (int i = 1; i <= 8; ++i) {
            m += "<Checkbox Name=M" + std::to_string(i) + " value='Mouse Button" +
                 std::to_string(i) + "'/>";
        }
        m += "<Checkbox Name=MUp value='Mouse Wheel Up'/><Checkbox Name=MDown "
             "value='Mouse Wheel Down'/></Page>";
        m += "<Page Name=JoystickPage><Page Name=JoyLayout><Text Name=Name/>"
             "<Button Name=JoystickConfigureButton/>";
        // The names J1 to J4 and J1Text to J4Text repeat in all three layouts, so a lookup needs
        // the layout in its path, as in "JoystickPage.JoyLayout.POV.J1".
        for (const char* layout : {"Normal", "Shifted", "POV"}) {
            m += std::string("<Page Name=") + layout + ">";
            for (int i = 1; i <= 4; ++i) {
                m += "<Checkbox Name=J" + std::to_string(i) + "/><Text Name=J" + std::to_string(i) +
                     "Text/>";
            }
            m += "</Page>";
        }
        m += "</Page></Page>";
        // The three lists of a set share one PageData, so a row index means the same action in the
        // command list and in both key lists. Rows are 20 high and lists 40, so two rows fit; a
        // set with three actions, such as Soldier in DefaultSets, has more rows than its lists can
        // show.
        for (const SetRows& set : sets) {
            m += std::string("<Page Name=") + set.set + "ModePage><DataSource Name=PageData>";
            for (const char* action : set.actions) {
                m += std::string("<Data ActionName='") + action + "'/>";
            }
            m += "</DataSource>";
            for (const char* rows : {"CommandRows", "Key1Rows", "Key2Rows"}) {
                m += std::string("<Template Name=") + rows +
                     " Size=120,20><Text Size=120,20>$localactionname$</Text></Template>";
            }
            m += "<Listbox Name=CommandList DataSource=PageData RowTemplate=CommandRows "
                 "Size=120,40 Style=ListLook/>"
                 "<Listbox Name=KeyList1 DataSource=PageData RowTemplate=Key1Rows Size=120,40 "
                 "Style=ListLook/>"
                 "<Listbox Name=KeyList2 DataSource=PageData RowTemplate=Key2Rows Size=120,40 "
                 "Style=ListLook/>"
                 "<Scrollbar Name=Scroll/></Page>";
        }
        return m + "</Page>";
    }

    // Loads the page, attaches the editor and shows the page (which loads
    // the working copies).
    void Open(const std::vector<SetRows>& sets = DefaultSets()) {
        keys().folder.Write("content/keymap.ui", Markup(sets));
        UILoader loader(keys().folder.Join("content"));
        page = loader.Load("keymap.ui", nullptr);
        ASSERT_TRUE(page);
        UIManager::GetInstance()->SetRootPage(page.Get());
        editor = std::make_unique<KeyMapUI>(host, KeyMapManager::GetInstance());
        editor->AttachPage(page.Get());
        // Comes last because showing the page triggers loading; the editor has to be attached by
        // then to take part in it.
        page->SetVisible(true);
    }
    // Tests address rows by position, so the order counts: Soldier row 1 is @GA_Backward. The
    // constructor binds that action to S, X and C, three chords for a page with two key lists,
    // while @GA_ToggleMouseLook gets no default binding there.
    static std::vector<SetRows> DefaultSets() {
        return {{"Global", {"@GA_ToggleSquadList", "@GA_NoSuchAction"}},
                {"HUD", {"@GA_UseItem", "@GA_Jump"}},
                {"Soldier", {"@GA_Forward", "@GA_Backward", "@GA_ToggleMouseLook"}},
                {"Vehicle", {"@GA_Forward", "@GA_Brake"}},
                {"Ground", {"@GA_Brake", "@GA_Crouch"}},
                {"Frame", {"@GA_Jump"}}};
    }

    // The cast is unchecked: T must be the widget's real type. A null from GetChild stays null,
    // and the path is dotted, as in "SoldierModePage.KeyList1".
    template <class T>
    T* Widget(const std::string& path) const {
        return static_cast<T*>(page->GetChild(path));
    }
    UIData* Row(const std::string& set, int32_t row) const {
        auto* rows = Widget<UIDataSource>(set + "ModePage.PageData");
        return rows != nullptr ? rows->GetChildByIndex(row) : nullptr;
    }
    // An empty result can mean no such row, no such property or an empty value, so a test
    // expecting an empty cell should know that the row exists.
    std::string CellOf(const std::string& set, int32_t row, const std::string& name) const {
        std::u16string value;
        UIData* data = Row(set, row);
        if (data == nullptr || !data->GetProperty(name, value)) {
            return {};
        }
        return ToUtf8(value);
    }
    std::string Status() const { return ToUtf8(Widget<UIText>("StatusMessage")->GetText()); }
    std::string StatusLocal() const {
        return ToUtf8(Widget<UIText>("StatusMessage")->GetLocalText());
    }
    static std::string ToUtf8(const std::u16string& text) {
        std::string out;
        ToNarrowString(text, out);
        return out;
    }
    // A click on a widget: button down and up at its corner.
    static void Click(UIWidget* widget) {
        ASSERT_NE(widget, nullptr);
        widget->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonDown, UIPoint(1, 1)));
        widget->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(1, 1)));
    }
    // Selects a row in a set's list as the user does (the select event fires).
    void SelectRow(const std::string& set, const std::string& list, int32_t row) {
        editor->SelectSet(keymapui::SetOfName(set));
        Widget<UIListbox>(set + "ModePage." + list)->SetSelectedItemIndex(row);
    }
    // The set's working key map binds the chord text to that action.
    bool Binds(int32_t set, const std::string& chord, const std::string& action) const {
        KeyChord parsed;
        int32_t found = -1;
        int32_t expected = -1;
        return KeyMap::ParseChord(chord, parsed.code, parsed.modifiers) &&
               KeyMap::FindActionByName(action, expected) &&
               editor->GetWorkingKeyMap(set)->FindActionForChord(parsed, found) &&
               found == expected;
    }

    // Declared first because the log's path below is taken from its folder; being first, it is
    // also destroyed last.
    OptionsFixture options;
    UILog mLog{options.keys.folder.Join("ui.log")};
    ScopedService<UILog> mLogSlot;
    RecordingKeyMapUIHost host;
    // The joystick keeps company with this object's address, so it is declared earlier and
    // outlives the joystick.
    platform::input::ScriptedInputDevices devices;
    std::unique_ptr<DirectInputJoystick> joystick;
    UIRef<UIPage> page;
    std::unique_ptr<KeyMapUI> editor;
};
