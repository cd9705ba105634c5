#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A loopback SMTP server for the crash reporter's tests: it offers no TLS,
// takes every mail (or refuses every sender) and keeps what arrived.  With
// offerAuth it also offers AUTH PLAIN (and takes any credentials), as a
// server that would take a password in clear.
class SmtpSink {
public:
    explicit SmtpSink(bool refuse = false, bool offerAuth = false);
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    uint16_t Port() const { return port_; }
    int Connections() const { return connections_.load(); }
    // The DATA sections received, in order.
    std::vector<std::string> Mails();
    // The envelope lines (MAIL FROM, RCPT TO) received.
    std::vector<std::string> Envelope();
    // Every line the client sent, in order (DATA's body left out).
    std::vector<std::string> Commands();

private:
    void Serve();
    void Session(int client);

    int listener_ = -1;
    uint16_t port_ = 0;
    bool refuse_;
    bool offerAuth_;
    std::atomic<int> connections_{0};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::string> mails_;
    std::vector<std::string> envelope_;
    std::vector<std::string> commands_;
    std::thread thread_;
};

// Standard base64 decoding; characters outside the alphabet are skipped.
std::string DecodeBase64(const std::string& text);
