/*
 * Loads one client.ini several times, changing the mode of the secret file it names and then the
 * environment, and checks which credentials CrashMailConfig::Load comes back with.
 */
#include "knclient/shell/CrashMailer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/TempFolder.h"

// Mail credentials come from the environment or from a private file of the
// user's own; a file others can read is never used.
TEST(CrashMailConfigTest, CredentialsOnlyFromAPrivateFileOrTheEnvironment) {
    // A value inherited from the calling shell could turn up where the 0640 and 0604 rows expect
    // empty strings.
    unsetenv("KORVANE_CRASHREPORT_USER");
    unsetenv("KORVANE_CRASHREPORT_PASSWORD");
    TempFolder folder;
    const std::string secrets = folder.Path() + "/mail.secret";
    std::ofstream(secrets) << "reporter\nhunter2-long-password\n";
    const std::string ini = folder.Path() + "/client.ini";
    std::ofstream(ini) << "[crashreport]\nhost=127.0.0.1\naddress=crash@example.invalid\n"
                       << "credentials=" << secrets << "\n";

    struct Case {
        mode_t mode;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {0600, "reporter", "hunter2-long-password"},
        {0640, "", ""},
        {0604, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(chmod(secrets.c_str(), c.mode), 0);
        const CrashMailConfig config = CrashMailConfig::Load(ini);
        // Mail stays enabled without credentials, because host and address are enough; a rejected
        // secret file costs the login, not the feature.
        EXPECT_TRUE(config.Enabled());
        EXPECT_EQ(config.user, c.user);
        EXPECT_EQ(config.password, c.password);
    }

    // The secret file still has mode 0604 from the last row, so the values expected below can have
    // come from nowhere but these variables.
    setenv("KORVANE_CRASHREPORT_USER", "from-env", 1);
    setenv("KORVANE_CRASHREPORT_PASSWORD", "env-password", 1);
    const CrashMailConfig config = CrashMailConfig::Load(ini);
    EXPECT_EQ(config.user, "from-env");
    EXPECT_EQ(config.password, "env-password");
    // Held, the password leaves the environment others can read.
    EXPECT_EQ(std::getenv("KORVANE_CRASHREPORT_PASSWORD"), nullptr);
    unsetenv("KORVANE_CRASHREPORT_USER");
    unsetenv("KORVANE_CRASHREPORT_PASSWORD");
}
