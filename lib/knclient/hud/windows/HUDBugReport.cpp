/*
 * Runs a form whose widgets are its only state: each step reads the controls afresh, and nothing
 * typed is cached between presses. Attaching looks the controls up by name and listens to them,
 * and detaching undoes both, so the widget pointers hold only between the two. An OK press goes
 * through Validate, then Submit, where BuildReport and ResolveLocation turn the controls into a
 * report that is copied into a message for the world session. Any control may be missing from the
 * layout, which is why the helpers and handlers test for null.
 */
#include "knclient/hud/windows/HUDBugReport.h"

#include <cstdlib>
#include <initializer_list>

#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/messages/BugReportMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIData.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kHelpTopic = "HUDBugReport";
constexpr const char* kThanksKey = "@Bug_Thanks";
constexpr const char* kNoZoneKey = "@Bug_Err_InvalidLocation";

// The cast is unchecked, so the type id passed in must be the one that belongs to T. A null result
// stays null through the cast.
template <class T>
T* Find(UIWidget* in, const char* path, int32_t type) {
    return static_cast<T*>(in->GetObjectFromPathTyped(path, type));
}

bool IsSpace(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

// Two indices walk inward over the blanks: "  a b " ends with begin 2 and end 5, giving "a b". In
// a text of blanks alone begin reaches end, the second loop does not run and the result is empty.
// Blanks inside the text stay.
std::u16string Trimmed(const UITextbox* box) {
    if (box == nullptr) {
        return {};
    }
    const std::u16string& text = box->GetLocalText();
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && IsSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// The selected row's property as narrow text; empty when nothing (or item
// 0, which means nothing) is chosen or the row lacks it.
std::string SelectedProperty(const UIDropdownbox* box, const char* name) {
    if (box == nullptr || box->GetSelectedItemIndex() < 1) {
        return {};
    }
    const UIData* row = box->GetSelectedItem();
    std::string value;
    if (row == nullptr || !row->GetPropertyNarrow(name, value)) {
        return {};
    }
    return value;
}

// With nothing chosen this interns an empty string, so it is the name lookup of the caller that
// decides what a missing choice means.
StringRef SelectedWord(const UIDropdownbox* box, const char* name) {
    return InternName(SelectedProperty(box, name).c_str());
}

// A missing dropdown gives -1, so it fails the same "below 1" test as one still on item 0.
int32_t SelectedIndex(const UIDropdownbox* box) {
    return box != nullptr ? box->GetSelectedItemIndex() : -1;
}

// A coordinate box read as a decimal number; 0 when it holds none.
float Coordinate(const UITextbox* box) {
    std::string text;
    if (box == nullptr || !ToNarrowString(Trimmed(box), text)) {
        return 0.0f;
    }
    // strtof reads the longest leading number and ignores the rest: "12.5m" gives 12.5. When it
    // reads nothing it leaves end at the start of the text, which tells "no number" apart from a
    // typed 0, though both return 0.
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    return end != text.c_str() ? value : 0.0f;
}

void Unfocus(UIWidget* widget) {
    if (widget != nullptr) {
        widget->SetFocused(false);
    }
}

// Both switches move together, so a greyed control cannot take input and a live one does.
void Enable(UIWidget* widget, bool on) {
    if (widget != nullptr) {
        widget->SetEnabled(on);
        widget->SetGetsInput(on);
    }
}

// Follows HUD session, game host and world session in turn. Null at any link makes the whole
// result null, so callers need just one test.
KorvaneComm* WorldSession() {
    SessionFace* game = HUDSession();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    return host != nullptr ? host->GetWorldSession() : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

// The widgets hold this object as a listener, so they must be let go before it dies. A virtual
// call from a destructor ends at this class in any case, and the qualified name makes that plain.
HUDBugReport::~HUDBugReport() {
    HUDBugReport::DetachWidget();
}

// The context is kept by reference, not copied, so it must outlive the window.
HUDBugReport::HUDBugReport(const ClientContext& context) : mContext(context) {}

// The date is that of the last compile of this source file: a build that does not recompile it
// keeps the older date. A single-digit day keeps its two columns, as in "Jan  5", so the length
// stays 11.
std::string HUDBugReport::BuildDate() {
    // The compiler's date is already "Mmm dd yyyy" with the day space-padded.
    return std::string(__DATE__).substr(0, 11);
}

bool HUDBugReport::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        // No widget counts as success with nothing bound; the pointers keep the values they had.
        return true;
    }
    // The base attaches first. When it refuses, no control has been looked up and no listener
    // added, so there is nothing to undo.
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    using FILE_LOCAL::Find;
    mPage = widget;
    mCloseButton = Find<UIButton>(widget, "CloseButton", UITypeId::Button);
    mHelpButton = Find<UIButton>(widget, "HelpButton", UITypeId::Button);
    mOkButton = Find<UIButton>(widget, "OkButton", UITypeId::Button);
    mCancelButton = Find<UIButton>(widget, "CancelButton", UITypeId::Button);
    mResetButton = Find<UIButton>(widget, "ResetButton", UITypeId::Button);
    mBugTypeDropdown = Find<UIDropdownbox>(widget, "BugTypeDropdown", UITypeId::Dropdownbox);
    mRepeatableDropdown = Find<UIDropdownbox>(widget, "RepeatableDropdown", UITypeId::Dropdownbox);
    mCurrentLocationCheck = Find<UICheckbox>(widget, "CurrentLocationCheck", UITypeId::Checkbox);
    mOtherLocationCheck = Find<UICheckbox>(widget, "OtherLocationCheck", UITypeId::Checkbox);
    mOtherLocationDropdown =
        Find<UIDropdownbox>(widget, "OtherLocationDropdown", UITypeId::Dropdownbox);
    mOtherLocation[0] = Find<UITextbox>(widget, "OtherLocationX", UITypeId::Textbox);
    mOtherLocation[1] = Find<UITextbox>(widget, "OtherLocationY", UITypeId::Textbox);
    mOtherLocation[2] = Find<UITextbox>(widget, "OtherLocationZ", UITypeId::Textbox);
    mBriefDescription = Find<UITextbox>(widget, "BriefDescription", UITypeId::Textbox);
    mDetailedDescription = Find<UITextbox>(widget, "DetailedDescription", UITypeId::Textbox);
    // Must follow the lookups, since Listen registers with whatever the pointers hold at this
    // moment.
    Listen(true);
    // Both limits come from the constants that BuildReport cuts with, so change them there and the
    // boxes and the report stay in step.
    if (mBriefDescription != nullptr) {
        (void)mBriefDescription->SetProperty("MaxLength",
                                             ToWideString(std::to_string(kBriefLength).c_str()));
    }
    if (mDetailedDescription != nullptr) {
        (void)mDetailedDescription->SetProperty(
            "MaxLength", ToWideString(std::to_string(kDetailedLength).c_str()));
    }
    // Needs the pointers bound above. It gives the form a known start whatever the layout had
    // preset.
    ResetForm();
    // This is the mode until the form is first shown; OnShow then switches to the one that holds
    // while visible. UpdateInputMode follows the change in both places.
    SetKeyboardMode(kKeyboardWhileActive);
    UpdateInputMode();
    SetFlag(kActivateOnHover | kNeedsMouse, true);
    (void)LoadLayout();
    return true;
}

// One list serves both adding and removing, so the two cannot drift apart. A new control that
// should send events belongs here as well as in AttachWidget and ForgetWidgets. Entries may be
// null.
void HUDBugReport::Listen(bool on) {
    SetWidgetsListening(
        {mPage, mCloseButton, mHelpButton, mOkButton, mCancelButton, mResetButton, mBugTypeDropdown,
         mRepeatableDropdown, mCurrentLocationCheck, mOtherLocationCheck, mOtherLocationDropdown,
         mOtherLocation[0], mOtherLocation[1], mOtherLocation[2], mBriefDescription,
         mDetailedDescription},
        this, on);
}

// The order matters: the layout is saved while the widget is still attached, listeners are removed
// while the pointers still name the controls, and only then are the pointers cleared and the base
// detached. Without a widget the call does nothing, so the destructor may make it at any time.
void HUDBugReport::DetachWidget() {
    if (GetWidget() == nullptr) {
        return;
    }
    (void)SaveLayout();
    Listen(false);
    ForgetWidgets();
    HUDWindow::DetachWidget();
}

// Only clears pointers and unregisters nothing, so Listen(false) has to come first or the controls
// would keep calling this object.
void HUDBugReport::ForgetWidgets() {
    mPage = nullptr;
    mCloseButton = mHelpButton = mOkButton = mCancelButton = mResetButton = nullptr;
    mBugTypeDropdown = mRepeatableDropdown = mOtherLocationDropdown = nullptr;
    mCurrentLocationCheck = mOtherLocationCheck = nullptr;
    mOtherLocation[0] = mOtherLocation[1] = mOtherLocation[2] = nullptr;
    mBriefDescription = mDetailedDescription = nullptr;
}

void HUDBugReport::OnShow(UIWidget* widget) {
    HUDWindow::OnShow(widget);
    // Only the form's own page matters here; a show of another widget goes no further than the
    // base.
    if (widget == nullptr || widget != mPage) {
        return;
    }
    if (mBriefDescription != nullptr) {
        mBriefDescription->SetFocus();
    }
    if (KorvaneUI* ui = mContext.ui) {
        // The pointer goes to the middle of the page: a page at (100, 50) of size 400 by 300 puts
        // it at (300, 200).
        const UIPoint at = widget->GetWorldLocation();
        const UIPoint size = widget->GetSize();
        ui->SetMousePosition(at.x + size.x / 2, at.y + size.y / 2);
    }
    // While it shows the form takes the keyboard.
    SetKeyboardMode(kKeyboardWhileVisible);
    UpdateInputMode();
}

void HUDBugReport::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    KorvaneUI* ui = mContext.ui;
    if (button == mOkButton) {
        // Validate looks only at the controls. Submit can still fail after it, for instance when
        // the chosen place has no zone or there is no world session.
        const char* error = Validate();
        // Submit writes its key into error, and the last test reads it afterwards, because &&
        // works from left to right. The fallback key covers a failure that left no key, so a
        // failed send is never taken for success.
        if (error == nullptr && !Submit(error) && error == nullptr) {
            error = FILE_LOCAL::kNoZoneKey;
        }
        if (error != nullptr) {
            if (ui != nullptr) {
                ui->ShowOKDialogText(error);
            }
            // The form stays open and filled, so the player can correct the entry and press OK
            // again.
            return;
        }
        // Closing comes before the thanks and also empties the form, so the same report is not
        // left ready to be sent twice.
        CloseForm();
        if (auto* hud = GameHudOf(GetHUD())) {
            hud->ShowMessageDialog(FILE_LOCAL::kThanksKey);
        }
    } else if (button == mCloseButton || button == mCancelButton) {
        CloseForm();
    } else if (button == mResetButton) {
        ResetForm();
    } else if (button == mHelpButton) {
        if (ui != nullptr) {
            ui->ShowHelpTopic(FILE_LOCAL::kHelpTopic);
        }
    }
}

void HUDBugReport::CloseForm() {
    ResetForm();
    // When the HUD has this object as its bug report window, hiding goes through the HUD.
    // Otherwise, as with no HUD at all, the window hides itself.
    if (auto* hud = GameHudOf(GetHUD());
        hud != nullptr && hud->GetWindow(HUDRole::kBugReport) == this) {
        hud->HideBugReport();
    } else {
        Hide();
    }
    // Neither the reset nor SetLocationMode takes the focus from the two descriptions, so it is
    // done here.
    FILE_LOCAL::Unfocus(mBriefDescription);
    FILE_LOCAL::Unfocus(mDetailedDescription);
}

// Only a press that checks a box needs handling, because a checked box takes no input. The two
// boxes thus work like radio buttons.
void HUDBugReport::OnCheckboxSet(UIWidget* checkbox) {
    if (checkbox == nullptr) {
        return;
    }
    if (checkbox == mCurrentLocationCheck) {
        SetLocationMode(kCurrentLocation);
    } else if (checkbox == mOtherLocationCheck) {
        SetLocationMode(kOtherLocation);
    }
}

// Item 0 of each dropdown stands for no choice, which is why Validate and SelectedProperty refuse
// indices below 1. After a reset Validate therefore fails until the player fills the form in.
void HUDBugReport::ResetForm() {
    for (UIDropdownbox* box : {mBugTypeDropdown, mRepeatableDropdown}) {
        if (box != nullptr) {
            box->SetSelectedItemIndex(0);
            box->SetFocused(false);
        }
    }
    // Leaves both location boxes unchecked but pressable, and disables the place dropdown and the
    // coordinates until the other location is picked.
    SetLocationMode(kNoLocation);
    if (mOtherLocationDropdown != nullptr) {
        mOtherLocationDropdown->SetSelectedItemIndex(0);
        mOtherLocationDropdown->SetFocused(false);
    }
    for (UITextbox* box : {mOtherLocation[0], mOtherLocation[1], mOtherLocation[2],
                           mBriefDescription, mDetailedDescription}) {
        if (box != nullptr) {
            box->SetLocalText(std::u16string());
        }
    }
}

void HUDBugReport::SetLocationMode(int32_t mode) {
    // A checked box is not unchecked by pressing it again: it takes no input
    // while checked, and the other box's press moves the mark.
    if (mCurrentLocationCheck != nullptr) {
        mCurrentLocationCheck->SetChecked(mode == kCurrentLocation);
        mCurrentLocationCheck->SetGetsInput(mode != kCurrentLocation);
    }
    if (mOtherLocationCheck != nullptr) {
        mOtherLocationCheck->SetChecked(mode == kOtherLocation);
        mOtherLocationCheck->SetGetsInput(mode != kOtherLocation);
    }
    // The place and its coordinates are live only for the other location. With mode 0 or 2 they
    // are disabled but keep their contents, so switching to the current location and back loses
    // nothing typed.
    const bool other = mode == kOtherLocation;
    FILE_LOCAL::Enable(mOtherLocationDropdown, other);
    for (UITextbox* box : mOtherLocation) {
        FILE_LOCAL::Enable(box, other);
    }
    for (UIDropdownbox* box : {mBugTypeDropdown, mRepeatableDropdown, mOtherLocationDropdown}) {
        FILE_LOCAL::Unfocus(box);
    }
}

// Checks run from the top of the form down and stop at the first group with a fault. It tests only
// that things are chosen or filled in; whether a choice maps to a known type or zone is settled in
// BuildReport.
const char* HUDBugReport::Validate() {
    using FILE_LOCAL::SelectedIndex;
    using FILE_LOCAL::Trimmed;
    if (SelectedIndex(mBugTypeDropdown) < 1) {
        return "@Bug_Err_InvalidBugType";
    }
    if (SelectedIndex(mRepeatableDropdown) < 1) {
        return "@Bug_Err_InvalidRepeatableOption";
    }
    const bool current = mCurrentLocationCheck != nullptr && mCurrentLocationCheck->IsChecked();
    const bool other = mOtherLocationCheck != nullptr && mOtherLocationCheck->IsChecked();
    // With the current location checked, the place and coordinates are not looked at, so they may
    // stay blank.
    if (!current) {
        if (!other) {
            return "@Bug_Err_LocationNotSpecified";
        }
        // Place and coordinates are tested as one group before returning. If both are at fault the
        // coordinate key is the one shown: no place chosen and a blank Y gives
        // "@Bug_Err_InvalidLocationCoordinate".
        const char* error = nullptr;
        if (SelectedIndex(mOtherLocationDropdown) < 1) {
            error = "@Bug_Err_InvalidLocation";
        }
        for (const UITextbox* box : mOtherLocation) {
            if (Trimmed(box).empty()) {
                error = "@Bug_Err_InvalidLocationCoordinate";
            }
        }
        if (error != nullptr) {
            return error;
        }
    }
    if (Trimmed(mBriefDescription).empty()) {
        if (mBriefDescription != nullptr) {
            mBriefDescription->SetFocus();
        }
        return "@Bug_Err_InvalidBriefDescription";
    }
    if (Trimmed(mDetailedDescription).empty()) {
        if (mDetailedDescription != nullptr) {
            mDetailedDescription->SetFocus();
        }
        return "@Bug_Err_InvalidDetailedDescription";
    }
    return nullptr;
}

// Fills in the location fields from whichever box is checked and returns false when no zone can be
// named. It writes to the report only once the outcome is known to be good.
bool HUDBugReport::ResolveLocation(BugReportInfo& report) const {
    SessionFace* game = HUDSession();
    if (mCurrentLocationCheck != nullptr && mCurrentLocationCheck->IsChecked()) {
        // This branch cannot fail. Without a session the zone is 0, and without an avatar the
        // coordinates keep the values the caller's report came with.
        const int32_t zone = game != nullptr ? game->GetZone() : 0;
        report.mLocationNumber = zone;
        // The first matching test wins, and a zone matching none gets 0. The numbers must agree
        // with the cases of the switch below, so both ways of giving a location describe the same
        // place alike.
        report.mLocationKind = IsSanctuaryZone(zone)        ? 2
                               : IsOrbitalStationZone(zone) ? 1
                               : IsVRShootingZone(zone)     ? 3
                               : IsVRDrivingZone(zone)      ? 4
                                                            : 0;
        if (const GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr) {
            const Vector3d& at = avatar->GetPosition();
            // The avatar's position is held in doubles and the report in floats, so fine detail is
            // rounded off here.
            report.mX = static_cast<float>(at.x);
            report.mY = static_cast<float>(at.y);
            report.mZ = static_cast<float>(at.z);
        }
        return true;
    }
    if (mOtherLocationCheck == nullptr || !mOtherLocationCheck->IsChecked()) {
        return false;
    }
    const int32_t kind =
        BugLocationFromName(FILE_LOCAL::SelectedWord(mOtherLocationDropdown, "LocationName"));
    // Cases 1 to 4 pick the zone by the player's empire; without a session 3 is passed instead.
    const int32_t empire = game != nullptr ? game->GetPlayerEmpire() : 3;
    int32_t zone = 0;
    switch (kind) {
        // Only this kind names its zone in the row itself. A row without a code leaves zone at 0,
        // which the test below turns into a failure.
        case 0: {
            const std::string code =
                FILE_LOCAL::SelectedProperty(mOtherLocationDropdown, "ZoneName");
            zone = code.empty() ? 0 : GetZoneNumberByCode(code.c_str());
            break;
        }
        case 1:
            zone = GetOrbitalStationZone(empire);
            break;
        case 2:
            zone = GetSanctuaryZone(empire);
            break;
        case 3:
            zone = GetVRShootingZone(empire);
            break;
        case 4:
            zone = GetVRDrivingZone(empire);
            break;
        default:
            break;
    }
    // Also catches a kind the switch does not know, since zone then keeps its starting 0. Past
    // this point kind is therefore between 0 and 4.
    if (zone <= 0) {
        return false;
    }
    report.mLocationKind = kind;
    report.mLocationNumber = zone;
    report.mX = FILE_LOCAL::Coordinate(mOtherLocation[0]);
    report.mY = FILE_LOCAL::Coordinate(mOtherLocation[1]);
    report.mZ = FILE_LOCAL::Coordinate(mOtherLocation[2]);
    return true;
}

// Fills in every field it can before judging, so the report may be partly filled when the result
// is false; only a true result makes it fit to send.
bool HUDBugReport::BuildReport(BugReportInfo& report, const char*& errorKey) const {
    errorKey = nullptr;
    report = BugReportInfo();
    report.mVersionMajor = kVersionMajor;
    report.mVersionMinor = kVersionMinor;
    report.mBuild = BuildDate();
    report.mBugType = BugTypeFromName(FILE_LOCAL::SelectedWord(mBugTypeDropdown, "TypeName"));
    report.mRepeatable =
        BugRepeatFromName(FILE_LOCAL::SelectedWord(mRepeatableDropdown, "RepeatName"));
    if (!ResolveLocation(report)) {
        // Marks the place as unresolved. The key set with it can still be replaced below: an
        // unknown bug type and a bad place together report the bug type.
        report.mLocationKind = -1;
        errorKey = FILE_LOCAL::kNoZoneKey;
    }
    // Trimming comes before the cut, so leading blanks do not use up the 128 units allowed. The
    // limits count UTF-16 units, so a character outside the basic plane takes two.
    report.mSummary = FILE_LOCAL::Trimmed(mBriefDescription).substr(0, kBriefLength);
    report.mDescription = FILE_LOCAL::Trimmed(mDetailedDescription).substr(0, kDetailedLength);
    if (report.mBugType < 0) {
        errorKey = "@Bug_Err_InvalidBugType";
    } else if (report.mRepeatable < 0) {
        errorKey = "@Bug_Err_InvalidRepeatableOption";
    } else if (report.mSummary.empty()) {
        errorKey = "@Bug_Err_InvalidBriefDescription";
    } else if (report.mDescription.empty()) {
        errorKey = "@Bug_Err_InvalidDetailedDescription";
    }
    return errorKey == nullptr;
}

bool HUDBugReport::Submit(const char*& errorKey) {
    BugReportInfo report;
    if (!BuildReport(report, errorKey)) {
        return false;
    }
    // Looked up at the moment of sending and not stored, since the session can come and go while
    // the form is open.
    KorvaneComm* world = FILE_LOCAL::WorldSession();
    if (world == nullptr) {
        klog::Warning("HUDBugReport", "Submit", "No world session to take the bug report");
        errorKey = "@Bug_Err_NotSent";
        return false;
    }
    BugReportMessage message;
    message.mValue1 = report.mVersionMajor;
    message.mValue2 = report.mVersionMinor;
    // Copied character by character, which is enough because the build date is plain ASCII.
    message.mText.assign(report.mBuild.begin(), report.mBuild.end());
    // The casts to unsigned cannot wrap: BuildReport has refused negative types and repeat values,
    // and a resolved location kind lies between 0 and 4.
    message.mCategories[0] = static_cast<uint32_t>(report.mBugType);
    message.mCategories[1] = static_cast<uint32_t>(report.mRepeatable);
    message.mCategories[2] = static_cast<uint32_t>(report.mLocationKind);
    message.mValue3 = static_cast<uint32_t>(report.mLocationNumber);
    message.mPosition[0] = report.mX;
    message.mPosition[1] = report.mY;
    message.mPosition[2] = report.mZ;
    message.mSummary = report.mSummary;
    message.mDescription = report.mDescription;
    world->SendBugReport(message);
    // True means the message was handed to the session; no answer from the server is awaited.
    return true;
}
