#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "knclient/input/KeyChord.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/ui/KNUIModule.h"
#include "knclient/ui/KorvaneUIScreens.h"
#include "ui/UIEventCallback.h"
#include "ui/UIRef.h"

class DirectInputJoystick;
class KeyMap;
class KeyMapUIHost;
class UIButton;
class UICheckbox;
class UIData;
class UIDataSource;
class UIDropdownbox;
class UIListbox;
class UIPage;
class UIScrollbar;
class UISliderbar;
class UIText;
class UIWidget;
struct JoystickValueRecord;
struct MouseEvent;

// The key-binding editor of the options screen's key-map tab: the actions of
// the nine key-map sets as list rows with two keyboard, two mouse and two
// keys per joystick, drawn keyboard, mouse and joystick pages whose key caps
// light up when bound, key capture and rebinding on working copies of the
// nine key maps, and the mouse options of the same tab.
//
// The class is split along its seams: attaching, sets, lists and events in
// KeyMapUI.cpp; key caps, rows and device pages in KeyMapUIPages.cpp;
// loading, defaults, files and mouse options in KeyMapUIFiles.cpp; capture,
// rebinding and deleting a binding in KeyMapUICapture.cpp.
class KeyMapUI : public KNUIModule, public UIEventCallback, public KorvaneUIKeyEditor {
public:
    static constexpr int32_t kSetCount = kKeyMapSetCount;
    static constexpr int32_t kJoystickTabs = 3;
    static constexpr int32_t kJoystickCaps = 20;
    // Columns: 1, 2 keyboard; 3, 4 mouse; 2j + 5, 2j + 6 joystick j.
    static constexpr int32_t kColumnCount = 2 * (2 + kJoystickTabs);
    static constexpr int32_t kCaptureMs = 10000;
    static constexpr int32_t kChordMs = 500;
    // Device pages.
    static constexpr int32_t kKeyboardPage = 0;
    static constexpr int32_t kMousePage = 1;
    static constexpr int32_t kFirstJoystickPage = 2;

    KeyMapUI(KeyMapUIHost& host, KeyMapManager& keyMaps);
    ~KeyMapUI() override;

    // Module operations.
    void AttachPage(UIPage* page) override;
    void DetachPage() override;
    // One step of the capture timer.
    void Update(uint32_t nowMs) override;

    // What the options screen calls.
    [[nodiscard]] bool Save();
    void Delete();
    void RestoreDefaults();
    void ReloadUserKeyMaps();
    void DiscardChanges();
    void LoadMouseOptions();
    void StoreMouseOptions();
    bool IsChanged() const { return mChanged; }
    // The configure button's request; reading it clears it.
    bool TakeJoystickConfigureRequest();
    bool IsPageVisible() const;

    // Widget events.
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxPressed(UIWidget* checkbox) override;
    void OnDropdownboxSelect(UIWidget* dropdown) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;
    void OnSliderbarChanged(UIWidget* slider) override;
    void OnScrollbarChanged(UIWidget* scrollbar) override;

    // Input forwarded by the UI module while the page is visible: key codes
    // of the keyboard layer, modifier bits 1 Shift, 2 Ctrl, 4 Alt.
    void OnCaptureKeyDown(uint32_t code, uint16_t modifiers);
    void OnCaptureKeyUp(uint32_t code, uint16_t modifiers);
    void OnCaptureMouse(const MouseEvent& event);
    void OnCaptureJoystick(const JoystickValueRecord& event);
    // The UI module's road to the same: the editor hears the devices while
    // its page shows, so outside a capture Shift still shows the Shift
    // layout and a joystick's button or stick shows that joystick's page.
    bool IsWaitingForInput() const override { return IsPageVisible(); }
    void OnKeyPressed(uint32_t code, uint16_t modifiers) override {
        OnCaptureKeyDown(code, modifiers);
    }
    void OnKeyReleased(uint32_t code, uint16_t modifiers) override {
        OnCaptureKeyUp(code, modifiers);
    }
    void OnMouseInput(const MouseEvent& event) override { OnCaptureMouse(event); }
    void OnJoystickInput(const JoystickValueRecord& record) override { OnCaptureJoystick(record); }

    // Editing steps.
    void SelectSet(int32_t set);
    void ReloadWorkingCopies();
    void SetCaptureMode(bool on);
    [[nodiscard]] bool ApplyCapturedBinding(const std::u16string& oldText,
                                            const std::u16string& newText);
    void DeleteSelectedBinding();
    void JumpToAction(UIWidget* cap);
    void FillRows();
    // The joystick (0..2) a key name's button or hat belongs to by the
    // running totals of the devices' counts; -1 for none attached.
    int32_t JoystickOfKeyName(const std::string& name) const;
    // The display and plain texts of the keys held during a capture: at
    // most one modifier (Shift, else Ctrl, else Alt), then every other key
    // by code, joined by "+".
    void BuildChordText(std::u16string& display, std::u16string& plain) const;

    // Read-outs.
    int32_t GetCurrentSet() const { return mCurrentSet; }
    int32_t GetCurrentDevicePage() const { return mDevicePage; }
    int32_t GetCaptureTimer() const { return mCapture.timer; }
    bool IsCapturing() const { return mCapture.timer > 0; }
    uint16_t GetModifierBits() const { return mModifierBits; }
    KeyMap* GetWorkingKeyMap(int32_t set) const;
    int32_t GetSelectedRow() const { return mSelectedRow; }
    int32_t GetSelectedColumn() const { return mSelectedColumn; }

    // Other spellings callers use.
    void Reload() { ReloadUserKeyMaps(); }
    void Discard() { DiscardChanges(); }
    void ResetToDefaults() { RestoreDefaults(); }
    void RefreshMouseWidgets() { LoadMouseOptions(); }
    void Store() { StoreMouseOptions(); }

private:
    // The widgets of one set's mode page.
    struct SetWidgets {
        UIPage* modePage = nullptr;
        UIDataSource* rows = nullptr;
        UIListbox* commandList = nullptr;
        UIListbox* keyList1 = nullptr;
        UIListbox* keyList2 = nullptr;
        UIScrollbar* scroll = nullptr;
    };
    // The joystick page's three layouts: caps and labels by button or
    // direction, null where the markup has none.
    struct JoystickLayout {
        UIPage* page = nullptr;
        std::vector<UICheckbox*> caps;
        std::vector<UIText*> labels;
    };
    enum Layout { kNormal = 0, kShifted = 1, kHats = 2, kLayoutCount = 3 };
    struct CaptureState {
        int32_t timer = 0;
        int32_t mouseLockout = 0;
        uint32_t lastUpdate = 0;
        bool updated = false;
        std::u16string savedText;
        std::u16string savedName;
        std::bitset<keycode::kCount> pressed;
    };

    // Attaching (KeyMapUI.cpp).
    void Register(UIWidget* widget);
    void AttachDeviceTabs();
    void AttachJoystickPage();
    void AttachMousePage();
    void AttachKeyboardPage();
    void AttachSets();
    void UnregisterAll();

    // Lists (KeyMapUI.cpp).
    void SyncLists(UIListbox* list);
    [[nodiscard]] bool CanEditSelection(bool forChange);
    void RefreshEditButtons();
    void OnWheel(UIWidget* list, const UIMessage& message);
    void SetModifierBits(uint16_t bits);
    const SetWidgets& Current() const { return mSets[static_cast<size_t>(mCurrentSet)]; }
    UIData* SelectedRowItem() const;
    void SetStatusKey(const std::string& key);
    void SetStatusText(const std::u16string& localText);

    // Pages and caps (KeyMapUIPages.cpp).
    void ShowDevicePage(int32_t index, UICheckbox* tab, UIPage* page);
    void RefreshKeyboardCaps();
    void RefreshMouseCaps();
    void RefreshJoystickCaps(int32_t joystick);
    void RefreshJoystickPage(int32_t joystick);
    void RefreshCurrentPage();
    void RefreshAllCaps();
    void ShowCapBinding(UICheckbox* cap, uint32_t code);
    bool SearchRelatedSets(UICheckbox* cap, int32_t set, uint32_t code, bool upward, bool downward);
    // The key code of a chord text when its modifiers are the editor's
    // modifier bits, else 0.
    uint32_t CodeOfChordText(const std::string& text) const;
    int32_t AttachedJoysticks() const;
    DirectInputJoystick* Joystick() const;

    // Files and options (KeyMapUIFiles.cpp).
    [[nodiscard]] bool WriteUserFile(int32_t set);

    // Capture (KeyMapUICapture.cpp).
    void StartCapture(int32_t extraLockout);
    int32_t CellColumn(int32_t devicePage) const;
    void RememberCell(int32_t devicePage);
    void WriteCapturedKey(const std::u16string& display, const std::u16string& plain);
    void FollowModifiers(uint16_t modifiers);
    void CaptureCode(uint32_t code);
    void ShowJoystickForCapture(int32_t joystick);
    void ClearChordInSet(int32_t set, KeyChord chord);
    void RemoveChordFromRow(UIDataSource* rows, const std::string& actionName,
                            const std::string& chordText);
    void OpenDeleteConfirmation();
    void CloseConfirmation();
    void FinishCapture();

    KeyMapUIHost& mHost;
    // The process's key maps, which the editor's working copies come from and
    // go back to; taken when the editor is made.
    KeyMapManager& mKeyMaps;
    bool mChanged = false;
    int32_t mSelectedColumn = 0;
    int32_t mSelectedRow = 0;
    bool mListGuard = false;
    KeyChord mSelectedChord;
    int32_t mSelectedAction = -1;
    bool mConfigureRequest = false;

    UIRef<UIPage> mPage;
    // Held, so a widget the markup drops later is still there to unregister.
    std::vector<UIRef<UIWidget>> mRegistered;
    UIDropdownbox* mSetDropdown = nullptr;
    std::array<UICheckbox*, 2 + kJoystickTabs> mDeviceTabs{};
    UIText* mStatus = nullptr;
    UIButton* mDeleteButton = nullptr;
    UIButton* mChangeButton = nullptr;
    UIRef<UIButton> mConfirmOk;
    UIRef<UIButton> mConfirmCancel;

    CaptureState mCapture;

    int32_t mCurrentSet = 0;
    KeyMap* mCurrentMap = nullptr;
    UIPage* mDevicePageWidget = nullptr;
    int32_t mDevicePage = -1;
    int32_t mCurrentJoystick = -1;

    UIPage* mKeyboardPage = nullptr;
    std::vector<UICheckbox*> mKeyboardCaps;
    std::array<UICheckbox*, 3> mModifierBoxes{};
    uint16_t mModifierBits = 0;

    UIPage* mMousePage = nullptr;
    std::vector<UICheckbox*> mMouseCaps;
    std::array<UICheckbox*, 5> mMouseOptionBoxes{};
    std::array<UISliderbar*, 3> mMouseSliders{};

    UIPage* mJoystickPage = nullptr;
    UIText* mJoystickName = nullptr;
    UIButton* mConfigureButton = nullptr;
    std::array<JoystickLayout, kLayoutCount> mJoystickLayouts;

    std::array<SetWidgets, kSetCount> mSets{};
    std::array<std::unique_ptr<KeyMap>, kSetCount> mWorkingMaps;
};
