/*
 * Collects the settings for mailing crash logs and sends one mail through libcurl. Load takes
 * host, address and port from the ini file and the credentials from the environment or, failing
 * that, from a private file. Send turns such a record into an SMTP transfer and blocks until it
 * has finished or timed out. Whether a user name is present decides if encryption is demanded or
 * merely tried.
 */
#include "knclient/shell/CrashMailer.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>

#include "core/diagnostics/Log.h"
#include "core/files/IniFile.h"
#include "core/text/PrintableText.h"
#include "knclient/shell/LoginToken.h"

namespace {

constexpr const char* kUserVariable = "KORVANE_CRASHREPORT_USER";
constexpr const char* kPasswordVariable = "KORVANE_CRASHREPORT_PASSWORD";
// Both limits are long because curl_easy_setopt is variadic and reads these options as long. The
// transfer limit covers the whole operation, connecting included, so a dead server holds the
// caller for about a minute at most.
constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTransferTimeoutSeconds = 60;

// The credentials file counts only when it is the user's own and private.
bool ReadCredentialsFile(const std::string& path, std::string& user, std::string& password) {
    struct stat info {};
    // The mask 077 picks the group and other permission bits: mode 0600 gives 0 and passes, mode
    // 0640 gives 040 and is refused. A directory or another user's file is refused as well.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0) {
        klog::Warning("CrashMailConfig", "Load",
                      "Mail credentials file %s is missing or readable by others; not used",
                      path.c_str());
        return false;
    }
    std::ifstream in(path);
    // The first line is the user and the second the password. With just one line this returns
    // false although user is already filled, which is why Load clears both afterwards.
    return static_cast<bool>(std::getline(in, user)) &&
           static_cast<bool>(std::getline(in, password));
}

}  // namespace

CrashMailConfig::~CrashMailConfig() {
    // Writing through a volatile pointer keeps the compiler from dropping the zeroing as dead
    // stores to memory that is about to be freed.
    volatile char* bytes = password.data();
    for (size_t i = 0; i < password.size(); ++i) {
        bytes[i] = 0;
    }
}

CrashMailConfig CrashMailConfig::Load(const std::string& clientIniPath) {
    const IniFile ini(clientIniPath);
    CrashMailConfig config;
    // A missing host or address stays empty, and then Enabled() is false and Send refuses before
    // touching the network.
    config.host = ini.ReadString("crashreport", "host", "");
    config.address = ini.ReadString("crashreport", "address", "");
    // A port out of range is no nearer port: the default one serves.
    std::string portText;
    int line = 0;
    if (ini.FindEntry("crashreport", "port", portText, line)) {
        int64_t port = 0;
        const char* end = portText.data() + portText.size();
        // The whole text must be a number: "25x" stops early at the x and is refused. Parsing into
        // 64 bits lets 70000 reach the range test instead of being cut down to a valid looking
        // port.
        const auto [stop, error] = std::from_chars(portText.data(), end, port);
        if (error != std::errc() || stop != end || port < 1 || port > 65535) {
            klog::Warning("CrashMailConfig", "Load",
                          "%s, line %d: port=%s in [crashreport] is no port from 1 to 65535; "
                          "2525 is used",
                          clientIniPath.c_str(), line, PrintableText(portText, 40).c_str());
        } else {
            config.port = static_cast<int32_t>(port);
        }
    }
    const char* user = std::getenv(kUserVariable);
    const char* password = std::getenv(kPasswordVariable);
    // The variables count only as a pair; with one of them missing, neither is taken and the
    // credentials file gets its turn.
    if (user != nullptr && password != nullptr) {
        config.user = user;
        config.password = password;
    }
    // Other users read a process's environment: the password leaves it as
    // soon as it is held, like the login secrets.
    if (password != nullptr) {
        // This must follow the copy into config, because getenv returned a pointer into the
        // environment itself. It also runs when the user variable is missing and the password went
        // unused.
        login_token::WipeVariable(kPasswordVariable);
    }
    if (config.user.empty()) {
        const std::string file = ini.ReadString("crashreport", "credentials", "");
        if (!file.empty() && !ReadCredentialsFile(file, config.user, config.password)) {
            config.user.clear();
            config.password.clear();
        }
    }
    return config;
}

bool CrashMailer::Send(const CrashMailConfig& config, const std::string& subject,
                       const std::string& body, const std::string& attachmentName,
                       const std::string& attachment) {
    // A function static, so libcurl's global set-up runs once, on the first call. The result is
    // remembered: after a failure every later Send returns false without another try.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised || !config.Enabled()) {
        return false;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        return false;
    }
    const std::string url = "smtp://" + config.host + ":" + std::to_string(config.port);
    const std::string from = "<" + config.address + ">";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    // The one address serves as sender and recipient. Unlike the string options, libcurl does not
    // copy this list, so it must live until the transfer is over.
    curl_slist* recipients = curl_slist_append(nullptr, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    // With credentials the session must be encrypted: a server that offers
    // no STARTTLS would be handed the password (and the log) in clear.
    // Without them TLS is still taken whenever it is offered.
    const bool credentials = !config.user.empty();
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     static_cast<long>(credentials ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which could disturb other threads of the
    // process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (credentials) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, config.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, config.password.c_str());
    }

    // These are the headers the mail reader displays; the server routes by MAIL_FROM and MAIL_RCPT
    // set above, so the address has to be given in both places.
    const std::string subjectHeader = "Subject: " + subject;
    const std::string toHeader = "To: " + from;
    const std::string fromHeader = "From: " + from;
    curl_slist* headers = curl_slist_append(nullptr, subjectHeader.c_str());
    headers = curl_slist_append(headers, toHeader.c_str());
    headers = curl_slist_append(headers, fromHeader.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    // The first part is the readable body, the second the log as a named attachment. Sizes are
    // passed explicitly, so a zero byte in the log does not cut it short, and base64 keeps long
    // log lines within SMTP's line length limit.
    curl_mime* mime = curl_mime_init(curl);
    curl_mimepart* text = curl_mime_addpart(mime);
    curl_mime_data(text, body.data(), body.size());
    curl_mime_type(text, "text/plain");
    curl_mimepart* file = curl_mime_addpart(mime);
    curl_mime_data(file, attachment.data(), attachment.size());
    curl_mime_filename(file, attachmentName.c_str());
    curl_mime_type(file, "text/plain");
    curl_mime_encoder(file, "base64");
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);

    const CURLcode result = curl_easy_perform(curl);
    // Arises when encryption was demanded, that is with credentials, and could not be had; it gets
    // its own warning because the mail was held back on purpose.
    if (result == CURLE_USE_SSL_FAILED) {
        klog::Warning("CrashMailer", "Send",
                      "The mail server %s:%d offers no TLS; the crash log is not sent, since "
                      "the mail credentials would go in clear",
                      config.host.c_str(), static_cast<int>(config.port));
    } else if (result != CURLE_OK) {
        klog::Warning("CrashMailer", "Send", "Crash log mail to %s failed: %s", config.host.c_str(),
                      curl_easy_strerror(result));
    }
    // Nothing returns between curl_easy_init and here, so a failed transfer frees the same objects
    // as a successful one. The lists and the MIME tree are released only now because the handle
    // refers to them during the transfer.
    curl_mime_free(mime);
    curl_slist_free_all(headers);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return result == CURLE_OK;
}
