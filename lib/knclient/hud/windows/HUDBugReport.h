#pragma once
#include <cstdint>
#include <string>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "knshare/BugReportInfo.h"

class UIButton;
class UICheckbox;
class UIDropdownbox;
class UITextbox;

// The bug report form: what kind of fault, whether it repeats, where it
// happened (the player's own position or a chosen place with coordinates)
// and two descriptions.  A valid form goes to the world server as one
// report; the player is thanked and the form starts over.  The chat command
// of type 235 shows it.
class HUDBugReport : public HUDWindow {
public:
    static constexpr uint32_t kVersionMajor = 3;
    static constexpr uint32_t kVersionMinor = 15;
    static constexpr int32_t kBriefLength = 128;
    static constexpr int32_t kDetailedLength = 2048;
    // Where the report says it happened.
    enum LocationMode : int32_t { kCurrentLocation = 0, kOtherLocation = 1, kNoLocation = 2 };

    explicit HUDBugReport(const ClientContext& context);
    ~HUDBugReport() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxSet(UIWidget* checkbox) override;

    // Every box back to "nothing chosen" and every text empty.
    void ResetForm();
    void SetLocationMode(int32_t mode);
    // The error key of the first fault of the form, or null when it may go.
    // A description at fault takes the focus.
    const char* Validate();
    // Builds the report; false (with the key to show) when the form names
    // nothing the server could file, e.g. a place that is no zone.
    bool BuildReport(BugReportInfo& report, const char*& errorKey) const;
    // Builds and sends the report; false with the key to show when nothing
    // went out.
    bool Submit(const char*& errorKey);

    // The client's build date, "Mmm dd yyyy".
    static std::string BuildDate();

    UIDropdownbox* GetBugTypeDropdown() const { return mBugTypeDropdown; }
    UIDropdownbox* GetRepeatableDropdown() const { return mRepeatableDropdown; }
    UIDropdownbox* GetOtherLocationDropdown() const { return mOtherLocationDropdown; }
    UICheckbox* GetCurrentLocationCheck() const { return mCurrentLocationCheck; }
    UICheckbox* GetOtherLocationCheck() const { return mOtherLocationCheck; }
    UITextbox* GetCoordinate(int32_t axis) const { return mOtherLocation[axis]; }
    UITextbox* GetBriefDescription() const { return mBriefDescription; }
    UITextbox* GetDetailedDescription() const { return mDetailedDescription; }
    UIButton* GetOkButton() const { return mOkButton; }
    UIButton* GetCancelButton() const { return mCancelButton; }
    UIButton* GetResetButton() const { return mResetButton; }
    UIButton* GetHelpButton() const { return mHelpButton; }

private:
    const ClientContext& mContext;
    void Listen(bool on);
    void ForgetWidgets();
    // Resets, hides and lets go of the keyboard.
    void CloseForm();
    bool ResolveLocation(BugReportInfo& report) const;

    UIWidget* mPage = nullptr;
    UIButton* mCloseButton = nullptr;
    UIButton* mHelpButton = nullptr;
    UIButton* mOkButton = nullptr;
    UIButton* mCancelButton = nullptr;
    UIButton* mResetButton = nullptr;
    UIDropdownbox* mBugTypeDropdown = nullptr;
    UIDropdownbox* mRepeatableDropdown = nullptr;
    UICheckbox* mCurrentLocationCheck = nullptr;
    UICheckbox* mOtherLocationCheck = nullptr;
    UIDropdownbox* mOtherLocationDropdown = nullptr;
    UITextbox* mOtherLocation[3] = {nullptr, nullptr, nullptr};
    UITextbox* mBriefDescription = nullptr;
    UITextbox* mDetailedDescription = nullptr;
};
