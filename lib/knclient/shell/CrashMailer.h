#pragma once
#include <cstdint>
#include <string>

// Where crash logs may be mailed. Mail is off unless client.ini section
// "crashreport" names both "host" and "address"; the address is recipient
// and sender. Credentials come only from the environment
// (KORVANE_CRASHREPORT_USER, KORVANE_CRASHREPORT_PASSWORD) or from the file
// named by "credentials" (user line, password line), which must belong to
// the user and be readable by nobody else.  Load wipes the password's
// variable from the environment once it holds it.
struct CrashMailConfig {
    std::string host;
    int32_t port = 2525;
    std::string address;
    std::string user;
    std::string password;

    CrashMailConfig() = default;
    CrashMailConfig(const CrashMailConfig&) = default;
    CrashMailConfig& operator=(const CrashMailConfig&) = default;
    // The password never outlives the record that held it.
    ~CrashMailConfig();

    bool Enabled() const { return !host.empty() && !address.empty(); }
    static CrashMailConfig Load(const std::string& clientIniPath);
};

// Sends one mail with one text attachment over SMTP, in the process. TLS is
// used whenever the server offers it, with certificates checked; with
// credentials it is required, and a server without STARTTLS gets neither
// the credentials nor the mail (logged). Returns false when the server
// refused, offered no TLS where it was required, or couldn't be reached.
class CrashMailer {
public:
    virtual ~CrashMailer() = default;
    [[nodiscard]] virtual bool Send(const CrashMailConfig& config, const std::string& subject,
                                    const std::string& body, const std::string& attachmentName,
                                    const std::string& attachment);
};
