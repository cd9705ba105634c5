/*
 * Decides what happens to the crash log of the previous run. ProcessPreviousCrash reads the log
 * and its version, weighs the stored option, asks the player if needed, and then mails, keeps or
 * deletes the file. The log is deleted once it is settled (sent, declined, silenced or unreadable)
 * and kept when a later start might still deliver it.
 */
#include "knclient/shell/CrashReporter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/ClientVersion.h"
#include "core/diagnostics/Log.h"
#include "core/files/IniFile.h"
#include "knclient/shell/CrashReportDialog.h"

namespace {

constexpr const char* kSection = "send";
// These numbers are both the stored option and the dialog's answer. The range checks below rely on
// kAlways being the lowest and kNeverThisVersion the highest.
constexpr int32_t kAlways = 0, kAskSend = 1, kAskKeep = 2, kNeverThisVersion = 3;

struct Version {
    int32_t major = 0, minor = 0, build = 0;
    bool operator==(const Version&) const = default;
};

bool ParseVersion(const std::string& text, Version& out) {
    // Only the start of the text has to match, so a whole log can be passed in: "1.2.3 and more"
    // parses, "1.2" does not. On failure out may be partly filled.
    return std::sscanf(text.c_str(), "%d.%d.%d", &out.major, &out.minor, &out.build) == 3;
}

std::string FormatVersion(const Version& v) {
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d.%d", v.major, v.minor, v.build);
    return text;
}

bool IsSpace(char c) {
    // The double quote counts as a word boundary, so a quoted "K:abc" is still recognised as
    // starting a word.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"';
}

}  // namespace

std::string CrashReporter::RedactSecrets(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const bool tokenStart = i == 0 || IsSpace(text[i - 1]);
        const auto isKey = [&text](size_t at) {
            return at + 1 < text.size() && (text[at] == 'K' || text[at] == 'k') &&
                   text[at + 1] == ':';
        };
        // "-K:", "/K:" anywhere, and a bare "K:" at the start of a word.
        size_t length = 0;
        // For example "-K:abc /W:x" becomes "<redacted> /W:x". The bare form needs a word start,
        // otherwise the end of "OK:5" would be taken for a switch.
        if ((text[i] == '-' || text[i] == '/') && isKey(i + 1)) {
            length = 3;
        } else if (tokenStart && isKey(i)) {
            length = 2;
        }
        const bool atSwitch = length != 0;
        if (atSwitch) {
            out += "<redacted>";
            i += length;
            while (i < text.size() && !IsSpace(text[i])) {
                ++i;
            }
            // The character that ended the value is not consumed; the next pass copies it, so the
            // spacing of the log survives.
            continue;
        }
        out += text[i++];
    }
    return out;
}

bool CrashReporter::SendReport(const std::string& subject, const std::string& logName,
                               const std::string& logText) {
    return mailer_.Send(mail_, subject, subject, logName, logText);
}

CrashReporter::Outcome CrashReporter::ProcessPreviousCrash(const std::string& crashLogPath,
                                                           const std::string& settingsPath) {
    std::string logText;
    {
        // The inner block closes the stream before any of the removals below.
        std::ifstream in(crashLogPath, std::ios::binary);
        if (!in) {
            return Outcome::kNoLog;
        }
        std::stringstream buffer;
        buffer << in.rdbuf();
        logText = buffer.str();
    }
    std::error_code ignored;
    Version logVersion;
    if (!ParseVersion(logText, logVersion)) {
        // The error code overload keeps a failed removal from throwing at start-up; the outcome is
        // reported regardless.
        std::filesystem::remove(crashLogPath, ignored);
        return Outcome::kUnreadable;
    }

    const IniFile settings(settingsPath);
    const int32_t option = settings.ReadInt(kSection, "option", kAskSend);
    // True for options 0 and 1 and for numbers out of range, false for 2 and 3. It stands when the
    // option is "always" or the player confirms the stored choice.
    bool send = option != kAskKeep && option != kNeverThisVersion;  // the fall-back decision
    if (option == kNeverThisVersion) {
        Version stored;
        // The silence holds only for a log of the stored version. With 1.2.3 stored, a log from
        // 1.2.4 goes on to the question.
        if (ParseVersion(settings.ReadString(kSection, "version", "0.0.0"), stored) &&
            stored == logVersion) {
            std::filesystem::remove(crashLogPath, ignored);
            return Outcome::kSilenced;
        }
    }
    // Without a display the player can neither see nor stop a report, so
    // nothing leaves, whatever was chosen before; the log stays for later.
    if (dialog_ == nullptr || !dialog_->CanShow()) {
        return Outcome::kNoDisplay;
    }
    if (option != kAlways) {
        // A stored number outside 0 to 3 cannot be preselected, so choice 0 is offered instead.
        const int32_t checked = (option < 0 || option > kNeverThisVersion) ? kAlways : option;
        int32_t choice = dialog_->Ask(checked);
        if (choice < kAlways || choice > kNeverThisVersion) {
            choice = checked;
        }
        // Keeping "never for this version" stores the running version too,
        // or a log of an older version would ask again on every start.
        if (choice != option || choice == kNeverThisVersion) {
            const Version running{ClientVersion.major, ClientVersion.minor, ClientVersion.build};
            (void)settings.WriteInt(kSection, "option", choice);
            (void)settings.WriteString(kSection, "version", FormatVersion(running).c_str());
        }
        // A changed answer replaces the fall-back: going from 2 to 1 turns send on, from 1 to 2
        // turns it off.
        if (choice != option) {
            send = choice == kAlways || choice == kAskSend;
        }
    }
    if (!send) {
        std::filesystem::remove(crashLogPath, ignored);
        return Outcome::kDeclined;
    }
    // Tested after the question, so the player's answer is already stored although the log stays.
    if (!mail_.Enabled()) {
        return Outcome::kMailOff;
    }
    const std::string subject = "Korvane Crash Log - " + FormatVersion(logVersion);
    const std::string name = std::filesystem::path(crashLogPath).filename().string();
    // Only the mailed copy is redacted; the file on disk is untouched and is removed only after a
    // successful send.
    if (!SendReport(subject, name, RedactSecrets(logText))) {
        return Outcome::kMailFailed;
    }
    std::filesystem::remove(crashLogPath, ignored);
    return Outcome::kSent;
}
