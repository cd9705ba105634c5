#pragma once
#include <cstdint>

// The question asked at start-up when the last run left a crash log. The
// window form lives with the window layer; tests script it.
class CrashReportDialog {
public:
    static constexpr const char* kCaption = "Korvane Crash Log";
    static constexpr const char* kExplanation =
        "Korvane has detected a log file pertaining to a crash that occurred the last time the "
        "program was run.  Submitting a crash log to technical support provides information that "
        "may be necessary to resolve crash related issues.";
    static constexpr const char* kPrivacy =
        "Crash logs contain no personal information and only provide details concerning the "
        "state of the program at the time of the crash.";
    static constexpr const char* kGroup = "Crash Log Options";
    // Choices 0..3 in the order of the stored option.
    static constexpr const char* kChoices[4] = {
        "Always submit crash logs to assist technical support.\n- Crash log options will not be "
        "presented in the future.",
        "Submit this crash log to assist technical support.\n- Crash log options will be "
        "presented when a new crash log is detected.",
        "Do not submit this crash log.\n- Crash log options will be presented when a new crash "
        "log is detected.",
        "Never submit crash logs for the current version of Korvane.\n- Crash log options will "
        "not be presented until the next version of the game.",
    };

    virtual ~CrashReportDialog() = default;
    // False when there is no display to ask on.
    virtual bool CanShow() const = 0;
    // Shows the dialog with choice `checked` selected and answers the
    // player's choice, 0..3.
    virtual int32_t Ask(int32_t checked) = 0;
};
