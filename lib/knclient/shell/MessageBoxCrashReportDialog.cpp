#include "knclient/shell/MessageBoxCrashReportDialog.h"

#include "platform/input/SdlMessageBox.h"

bool MessageBoxCrashReportDialog::CanShow() const {
    return platform::input::CanShowMessageBoxes();
}

std::string MessageBoxCrashReportDialog::MessageText() {
    std::string text = std::string(kExplanation) + "\n\n" + kPrivacy + "\n\n" + kGroup + ":";
    for (int32_t i = 0; i < 4; ++i) {
        text += std::string("\n\n") + kButtons[i] + ": " + kChoices[i];
    }
    return text;
}

int32_t MessageBoxCrashReportDialog::Ask(int32_t checked) {
    // A stored option above 3 preselects choice 0.
    const int32_t preselected = checked >= 0 && checked <= 3 ? checked : 0;
    platform::input::ChoiceBox box;
    box.title = kCaption;
    box.text = MessageText();
    box.buttons.assign(std::begin(kButtons), std::end(kButtons));
    box.defaultButton = preselected;
    const int32_t choice = platform::input::AskChoice(box);
    // A box that could not be shown is no say of the player's: nothing is
    // sent (the preselected choice might be "always submit").
    return choice >= 0 && choice <= 3 ? choice : kDoNotSubmit;
}
