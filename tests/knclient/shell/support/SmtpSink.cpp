#include "knclient/shell/support/SmtpSink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

bool SendLine(int fd, const std::string& line) {
    const std::string text = line + "\r\n";
    return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// Reads one CRLF line into `line`; false when the peer went away.
bool ReadLine(int fd, std::string& pending, std::string& line) {
    for (;;) {
        const size_t end = pending.find("\r\n");
        if (end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 2);
            return true;
        }
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return false;
        }
        pending.append(buffer, static_cast<size_t>(n));
    }
}

bool StartsWithWord(const std::string& line, const char* word) {
    return strncasecmp(line.c_str(), word, std::strlen(word)) == 0;
}

}  // namespace

SmtpSink::SmtpSink(bool refuse, bool offerAuth) : refuse_(refuse), offerAuth_(offerAuth) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

SmtpSink::~SmtpSink() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
}

std::vector<std::string> SmtpSink::Mails() {
    std::lock_guard<std::mutex> lock(mutex_);
    return mails_;
}

std::vector<std::string> SmtpSink::Envelope() {
    std::lock_guard<std::mutex> lock(mutex_);
    return envelope_;
}

std::vector<std::string> SmtpSink::Commands() {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

void SmtpSink::Serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
            continue;
        }
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) {
            continue;
        }
        ++connections_;
        Session(client);
        ::close(client);
    }
}

void SmtpSink::Session(int client) {
    std::string pending, line;
    SendLine(client, "220 sink ESMTP");
    while (ReadLine(client, pending, line)) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            commands_.push_back(line);
        }
        if (StartsWithWord(line, "EHLO") || StartsWithWord(line, "HELO")) {
            SendLine(client, "250-sink");
            if (offerAuth_) {
                SendLine(client, "250-AUTH PLAIN");
            }
            SendLine(client, "250 8BITMIME");
        } else if (offerAuth_ && StartsWithWord(line, "AUTH")) {
            // "AUTH PLAIN" alone asks for the credentials on a line of their own.
            if (line.size() <= std::strlen("AUTH PLAIN")) {
                SendLine(client, "334 ");
                if (!ReadLine(client, pending, line)) {
                    return;
                }
                std::lock_guard<std::mutex> lock(mutex_);
                commands_.push_back(line);
            }
            SendLine(client, "235 accepted");
        } else if (StartsWithWord(line, "MAIL FROM")) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                envelope_.push_back(line);
            }
            SendLine(client, refuse_ ? "550 sender refused" : "250 ok");
        } else if (StartsWithWord(line, "RCPT TO")) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                envelope_.push_back(line);
            }
            SendLine(client, "250 ok");
        } else if (StartsWithWord(line, "DATA")) {
            SendLine(client, "354 go ahead");
            std::string data;
            while (ReadLine(client, pending, line) && line != ".") {
                data += line + "\n";
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                mails_.push_back(data);
            }
            SendLine(client, "250 queued");
        } else if (StartsWithWord(line, "QUIT")) {
            SendLine(client, "221 bye");
            return;
        } else {
            SendLine(client, "250 ok");
        }
    }
}

std::string DecodeBase64(const std::string& text) {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const size_t value = alphabet.find(c);
        if (value == std::string::npos) {
            continue;
        }
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}
