#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::net {

// IPv4 addresses are kept as the four bytes in network order packed into a
// uint32_t (as `in_addr::s_addr` holds them); ports are in host order.

// Parses a dotted IPv4 address ("127.0.0.1"); false when the text is not one.
bool ParseDottedAddress(const char* text, uint32_t* address);

// Resolves a host name (or dotted address) to its first IPv4 address.
bool ResolveHostAddress(const char* hostName, uint32_t* address);

// "a.b.c.d" for an address in network order.
std::string FormatAddress(uint32_t address);

// The loopback address 127.0.0.1 in network order.
uint32_t LoopbackAddress();

enum class ReceiveStatus {
    Datagram,     // a datagram was read
    Empty,        // nothing waiting
    Truncated,    // a datagram larger than the buffer was read and dropped
    Unreachable,  // an earlier send to `address`:`port` drew an ICMP port-unreachable report
    Error,        // any other failure
};

struct ReceiveResult {
    ReceiveStatus status = ReceiveStatus::Empty;
    int length = 0;
    uint32_t address = 0;
    uint16_t port = 0;
};

enum class WaitResult {
    Ready,    // a datagram or an error report waits
    Timeout,  // nothing within the time (or the wait was interrupted)
    Error,
};

// One datagram of a batch send.
struct OutgoingDatagram {
    const void* data;
    size_t length;
    uint32_t address;
    uint16_t port;
};

// One datagram of a batch read: the caller's buffer and what was read into it.
struct IncomingDatagram {
    void* buffer;
    size_t capacity;
    ReceiveResult result;
};

// A non-blocking IPv4 datagram socket.
class DatagramSocket {
public:
    DatagramSocket() = default;
    ~DatagramSocket();
    DatagramSocket(const DatagramSocket&) = delete;
    DatagramSocket& operator=(const DatagramSocket&) = delete;

    // Creates the socket (closing any old one), non-blocking, with ICMP error
    // reports enabled.
    bool Open();
    void Close();
    bool IsOpen() const { return mFd >= 0; }

    // Lets the system hand over a run of datagrams that a peer sent as one
    // offloaded piece (see SendBatch) as one buffer; the reads below cut it
    // back into the same datagrams, so callers see no difference.  Saves the
    // system the work of splitting the run.  False when the system cannot.
    bool EnableCoalescedReads();
    bool SetSendBufferBytes(int bytes);
    bool SetReceiveBufferBytes(int bytes);
    // IP time-to-live of outgoing datagrams; -1 when it cannot be read.
    int GetTimeToLive() const;
    bool SetTimeToLive(int ttl);

    // Binds to the address (network order; 0 = any) and port (0 = any).
    bool Bind(uint32_t address, uint16_t port);
    uint16_t LocalPort() const;

    bool SendTo(const void* data, size_t length, uint32_t address, uint16_t port);
    // Sends the datagrams in order with as few system calls as the system
    // allows (runs of equal datagrams to one address as one offloaded
    // piece where the system supports it); returns how many were sent.
    int SendBatch(const OutgoingDatagram* list, int count);
    ReceiveResult ReceiveFrom(void* buffer, size_t capacity);
    // Reads up to `count` waiting datagrams with one system call and returns
    // how many entries it filled, in arrival order (each a Datagram or a
    // Truncated result).  When nothing was read, the one entry filled (if
    // any) reports what ReceiveFrom would: an Unreachable report or an Error;
    // 0 means nothing waits.
    int ReceiveBatch(IncomingDatagram* list, int count);
    // Sleeps until a datagram or an error report waits, at most timeoutMs
    // (0: just looks).
    WaitResult WaitReadable(int timeoutMs) const;
    // The same over several sockets: Ready when any of them has something.
    static WaitResult WaitAnyReadable(const DatagramSocket* const* sockets, int count,
                                      int timeoutMs);

private:
    ReceiveResult ReadErrorQueue();
    int ReceiveSeparate(IncomingDatagram* list, int count);
    int ReceiveCoalesced(IncomingDatagram* list, int count);
    // Hands out the datagrams of the runs read but not yet handed out.
    int HandOutRuns(IncomingDatagram* list, int count);
    bool HasRunsLeft() const { return mNextRun < mRuns.size(); }
    // The result of a read that failed with `error`.
    ReceiveResult FailedReceive(int error);

    int mFd = -1;
    // A send met a pending ICMP report (taking the socket's error with it),
    // so the report waits in the error queue unannounced.
    bool mErrorQueued = false;
    // Cleared once the system refuses segment offload.
    bool mSegmentOffload = true;
    // Coalesced reads: the slots runs are read into, and the runs read (each
    // a slot's bytes, the size of its datagrams, where the next one starts).
    struct Run {
        size_t slot;
        size_t offset;
        size_t length;
        size_t segment;  // 0: one datagram too large for a slot
        uint32_t address;
        uint16_t port;
    };
    bool mCoalescing = false;
    std::vector<uint8_t> mRunSlots;
    std::vector<Run> mRuns;
    size_t mNextRun = 0;
};

}  // namespace platform::net
