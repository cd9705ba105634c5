/*
 * Drives CrashReporter::ProcessPreviousCrash against a real log file, a settings file, a scripted
 * dialog and a local SMTP sink. The fixture writes a fresh log before each test; a test then
 * stores an option, runs the reporter and compares the outcome with what reached the dialog, the
 * settings, the sink and the disk. The option numbers run through the whole file: 0 submits
 * without asking, 1 asks with sending checked, 2 asks with declining checked, and 3 silences one
 * version. The last two tests need no fixture and cover the redaction of secrets and the
 * conditions that switch mail on.
 */
#include "knclient/shell/CrashReporter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <strings.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/files/IniFile.h"
#include "knclient/shell/CrashReportDialog.h"
#include "knclient/shell/support/SmtpSink.h"
#include "support/ObjectTestFixture.h"

namespace crashreportertest_detail {

// SMTP command words may come in either case, so a plain comparison could miss a lower-case
// command and let a negative check pass wrongly.
bool StartsWithNoCase(const std::string& line, const char* word) {
    return strncasecmp(line.c_str(), word, std::strlen(word)) == 0;
}

// Stands in for the user: it notes which option was checked at each question and returns the
// scripted answer. The length of asked therefore tells how often the user was disturbed, and its
// values tell what was offered.
class ScriptedDialog : public CrashReportDialog {
public:
    bool display = true;
    int32_t answer = -1;  // -1: keep what is checked
    std::vector<int32_t> asked;

    bool CanShow() const override { return display; }
    int32_t Ask(int32_t checked) override {
        asked.push_back(checked);
        return answer < 0 ? checked : answer;
    }
};

// The first line is the version the reporter compares and puts in the subject. The -K: argument
// carries the secret that must be gone from the mail, while its neighbours -N: and -W: must
// survive.
constexpr const char* kLog =
    "3.15.80\nCommand line: korvane -N:someone -K:secrettoken99 -W:world\n"
    "Exception 0xC0000005\n";

}  // namespace crashreportertest_detail

using namespace crashreportertest_detail;

class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep the folders of tests running in parallel apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("crashreport-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that ended before TearDown may have left a folder under the same name,
        // and its settings would change the outcome.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        logPath_ = (dir_ / "korvane_crash.log").string();
        settingsPath_ = (dir_ / "korvane_crash.ini").string();
        std::ofstream(logPath_, std::ios::binary) << kLog;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Leaves user and password empty, so the sink is spoken to without a login unless a test adds
    // them.
    CrashMailConfig MailTo(const SmtpSink& sink) const {
        CrashMailConfig config;
        config.host = "127.0.0.1";
        config.port = sink.Port();
        config.address = "crash@example.invalid";
        return config;
    }
    // A null version leaves the key unwritten, as opposed to writing an empty one. A failed ASSERT
    // in here ends this helper alone; the calling test carries on.
    void StoreOption(int32_t option, const char* version) {
        IniFile ini(settingsPath_);
        ASSERT_TRUE(ini.WriteInt("send", "option", option));
        if (version != nullptr) {
            ASSERT_TRUE(ini.WriteString("send", "version", version));
        }
    }
    bool LogExists() const { return std::filesystem::exists(logPath_); }

    std::filesystem::path dir_;
    std::string logPath_;
    std::string settingsPath_;
    ScriptedDialog dialog_;
    CrashMailer mailer_;
};

// Option 3 is bound to a version: the stored 3.15.80 equals the first line of the log, so the log
// is dropped with no question and no connection. With another stored version the user is asked
// again, as the table further down shows.
TEST_F(CrashReporterTest, NeverForThisVersionRemovesTheLogUnasked) {
    SmtpSink sink;
    StoreOption(3, "3.15.80");
    CrashReporter reporter(&dialog_, mailer_, MailTo(sink));
    EXPECT_EQ(reporter.ProcessPreviousCrash(logPath_, settingsPath_),
              CrashReporter::Outcome::kSilenced);
    EXPECT_FALSE(LogExists());
    EXPECT_TRUE(dialog_.asked.empty());
    EXPECT_EQ(sink.Connections(), 0);
}

TEST_F(CrashReporterTest, AlwaysSubmitChosenInTheDialogMailsTheRedactedLog) {
    SmtpSink sink;
    StoreOption(1, nullptr);
    dialog_.answer = 0;
    CrashReporter reporter(&dialog_, mailer_, MailTo(sink));
    EXPECT_EQ(reporter.ProcessPreviousCrash(logPath_, settingsPath_),
              CrashReporter::Outcome::kSent);
    EXPECT_EQ(dialog_.asked, std::vector<int32_t>{1});
    const IniFile ini(settingsPath_);
    EXPECT_EQ(ini.ReadInt("send", "option", -1), 0);
    // The version written back is 3.15.84, not the 3.15.80 that the log begins with.
    EXPECT_EQ(ini.ReadString("send", "version", ""), "3.15.84");
    EXPECT_FALSE(LogExists());

    const std::vector<std::string> mails = sink.Mails();
    ASSERT_EQ(mails.size(), 1u);
    const std::string& mail = mails[0];
    EXPECT_NE(mail.find("Subject: Korvane Crash Log - 3.15.80"), std::string::npos) << mail;
    EXPECT_NE(mail.find("filename=\"korvane_crash.log\""), std::string::npos) << mail;
    // This covers the headers and any plain text. The attachment is base64 and would hide the
    // token here, so it is searched again once decoded.
    EXPECT_EQ(mail.find("secrettoken99"), std::string::npos);
    // The attachment is the base64 part after the file name.
    const size_t part = mail.find("filename=\"korvane_crash.log\"");
    // A blank line ends the headers of the part, and a line starting with two dashes is the next
    // boundary; the text between them is the attachment.
    const size_t start = mail.find("\n\n", part);
    const size_t end = mail.find("\n--", start);
    ASSERT_NE(start, std::string::npos);
    const std::string attachment = DecodeBase64(mail.substr(start, end - start));
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a "starts with" check.
    EXPECT_EQ(attachment.rfind("3.15.80\n", 0), 0u) << attachment;
    EXPECT_NE(attachment.find("-N:someone <redacted> -W:world"), std::string::npos) << attachment;
    EXPECT_EQ(attachment.find("secrettoken99"), std::string::npos);
    const std::vector<std::string> envelope = sink.Envelope();
    // The one configured address appears in both entries of the envelope, the sender's and the
    // recipient's.
    ASSERT_EQ(envelope.size(), 2u);
    EXPECT_NE(envelope[0].find("<crash@example.invalid>"), std::string::npos);
    EXPECT_NE(envelope[1].find("<crash@example.invalid>"), std::string::npos);

    // Later logs go without asking.
    std::ofstream(logPath_, std::ios::binary) << kLog;
    // The first run stored option 0 and removed the log, which is why the log is written anew. The
    // count of questions stays at 1 while the mails rise to 2.
    EXPECT_EQ(reporter.ProcessPreviousCrash(logPath_, settingsPath_),
              CrashReporter::Outcome::kSent);
    EXPECT_EQ(dialog_.asked.size(), 1u);
    EXPECT_EQ(sink.Mails().size(), 2u);
}

// The log is deleted after a successful mail but survives a refused one, so the report is not
// lost. The single connection also shows that a refusal is not retried within the same call.
TEST_F(CrashReporterTest, ARefusedMailKeepsTheLog) {
    SmtpSink sink(/*refuse=*/true);
    StoreOption(0, nullptr);
    CrashReporter reporter(&dialog_, mailer_, MailTo(sink));
    EXPECT_EQ(reporter.ProcessPreviousCrash(logPath_, settingsPath_),
              CrashReporter::Outcome::kMailFailed);
    EXPECT_TRUE(LogExists());
    EXPECT_EQ(sink.Connections(), 1);
    EXPECT_TRUE(sink.Mails().empty());
}

// With credentials the mail goes only over TLS: a server that offers no
// STARTTLS (but would take AUTH PLAIN) gets neither the password nor the
// log, the refusal is named, and the log waits for the next start.
TEST_F(CrashReporterTest, CredentialsAreNeverSentToAServerWithoutTls) {
    SmtpSink sink(/*refuse=*/false, /*offerAuth=*/true);
    StoreOption(0, nullptr);
    CrashMailConfig config = MailTo(sink);
    config.user = "reporter";
    config.password = "hunter2-mail-secret";
    // Has to exist before the reporter runs, since it can count just the messages logged during
    // its lifetime.
    objtest::LogCapture capture;
    CrashReporter reporter(&dialog_, mailer_, config);
    EXPECT_EQ(reporter.ProcessPreviousCrash(logPath_, settingsPath_),
              CrashReporter::Outcome::kMailFailed);
    EXPECT_TRUE(LogExists());
    EXPECT_TRUE(sink.Mails().empty());
    const std::string secret = DecodeBase64("aHEaeYDbKk9uORgjIAXxO7XxgL==");
    // Commands are also searched in decoded form, because AUTH PLAIN carries the password as
    // base64 and a plain search would not find it. The absence of MAIL FROM shows that the session
    // stops before the envelope.
    for (const std::string& line : sink.Commands()) {
        EXPECT_FALSE(StartsWithNoCase(line, "AUTH")) << line;
        EXPECT_EQ(DecodeBase64(line).find(secret), std::string::npos) << line;
        EXPECT_FALSE(StartsWithNoCase(line, "MAIL FROM")) << line;
    }
    EXPECT_EQ(capture.log->CountContaining("offers no TLS; the crash log is not sent"), 1);

    // The same server without credentials takes the mail.
    CrashReporter anonymous(&dialog_, mailer_, MailTo(sink));
    // The failed attempt left the log in place, so this second reporter finds it without a
    // rewrite.
    EXPECT_EQ(anonymous.ProcessPreviousCrash(logPath_, settingsPath_),
              CrashReporter::Outcome::kSent);
    EXPECT_EQ(sink.Mails().size(), 1u);
}

// Four calls share one sink, and the final count of 0 connections covers them together. A missing
// host is noticed after the question, a missing display before it.
TEST_F(CrashReporterTest, NoHostOrNoDisplayMakesNoConnection) {
    SmtpSink sink;
    {
        CrashMailConfig noHost = MailTo(sink);
        noHost.host.clear();
        dialog_.answer = 1;
        CrashReporter reporter(&dialog_, mailer_, noHost);
        EXPECT_EQ(reporter.ProcessPreviousCrash(logPath_, settingsPath_),
                  CrashReporter::Outcome::kMailOff);
        EXPECT_EQ(dialog_.asked.size(), 1u);  // still asks
        EXPECT_TRUE(LogExists());
    }
    {
        dialog_.display = false;
        CrashReporter reporter(&dialog_, mailer_, MailTo(sink));
        EXPECT_EQ(reporter.ProcessPreviousCrash(logPath_, settingsPath_),
                  CrashReporter::Outcome::kNoDisplay);
        // A null dialog is accepted and gives the same outcome as a dialog that cannot be shown.
        CrashReporter noDialog(nullptr, mailer_, MailTo(sink));
        EXPECT_EQ(noDialog.ProcessPreviousCrash(logPath_, settingsPath_),
                  CrashReporter::Outcome::kNoDisplay);
        EXPECT_TRUE(LogExists());
        // "Always submit" chosen earlier doesn't send without a display.
        StoreOption(0, "3.15.80");
        EXPECT_EQ(reporter.ProcessPreviousCrash(logPath_, settingsPath_),
                  CrashReporter::Outcome::kNoDisplay);
        EXPECT_TRUE(LogExists());
    }
    EXPECT_EQ(sink.Connections(), 0);
}

// Shows when the stored version is rewritten. Keeping 1 or 2 leaves "1.0.0" alone, whereas
// changing 1 to 2 writes "3.15.84". Keeping 3 also writes it, since that choice means nothing
// without a version. An unknown 7 is offered as 0, and the accepted 0 is stored.
TEST_F(CrashReporterTest, StoredChoicesAndTheirFallBacks) {
    struct Case {
        const char* what;
        int32_t stored;
        const char* storedVersion;
        int32_t answer;  // -1 keeps the checked one
        int32_t checked;
        CrashReporter::Outcome outcome;
        int32_t optionAfter;
        const char* versionAfter;
    };
    const Case cases[] = {
        {"ask, keep send", 1, "1.0.0", -1, 1, CrashReporter::Outcome::kSent, 1, "1.0.0"},
        {"ask, keep no", 2, "1.0.0", -1, 2, CrashReporter::Outcome::kDeclined, 2, "1.0.0"},
        {"ask, change to no", 1, "1.0.0", 2, 1, CrashReporter::Outcome::kDeclined, 2, "3.15.84"},
        {"never, other version, keep 3", 3, "3.15.70", -1, 3, CrashReporter::Outcome::kDeclined, 3,
         "3.15.84"},
        {"unknown option checks 0", 7, "1.0.0", -1, 0, CrashReporter::Outcome::kSent, 0, "3.15.84"},
    };
    for (const Case& c : cases) {
        SmtpSink sink;
        // A sent report removes the log and the reporter writes to the settings, so both are made
        // anew for each row. The sink and the dialog are local for the same reason: their counts
        // start at zero.
        std::ofstream(logPath_, std::ios::binary) << kLog;
        std::filesystem::remove(settingsPath_);
        StoreOption(c.stored, c.storedVersion);
        ScriptedDialog dialog;
        dialog.answer = c.answer;
        CrashReporter reporter(&dialog, mailer_, MailTo(sink));
        EXPECT_EQ(reporter.ProcessPreviousCrash(logPath_, settingsPath_), c.outcome) << c.what;
        EXPECT_EQ(dialog.asked, std::vector<int32_t>{c.checked}) << c.what;
        const IniFile ini(settingsPath_);
        EXPECT_EQ(ini.ReadInt("send", "option", -1), c.optionAfter) << c.what;
        EXPECT_EQ(ini.ReadString("send", "version", ""), c.versionAfter) << c.what;
        EXPECT_EQ(static_cast<int>(sink.Mails().size()),
                  c.outcome == CrashReporter::Outcome::kSent ? 1 : 0)
            << c.what;
    }
}

TEST_F(CrashReporterTest, MissingOrUnreadableLogs) {
    // With no host or address mail is off, yet the outcomes are kNoLog and kUnreadable, not
    // kMailOff: the state of the log is judged first.
    CrashMailConfig off;
    CrashReporter reporter(&dialog_, mailer_, off);
    EXPECT_EQ(reporter.ProcessPreviousCrash((dir_ / "none.log").string(), settingsPath_),
              CrashReporter::Outcome::kNoLog);
    // The first line has two version numbers where a usable log has three. Such a log is deleted
    // unasked, so it cannot come up again at the next start.
    std::ofstream(logPath_, std::ios::binary) << "3.15\ncrash\n";
    EXPECT_EQ(reporter.ProcessPreviousCrash(logPath_, settingsPath_),
              CrashReporter::Outcome::kUnreadable);
    EXPECT_FALSE(LogExists());
    EXPECT_TRUE(dialog_.asked.empty());
}

// The switch is matched in either case, after a dash, a slash or nothing, and its value runs up to
// a space or a quote. "DISK:free" stays whole because its K: sits inside a word, and "-K:" is
// replaced even with an empty value.
TEST(CrashReporterRedaction, Cases) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a -K:tok b", "a <redacted> b"},
        {"/K:tok", "<redacted>"},
        {"x \"-k:tok\" y", "x \"<redacted>\" y"},
        {"K:tok end", "<redacted> end"},
        {"DISK:free", "DISK:free"},
        {"-K:", "<redacted>"},
        {"nothing here", "nothing here"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CrashReporter::RedactSecrets(c.in), c.out) << c.in;
    }
}

TEST(CrashMailConfig, MailIsOffUnlessHostAndAddressAreNamed) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("crashmailconfig-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "client.ini").string();
    // No file has been written yet: loading a missing one gives a configuration with mail off.
    EXPECT_FALSE(CrashMailConfig::Load(path).Enabled());
    std::ofstream(path) << "[crashreport]\nhost=mail.example.invalid\n";
    EXPECT_FALSE(CrashMailConfig::Load(path).Enabled());
    // The temporary stream truncates the file and closes it at the end of the statement, so the
    // next Load sees exactly these lines.
    std::ofstream(path) << "[crashreport]\nhost=mail.example.invalid\naddress=a@b.invalid\n";
    const CrashMailConfig config = CrashMailConfig::Load(path);
    EXPECT_TRUE(config.Enabled());
    // The file names no port, so this is the default.
    EXPECT_EQ(config.port, 2525);
    std::filesystem::remove_all(dir);
}
