#pragma once
#include <string>

#include "knclient/shell/CrashReportDialog.h"

// The crash question as a desktop message box (SDL's, through the platform
// input layer): the explanation, the privacy note and the four choices as
// the text, one button per choice, the stored choice preselected.  Closing
// the box keeps the preselected choice, as the dialog's OK would.
class MessageBoxCrashReportDialog : public CrashReportDialog {
public:
    // Short labels of the four buttons; the full texts are in the message.
    static constexpr const char* kButtons[4] = {"Always submit", "Submit this log", "Do not submit",
                                                "Never for this version"};

    static constexpr int32_t kDoNotSubmit = 2;

    bool CanShow() const override;
    int32_t Ask(int32_t checked) override;

    // The message text of the box.
    static std::string MessageText();
};
