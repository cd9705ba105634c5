#include "platform/net/DatagramSocket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/errqueue.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform::net {

bool ParseDottedAddress(const char* text, uint32_t* address) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    in_addr a{};
    if (inet_pton(AF_INET, text, &a) != 1) {
        return false;
    }
    *address = a.s_addr;
    return true;
}

bool ResolveHostAddress(const char* hostName, uint32_t* address) {
    if (ParseDottedAddress(hostName, address)) {
        return true;
    }
    if (hostName == nullptr || *hostName == '\0') {
        return false;
    }
    // Names under "invalid" never resolve (RFC 6761): answered at once
    // rather than after the resolver's time-outs.
    const std::string_view name(hostName);
    for (std::string_view suffix : {std::string_view(".invalid"), std::string_view(".invalid.")}) {
        if (name.size() >= suffix.size() && strncasecmp(name.data() + name.size() - suffix.size(),
                                                        suffix.data(), suffix.size()) == 0) {
            return false;
        }
    }
    if (strcasecmp(hostName, "invalid") == 0 || strcasecmp(hostName, "invalid.") == 0) {
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(hostName, nullptr, &hints, &list) != 0 || list == nullptr) {
        return false;
    }
    bool found = false;
    for (addrinfo* i = list; i != nullptr; i = i->ai_next) {
        if (i->ai_family == AF_INET && i->ai_addr != nullptr) {
            *address = reinterpret_cast<const sockaddr_in*>(i->ai_addr)->sin_addr.s_addr;
            found = true;
            break;
        }
    }
    freeaddrinfo(list);
    return found;
}

std::string FormatAddress(uint32_t address) {
    in_addr a{};
    a.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof(text));
    return text;
}

uint32_t LoopbackAddress() {
    return htonl(INADDR_LOOPBACK);
}

DatagramSocket::~DatagramSocket() {
    Close();
}

bool DatagramSocket::Open() {
    Close();
    mFd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (mFd < 0) {
        return false;
    }
    int on = 1;
    setsockopt(mFd, IPPROTO_IP, IP_RECVERR, &on, sizeof(on));
    return true;
}

void DatagramSocket::Close() {
    if (mFd >= 0) {
        close(mFd);
        mFd = -1;
    }
    mErrorQueued = false;
}

bool DatagramSocket::SetSendBufferBytes(int bytes) {
    return setsockopt(mFd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof(bytes)) == 0;
}

bool DatagramSocket::SetReceiveBufferBytes(int bytes) {
    return setsockopt(mFd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes)) == 0;
}

int DatagramSocket::GetTimeToLive() const {
    int ttl = 0;
    socklen_t len = sizeof(ttl);
    if (getsockopt(mFd, IPPROTO_IP, IP_TTL, &ttl, &len) != 0) {
        return -1;
    }
    return ttl;
}

bool DatagramSocket::SetTimeToLive(int ttl) {
    return setsockopt(mFd, IPPROTO_IP, IP_TTL, &ttl, sizeof(ttl)) == 0;
}

bool DatagramSocket::Bind(uint32_t address, uint16_t port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = address;
    sa.sin_port = htons(port);
    return bind(mFd, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa)) == 0;
}

uint16_t DatagramSocket::LocalPort() const {
    sockaddr_in sa{};
    socklen_t len = sizeof(sa);
    if (getsockname(mFd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
        return 0;
    }
    return ntohs(sa.sin_port);
}

bool DatagramSocket::SendTo(const void* data, size_t length, uint32_t address, uint16_t port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = address;
    sa.sin_port = htons(port);
    for (int attempt = 0; attempt < 2; ++attempt) {
        ssize_t n = sendto(mFd, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&sa),
                           sizeof(sa));
        if (n == static_cast<ssize_t>(length)) {
            return true;
        }
        // A pending ICMP report of an earlier send is returned by the next
        // send instead of sending; it stays readable in the error queue, so
        // the datagram is simply tried once more, and the next read that
        // finds nothing looks there.
        if (n >= 0 || errno != ECONNREFUSED) {
            return false;
        }
        mErrorQueued = true;
    }
    return false;
}

int DatagramSocket::SendBatch(const OutgoingDatagram* list, int count) {
    if (count == 1) {
        // One datagram: the plain call does less work in the kernel.
        return SendTo(list[0].data, list[0].length, list[0].address, list[0].port) ? 1 : 0;
    }
    constexpr int kMost = 64;
    mmsghdr messages[kMost];
    sockaddr_in addresses[kMost];
    iovec pieces[kMost];
    int sent = 0;
    for (int start = 0; start < count;) {
        const int n = std::min(count - start, kMost);
        for (int i = 0; i < n; ++i) {
            const OutgoingDatagram& d = list[start + i];
            addresses[i] = sockaddr_in{};
            addresses[i].sin_family = AF_INET;
            addresses[i].sin_addr.s_addr = d.address;
            addresses[i].sin_port = htons(d.port);
            pieces[i] = iovec{const_cast<void*>(d.data), d.length};
            messages[i] = mmsghdr{};
            messages[i].msg_hdr.msg_name = &addresses[i];
            messages[i].msg_hdr.msg_namelen = sizeof(addresses[i]);
            messages[i].msg_hdr.msg_iov = &pieces[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int r = sendmmsg(mFd, messages, static_cast<unsigned>(n), MSG_NOSIGNAL);
        if (r > 0) {
            sent += r;
            start += r;
            continue;
        }
        // The head datagram failed: send it on its own (which retries once
        // after a pending ICMP report) and go on after it.
        const OutgoingDatagram& head = list[start];
        if (SendTo(head.data, head.length, head.address, head.port)) {
            ++sent;
        }
        ++start;
    }
    return sent;
}

ReceiveResult DatagramSocket::ReceiveFrom(void* buffer, size_t capacity) {
    ReceiveResult result;
    sockaddr_in sa{};
    iovec iov{buffer, capacity};
    msghdr msg{};
    msg.msg_name = &sa;
    msg.msg_namelen = sizeof(sa);
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    ssize_t n = recvmsg(mFd, &msg, MSG_TRUNC);
    if (n < 0) {
        return FailedReceive(errno);
    }
    result.address = sa.sin_addr.s_addr;
    result.port = ntohs(sa.sin_port);
    if ((msg.msg_flags & MSG_TRUNC) != 0 || static_cast<size_t>(n) > capacity) {
        result.status = ReceiveStatus::Truncated;
        result.length = static_cast<int>(n);
        return result;
    }
    result.status = ReceiveStatus::Datagram;
    result.length = static_cast<int>(n);
    return result;
}

ReceiveResult DatagramSocket::FailedReceive(int error) {
    ReceiveResult result;
    if (error == EAGAIN || error == EWOULDBLOCK) {
        // Nothing waiting.  A queued ICMP report fails the read with its own
        // error instead (the socket's pending error is set while the error
        // queue holds a report), unless a send took that error first; only
        // then is the error queue read here, not on every empty poll.
        if (mErrorQueued) {
            mErrorQueued = false;
            ReceiveResult err = ReadErrorQueue();
            if (err.status == ReceiveStatus::Unreachable) {
                return err;
            }
        }
        result.status = ReceiveStatus::Empty;
        return result;
    }
    if (error == EINTR) {
        result.status = ReceiveStatus::Empty;
        return result;
    }
    return ReadErrorQueue();
}

int DatagramSocket::ReceiveBatch(IncomingDatagram* list, int count) {
    constexpr int kMost = 64;
    count = std::min(count, kMost);
    if (count <= 0) {
        return 0;
    }
    mmsghdr messages[kMost];
    sockaddr_in addresses[kMost];
    iovec pieces[kMost];
    for (int i = 0; i < count; ++i) {
        addresses[i] = sockaddr_in{};
        pieces[i] = iovec{list[i].buffer, list[i].capacity};
        messages[i] = mmsghdr{};
        messages[i].msg_hdr.msg_name = &addresses[i];
        messages[i].msg_hdr.msg_namelen = sizeof(addresses[i]);
        messages[i].msg_hdr.msg_iov = &pieces[i];
        messages[i].msg_hdr.msg_iovlen = 1;
    }
    // MSG_TRUNC: each length is the datagram's own, so an oversized one is
    // told apart from one that just fills the buffer.
    const int n = recvmmsg(mFd, messages, static_cast<unsigned>(count), MSG_TRUNC, nullptr);
    if (n <= 0) {
        list[0].result = FailedReceive(n < 0 ? errno : EAGAIN);
        return list[0].result.status == ReceiveStatus::Empty ? 0 : 1;
    }
    for (int i = 0; i < n; ++i) {
        ReceiveResult& result = list[i].result;
        result.address = addresses[i].sin_addr.s_addr;
        result.port = ntohs(addresses[i].sin_port);
        result.length = static_cast<int>(messages[i].msg_len);
        result.status = (messages[i].msg_hdr.msg_flags & MSG_TRUNC) != 0 ||
                                messages[i].msg_len > list[i].capacity
                            ? ReceiveStatus::Truncated
                            : ReceiveStatus::Datagram;
    }
    return n;
}

WaitResult DatagramSocket::WaitReadable(int timeoutMs) const {
    if (mFd < 0) {
        return WaitResult::Error;
    }
    pollfd entry{mFd, POLLIN, 0};
    const int n = poll(&entry, 1, timeoutMs < 0 ? 0 : timeoutMs);
    if (n < 0) {
        return errno == EINTR ? WaitResult::Timeout : WaitResult::Error;
    }
    if (n == 0) {
        return WaitResult::Timeout;
    }
    // POLLERR: an error report waits; reading the socket takes it.
    return (entry.revents & (POLLIN | POLLERR)) != 0 ? WaitResult::Ready : WaitResult::Error;
}

WaitResult DatagramSocket::WaitAnyReadable(const DatagramSocket* const* sockets, int count,
                                           int timeoutMs) {
    constexpr int kMost = 16;
    pollfd entries[kMost];
    int n = 0;
    for (int i = 0; i < count && n < kMost; ++i) {
        if (sockets[i] != nullptr && sockets[i]->mFd >= 0) {
            entries[n++] = pollfd{sockets[i]->mFd, POLLIN, 0};
        }
    }
    if (n == 0) {
        return WaitResult::Error;
    }
    const int r = poll(entries, static_cast<nfds_t>(n), timeoutMs < 0 ? 0 : timeoutMs);
    if (r < 0) {
        return errno == EINTR ? WaitResult::Timeout : WaitResult::Error;
    }
    if (r == 0) {
        return WaitResult::Timeout;
    }
    for (int i = 0; i < n; ++i) {
        if ((entries[i].revents & (POLLIN | POLLERR)) != 0) {
            return WaitResult::Ready;
        }
    }
    return WaitResult::Error;
}

ReceiveResult DatagramSocket::ReadErrorQueue() {
    ReceiveResult result;
    result.status = ReceiveStatus::Error;
    sockaddr_in sa{};
    char dummy[64];
    iovec iov{dummy, sizeof(dummy)};
    alignas(cmsghdr) char control[512];
    msghdr msg{};
    msg.msg_name = &sa;
    msg.msg_namelen = sizeof(sa);
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof(control);
    ssize_t n = recvmsg(mFd, &msg, MSG_ERRQUEUE | MSG_DONTWAIT);
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            result.status = ReceiveStatus::Empty;
        }
        return result;
    }
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR) {
            continue;
        }
        sock_extended_err ee{};
        std::memcpy(&ee, CMSG_DATA(c), sizeof(ee));
        if (ee.ee_origin == SO_EE_ORIGIN_ICMP && ee.ee_errno == ECONNREFUSED) {
            result.status = ReceiveStatus::Unreachable;
            result.address = sa.sin_addr.s_addr;
            result.port = ntohs(sa.sin_port);
        }
    }
    return result;
}

}  // namespace platform::net
