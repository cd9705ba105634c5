#pragma once
#include <cstdint>
#include <string>

#include "knclient/shell/CrashMailer.h"

class CrashReportDialog;

// On start-up, finds the crash log the last run left, asks the player
// whether it may be sent (or follows the choice stored earlier in the crash
// settings file, section "send": option 0 always, 1 ask with sending
// preselected, 2 ask with not sending preselected, 3 never for the stored
// version), mails it and removes it. Nothing is sent without the player's
// say, nor with no display to ask on; the login token's switch is redacted
// before the log leaves the machine.
class CrashReporter {
public:
    enum class Outcome {
        kNoLog,       // nothing to do
        kUnreadable,  // no version line: the log was removed
        kSilenced,    // never for this version: removed unasked
        kNoDisplay,   // nobody to ask: kept
        kDeclined,    // the player said no: removed
        kMailOff,     // no mail host configured: kept
        kSent,        // mailed and removed
        kMailFailed,  // kept for the next start
    };

    CrashReporter(CrashReportDialog* dialog, CrashMailer& mailer, CrashMailConfig mail)
        : dialog_(dialog), mailer_(mailer), mail_(std::move(mail)) {}

    Outcome ProcessPreviousCrash(const std::string& crashLogPath, const std::string& settingsPath);
    // Mails the log (already redacted) with subject and body both `subject`.
    [[nodiscard]] bool SendReport(const std::string& subject, const std::string& logName,
                                  const std::string& logText);

    // Every "-K:" or "/K:" switch with its value becomes "<redacted>".
    static std::string RedactSecrets(const std::string& text);

private:
    CrashReportDialog* dialog_;
    CrashMailer& mailer_;
    CrashMailConfig mail_;
};
