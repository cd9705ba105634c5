#include "platform/net/DatagramSocket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/errqueue.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/udp.h>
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
    mCoalescing = false;
    mRuns.clear();
    mNextRun = 0;
}

namespace {

// Coalesced reads: slots of the largest UDP payload, a few per system call.
constexpr size_t kRunSlotBytes = 65536;
constexpr int kRunSlots = 4;

}  // namespace

bool DatagramSocket::EnableCoalescedReads() {
    int on = 1;
    if (mFd < 0 || setsockopt(mFd, SOL_UDP, UDP_GRO, &on, sizeof(on)) != 0) {
        return false;
    }
    mRunSlots.resize(kRunSlotBytes * kRunSlots);
    mCoalescing = true;
    return true;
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

namespace {

// Segment offload: a run of datagrams to one address, all of one length but
// the last (which may be shorter), goes down as one buffer that the system
// cuts into those same datagrams.  The wire sees exactly the datagrams of the
// list; the system builds, routes and (on loopback) delivers the run as one
// piece instead of one per datagram.  Runs are kept within what every path
// takes: at most 64 segments, segments no longer than an Ethernet payload
// less the IP and UDP headers, and a whole run within one IP datagram.
constexpr int kMostSegments = 64;
constexpr size_t kMostSegmentBytes = 1472;
constexpr size_t kMostRunBytes = 65000;

// How many datagrams from `list[0]` form one run (at least 1).
int RunLength(const OutgoingDatagram* list, int count) {
    const OutgoingDatagram& head = list[0];
    if (head.length == 0 || head.length > kMostSegmentBytes) {
        return 1;
    }
    size_t total = head.length;
    int n = 1;
    while (n < count && n < kMostSegments) {
        const OutgoingDatagram& next = list[n];
        if (next.address != head.address || next.port != head.port || next.length == 0 ||
            next.length > head.length || total + next.length > kMostRunBytes) {
            break;
        }
        total += next.length;
        ++n;
        if (next.length < head.length) {
            break;  // a shorter datagram can only end a run
        }
    }
    return n;
}

}  // namespace

int DatagramSocket::SendBatch(const OutgoingDatagram* list, int count) {
    if (count == 1) {
        // One datagram: the plain call does less work in the kernel.
        return SendTo(list[0].data, list[0].length, list[0].address, list[0].port) ? 1 : 0;
    }
    constexpr int kMost = 64;
    mmsghdr messages[kMost];
    sockaddr_in addresses[kMost];
    iovec pieces[kMost];
    int runStart[kMost];
    int runCount[kMost];
    alignas(cmsghdr) char controls[kMost][CMSG_SPACE(sizeof(uint16_t))];
    int sent = 0;
    for (int start = 0; start < count;) {
        // Up to kMost datagrams in up to kMost messages, one per run.
        const int window = std::min(count - start, kMost);
        int messageCount = 0;
        for (int i = 0; i < window;) {
            const OutgoingDatagram* run = list + start + i;
            const int n = mSegmentOffload ? RunLength(run, window - i) : 1;
            for (int k = 0; k < n; ++k) {
                pieces[i + k] = iovec{const_cast<void*>(run[k].data), run[k].length};
            }
            const int m = messageCount++;
            runStart[m] = start + i;
            runCount[m] = n;
            addresses[m] = sockaddr_in{};
            addresses[m].sin_family = AF_INET;
            addresses[m].sin_addr.s_addr = run->address;
            addresses[m].sin_port = htons(run->port);
            messages[m] = mmsghdr{};
            messages[m].msg_hdr.msg_name = &addresses[m];
            messages[m].msg_hdr.msg_namelen = sizeof(addresses[m]);
            messages[m].msg_hdr.msg_iov = &pieces[i];
            messages[m].msg_hdr.msg_iovlen = static_cast<size_t>(n);
            if (n > 1) {
                messages[m].msg_hdr.msg_control = controls[m];
                messages[m].msg_hdr.msg_controllen = sizeof(controls[m]);
                cmsghdr* control = CMSG_FIRSTHDR(&messages[m].msg_hdr);
                control->cmsg_level = SOL_UDP;
                control->cmsg_type = UDP_SEGMENT;
                control->cmsg_len = CMSG_LEN(sizeof(uint16_t));
                const auto segment = static_cast<uint16_t>(run->length);
                std::memcpy(CMSG_DATA(control), &segment, sizeof(segment));
            }
            i += n;
        }
        const int r = sendmmsg(mFd, messages, static_cast<unsigned>(messageCount), MSG_NOSIGNAL);
        if (r > 0) {
            for (int m = 0; m < r; ++m) {
                sent += runCount[m];
            }
            start = runStart[r - 1] + runCount[r - 1];
            continue;
        }
        // The head message failed.  A system without segment offload says
        // so once; from then on every datagram travels alone.  Either way
        // the head's datagrams go one by one (which retries once after a
        // pending ICMP report) and the batch goes on after them.
        const int error = errno;
        if (runCount[0] > 1 && (error == EIO || error == ENOPROTOOPT || error == EOPNOTSUPP)) {
            mSegmentOffload = false;
        }
        for (int k = 0; k < runCount[0]; ++k) {
            const OutgoingDatagram& d = list[start + k];
            if (SendTo(d.data, d.length, d.address, d.port)) {
                ++sent;
            }
        }
        start += runCount[0];
    }
    return sent;
}

ReceiveResult DatagramSocket::ReceiveFrom(void* buffer, size_t capacity) {
    if (mCoalescing) {
        IncomingDatagram one{buffer, capacity, {}};
        return ReceiveCoalesced(&one, 1) == 1 ? one.result : ReceiveResult{};
    }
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
    return mCoalescing ? ReceiveCoalesced(list, count) : ReceiveSeparate(list, count);
}

int DatagramSocket::HandOutRuns(IncomingDatagram* list, int count) {
    int filled = 0;
    while (filled < count && HasRunsLeft()) {
        Run& run = mRuns[mNextRun];
        ReceiveResult& result = list[filled].result;
        result.address = run.address;
        result.port = run.port;
        if (run.segment == 0) {
            result.status = ReceiveStatus::Truncated;
            result.length = static_cast<int>(run.length);
            ++mNextRun;
            ++filled;
            continue;
        }
        const size_t length = std::min(run.segment, run.length - run.offset);
        result.length = static_cast<int>(length);
        if (length > list[filled].capacity) {
            result.status = ReceiveStatus::Truncated;
        } else {
            result.status = ReceiveStatus::Datagram;
            if (length > 0) {
                std::memcpy(list[filled].buffer, &mRunSlots[run.slot * kRunSlotBytes + run.offset],
                            length);
            }
        }
        run.offset += length;
        if (run.offset >= run.length) {
            ++mNextRun;
        }
        ++filled;
    }
    return filled;
}

int DatagramSocket::ReceiveCoalesced(IncomingDatagram* list, int count) {
    if (count <= 0) {
        return 0;
    }
    int filled = HandOutRuns(list, count);
    if (filled == count || HasRunsLeft()) {
        return filled;
    }
    mRuns.clear();
    mNextRun = 0;
    mmsghdr messages[kRunSlots];
    sockaddr_in addresses[kRunSlots];
    iovec pieces[kRunSlots];
    alignas(cmsghdr) char controls[kRunSlots][CMSG_SPACE(sizeof(int))];
    for (int i = 0; i < kRunSlots; ++i) {
        addresses[i] = sockaddr_in{};
        pieces[i] = iovec{&mRunSlots[static_cast<size_t>(i) * kRunSlotBytes], kRunSlotBytes};
        messages[i] = mmsghdr{};
        messages[i].msg_hdr.msg_name = &addresses[i];
        messages[i].msg_hdr.msg_namelen = sizeof(addresses[i]);
        messages[i].msg_hdr.msg_iov = &pieces[i];
        messages[i].msg_hdr.msg_iovlen = 1;
        messages[i].msg_hdr.msg_control = controls[i];
        messages[i].msg_hdr.msg_controllen = sizeof(controls[i]);
    }
    const int n = recvmmsg(mFd, messages, kRunSlots, MSG_TRUNC, nullptr);
    if (n <= 0) {
        if (filled > 0) {
            return filled;
        }
        list[0].result = FailedReceive(n < 0 ? errno : EAGAIN);
        return list[0].result.status == ReceiveStatus::Empty ? 0 : 1;
    }
    for (int i = 0; i < n; ++i) {
        msghdr& header = messages[i].msg_hdr;
        Run run{static_cast<size_t>(i),       0,
                messages[i].msg_len,          messages[i].msg_len,
                addresses[i].sin_addr.s_addr, ntohs(addresses[i].sin_port)};
        if ((header.msg_flags & MSG_TRUNC) != 0 || run.length > kRunSlotBytes) {
            run.segment = 0;
        } else {
            // A run keeps the size of its datagrams (all but the last) in a
            // control message; a lone datagram comes without one.
            for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
                if (c->cmsg_level == SOL_UDP && c->cmsg_type == UDP_GRO) {
                    int segment = 0;
                    std::memcpy(&segment, CMSG_DATA(c), sizeof(segment));
                    if (segment > 0) {
                        run.segment = static_cast<size_t>(segment);
                    }
                }
            }
            if (run.length == 0) {
                run.segment = 1;  // an empty datagram is handed out once
            }
        }
        mRuns.push_back(run);
    }
    return filled + HandOutRuns(list + filled, count - filled);
}

int DatagramSocket::ReceiveSeparate(IncomingDatagram* list, int count) {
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
    if (HasRunsLeft()) {
        return WaitResult::Ready;  // datagrams read already wait to be handed out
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
            if (sockets[i]->HasRunsLeft()) {
                return WaitResult::Ready;
            }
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
