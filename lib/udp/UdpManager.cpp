/*
 * Runs many peer connections over one UDP socket, whose host program calls GiveTime regularly.
 * Each call reads datagrams in batches into a ring, routes them by sender address or connect code,
 * serves the connections that are due, then sends what was queued meanwhile. Connections sit in
 * one list and two hash tables, which AddConnection and RemoveConnection keep in step. Within a
 * pass the code shares one clock reading, so times compared there agree. Packets come from free
 * lists that the manager refills, and its destructor detaches those still in use.
 */
#include "udp/UdpManager.h"

#include <sys/random.h>

#include <algorithm>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "platform/os/Clock.h"
#include "udp/UdpConnection.h"
#include "udp/UdpPacketFormat.h"
#include "udp/UdpSession.h"

namespace {
namespace FILE_LOCAL {

// The first 1000 primes, made once.
const std::vector<int>& SmallPrimes() {
    static const std::vector<int> primes = [] {
        std::vector<int> list;
        for (int n = 2; list.size() < 1000; ++n) {
            bool prime = true;
            for (int p : list) {
                // The list already holds the primes below n in rising order, so trial division can
                // stop once p squared passes n. For 49 the test against 7 still runs, because 49
                // is not greater than 49, and finds the divisor.
                if (p * p > n) {
                    break;
                }
                if (n % p == 0) {
                    prime = false;
                    break;
                }
            }
            if (prime) {
                list.push_back(n);
            }
        }
        return list;
    }();
    return primes;
}

// Every pooled and wrapped packet sits on a doubly linked list of all live
// packets of its kind; returned ones also go on a singly linked free list.
template <class Packet>
void LinkLivePacket(Packet*& head, Packet* packet) {
    // New packets go in at the head, so linking takes the same time however many packets are live.
    packet->mAllPrev = nullptr;
    packet->mAllNext = head;
    if (head != nullptr) {
        head->mAllPrev = packet;
    }
    head = packet;
}

template <class Packet>
void UnlinkLivePacket(Packet*& head, Packet* packet) {
    // A packet with no predecessor that is not the head is not on the list, and the head is then
    // left alone. Because both links are cleared at the end, unlinking the same packet twice does
    // no harm.
    if (packet->mAllPrev != nullptr) {
        packet->mAllPrev->mAllNext = packet->mAllNext;
    } else if (head == packet) {
        head = packet->mAllNext;
    }
    if (packet->mAllNext != nullptr) {
        packet->mAllNext->mAllPrev = packet->mAllPrev;
    }
    packet->mAllPrev = packet->mAllNext = nullptr;
}

template <class Packet, class Count, class Limit>
bool PushFreePacket(Packet*& head, Count& count, Limit limit, Packet* packet) {
    // When the free list is full nothing is changed and false is returned, so the packet stays the
    // caller's to dispose of. On success it keeps its place on the live list too, since mFreeNext
    // is separate from mAllPrev and mAllNext.
    if (count >= limit) {
        return false;
    }
    packet->Reuse();
    packet->mLink = nullptr;
    packet->mFreeNext = head;
    head = packet;
    ++count;
    return true;
}

// At shut-down: live packets that others still hold are cut loose from the
// manager, and the free list's packets are destroyed.
template <class Packet>
void DetachLivePackets(Packet*& head) {
    for (Packet* p = head; p != nullptr;) {
        // The successor is read first because the packet's links are cleared before the loop moves
        // on.
        Packet* next = p->mAllNext;
        p->Detach();
        p->mAllPrev = p->mAllNext = nullptr;
        p = next;
    }
    head = nullptr;
}

template <class Packet>
void DestroyFreePackets(Packet*& head) {
    while (head != nullptr) {
        // The next pointer lives inside the packet, so it must be taken before Destroy.
        Packet* next = head->mFreeNext;
        head->Destroy();
        head = next;
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// Picks a hash table size of at least the requested one: values below 1 count as 1, even ones are
// raised to odd, and sizes that a small prime is found to divide are passed over in steps of 2. A
// request for 200 starts at 201 (divisible by 3), passes 203 (7), 205 (5), 207 (3) and 209 (11),
// and settles on 211.
int UdpManager::TableSizeFor(int requested) {
    int size = requested < 1 ? 1 : requested;
    if (size % 2 == 0) {
        ++size;
    }
    for (;;) {
        bool divisible = false;
        for (int p : FILE_LOCAL::SmallPrimes()) {
            if (static_cast<int64_t>(p) * p >= size) {
                break;
            }
            if (size % p == 0) {
                divisible = true;
                break;
            }
        }
        if (!divisible) {
            return size;
        }
        size += 2;
    }
}

uint32_t UdpManager::RandomWord() {
    uint32_t value = 0;
    auto* bytes = reinterpret_cast<uint8_t*>(&value);
    size_t got = 0;
    while (got < sizeof(value)) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // keeps filling from where it stopped until all four bytes are there.
        ssize_t n = getrandom(bytes + got, sizeof(value) - got, 0);
        if (n > 0) {
            got += static_cast<size_t>(n);
        }
    }
    return value;
}

UdpManager::UdpManager(const UdpManagerParams& params) : mParams(params) {
    // The datagram limit is settled first because the sizes below derive from it; -1 in them means
    // "as large as a datagram". With 20000 configured it becomes 16384, and a batch size of -1
    // then becomes 16384 as well.
    mParams.maxDatagramBytes = std::min(mParams.maxDatagramBytes, 16384);
    if (mParams.batchMaxBytes == -1) {
        mParams.batchMaxBytes = mParams.maxDatagramBytes;
    }
    mParams.batchMaxBytes = std::min(mParams.batchMaxBytes, mParams.maxDatagramBytes);
    if (mParams.packetPoolBufferBytes == -1) {
        mParams.packetPoolBufferBytes = mParams.maxDatagramBytes;
    }
    mParams.receiveRingSize = std::max(mParams.receiveRingSize, 1);
    // Both windows end up at least one packet, so later sizing never works with zero or negative
    // counts.
    for (auto& settings : mParams.reliable) {
        settings.sendWindowPackets = std::clamp(settings.sendWindowPackets, 1, 30000);
        settings.receiveWindowPackets = std::max(settings.receiveWindowPackets, 1);
    }
    mSimRandom = RandomWord() | 1u;

    // One system call reads up to kReceiveBatch datagrams, each into its own
    // ring entry, so the ring has room for a whole read even when the
    // settings keep fewer (nothing reads a kept datagram back; a ring of one
    // would cost a system call per datagram).
    mRing.resize(static_cast<size_t>(std::max(mParams.receiveRingSize, kReceiveBatch)));
    for (auto& entry : mRing) {
        entry.data.resize(static_cast<size_t>(std::max(mParams.maxDatagramBytes, 1)));
    }
    // The prefill is cut to the pool limit, so 500 wanted with a limit of 200 makes 200. GrowPool
    // makes one block at a time and returns at least 1, so the loop ends.
    for (int left = std::min(mParams.packetPoolPrefill, mParams.packetPoolLimit); left > 0;) {
        const int made = GrowPool(left);
        left -= made;
    }
    // A null mQueue is how the rest of the class recognises the mode in which each connection is
    // served on each pass; Schedule then does nothing.
    if (!mParams.serviceAllEachTick) {
        mQueue = std::make_unique<UdpConnectionQueue>(mParams.connectionLimit);
    }
    mAddressTable.assign(static_cast<size_t>(TableSizeFor(mParams.addressTableSize)), nullptr);
    // The code table is a fifth of the address table, with a floor of 10 before TableSizeFor
    // adjusts it. An address table setting of 1000 gives 200 here, which becomes 211 slots.
    mCodeTable.assign(static_cast<size_t>(TableSizeFor(std::max(mParams.addressTableSize / 5, 10))),
                      nullptr);

    if (mParams.localPortSpan == 0) {
        OpenSocket(static_cast<uint16_t>(mParams.localPort));
    } else {
        const uint32_t span = static_cast<uint32_t>(std::max(mParams.localPortSpan, 1));
        // Starts at a random port in the span and goes round it once, trying each port at most one
        // time. With localPort 5000, span 3 and r 2 the order is 5002, 5000, 5001. Only a failed
        // bind moves on to the next port; success or a failure to create the socket ends the
        // search.
        const uint32_t r = RandomWord() % span;
        for (uint32_t i = 0; i < span; ++i) {
            OpenSocket(static_cast<uint16_t>(mParams.localPort + (r + i) % span));
            if (mSocketState != SocketBindFailed) {
                break;
            }
        }
    }
}

void UdpManager::OpenSocket(uint16_t port) {
    // The constructor calls this repeatedly while it looks for a free port, so a socket left from
    // an earlier try is closed first. The outcome is left in mSocketState, which Wait, WaitAny and
    // GiveTime check before they use the socket.
    mSocket.Close();
    if (!mSocket.Open()) {
        mSocketState = SocketCreateFailed;
        return;
    }
    mSocket.SetSendBufferBytes(SocketBufferBytes(mParams.socketSendBufferBytes, false));
    mSocket.SetReceiveBufferBytes(SocketBufferBytes(mParams.socketReceiveBufferBytes, true));
    // Runs of datagrams a peer sent as one offloaded piece arrive as one
    // buffer (where the system allows), cut back into datagrams on reading.
    (void)mSocket.EnableCoalescedReads();
    const int ttl = mSocket.GetTimeToLive();
    // The normal time to live is remembered because SendPortProbe lowers it for one datagram and
    // must put it back; 32 stands in when the system does not report one.
    mDefaultTtl = ttl > 0 ? ttl : 32;
    uint32_t address = 0;
    // A bind address that cannot be parsed falls back to 0, which binds to all local interfaces.
    if (!platform::net::ParseDottedAddress(mParams.bindAddress, &address)) {
        address = 0;
    }
    if (!mSocket.Bind(address, port)) {
        mSocket.Close();
        mSocketState = SocketBindFailed;
        return;
    }
    mSocketState = SocketOpen;
}

// Sizes a socket buffer to hold the largest reliable window of any channel, but never less than
// the configured value. With 1000-byte datagrams, a window of 400 packets and a windowBytesLimit
// of 200000, the window counts as min(400000, 200000) = 200000, which replaces a configured 65536.
int UdpManager::SocketBufferBytes(int configured, bool receive) const {
    int64_t window = 0;
    for (const ReliableChannelSettings& settings : mParams.reliable) {
        const int64_t packets =
            receive ? settings.receiveWindowPackets : settings.sendWindowPackets;
        // The packet count is 64 bits wide, so this product does not overflow even though the
        // receive window has no upper clamp.
        const int64_t bytes = std::min<int64_t>(packets * mParams.maxDatagramBytes,
                                                std::max(settings.windowBytesLimit, 0));
        window = std::max(window, bytes);
    }
    // The system caps the request at its own limit; 64 MiB bounds ours.
    constexpr int64_t kMostBytes = 64 * 1024 * 1024;
    return static_cast<int>(std::max<int64_t>(configured, std::min(window, kMostBytes)));
}

UdpManager::~UdpManager() {
    mHeldConnections.clear();
    // Returned packets are on the live list as well as on a free list, so each live list is walked
    // and detached before any free packet is destroyed. The other order would leave the walk
    // following links into destroyed packets.
    FILE_LOCAL::DetachLivePackets(mAllPooled);
    FILE_LOCAL::DestroyFreePackets(mFreePooled);
    FILE_LOCAL::DetachLivePackets(mAllWrapped);
    FILE_LOCAL::DestroyFreePackets(mFreeWrapped);
    while (mFirstConnection != nullptr) {
        // The local reference keeps the connection alive while it disconnects and is unlinked,
        // whoever else lets go of it meanwhile.
        const RefPtr<UdpConnection> connection(mFirstConnection);
        connection->InternalDisconnect(0, DisconnectManagerDeleted);
        // If disconnecting did not take the connection off the list, it is removed here; otherwise
        // the loop would meet the same head forever.
        if (mFirstConnection == connection.Get()) {
            RemoveConnection(connection.Get());
            connection->Detach();
        }
    }
    mPending.clear();
    if (mParams.closeLingerMs > 0) {
        platform::os::SleepMilliseconds(static_cast<uint32_t>(mParams.closeLingerMs));
    }
    mSocket.Close();
}

void UdpManager::Release() {
    if (--mRefCount == 0) {
        RefPtr<UdpManager>::DestroyLast(this);
    }
}

// Inside a pass this returns the shared pass time, and outside it reads the clock. Code that needs
// fresher time during a pass has to call RefreshPassClock first.
uint64_t UdpManager::Now() {
    return mPassDepth > 0 ? mPassNow : ReadClock();
}

UdpManager::PassClock::PassClock(UdpManager& manager) : mManager(manager) {
    // Only the outermost pass reads the clock, so a nested GiveTime keeps the time of the pass
    // around it.
    if (mManager.mPassDepth++ == 0) {
        mManager.mPassNow = mManager.ReadClock();
    }
}

UdpManager::PassClock::~PassClock() {
    --mManager.mPassDepth;
}

// Widens the 32-bit millisecond tick to 64 bits by counting wraps. A reading of 0xFFFFFFF0
// followed by 5 raises mWrapCount to 1 and gives 0x100000005. A lower tick than the last one
// counts as a wrap, so the tick source must not step backwards, and the clock must be read at
// least once per wrap, about every 49 days.
uint64_t UdpManager::ReadClock() {
    const uint32_t tick =
        mParams.tickSource ? mParams.tickSource() : platform::os::GetTickMilliseconds();
    if (mClockStarted && tick < mLastTick) {
        ++mWrapCount;
    }
    mClockStarted = true;
    mLastTick = tick;
    return (static_cast<uint64_t>(mWrapCount) << 32) | tick;
}

// Shortens a wait so that it ends when the earliest queued connection falls due. With a timeout of
// 50 ms and a connection due in 20 ms it returns 20, and 0 if that time has passed.
int64_t UdpManager::WaitLimit(int64_t timeout) {
    uint64_t due = 0;
    if (mQueue && mQueue->EarliestDue(&due)) {
        const uint64_t now = Now();
        timeout = due <= now ? 0 : std::min<int64_t>(timeout, static_cast<int64_t>(due - now));
    } else if (!mQueue && mFirstConnection != nullptr) {
        timeout = 0;  // every connection is served on every call
    }
    // Simulated traffic is released by the clock rather than by socket events, so the wait is kept
    // to 1 ms at most while it is in use.
    if (!mSimQueue.empty() || mParams.simInBytesPerSec > 0) {
        timeout = std::min<int64_t>(timeout, 1);
    }
    return timeout;
}

bool UdpManager::Wait(int maxWaitMs) {
    if (mSocketState != SocketOpen) {
        return false;
    }
    UdpManager* self = this;
    return WaitAny(&self, 1, maxWaitMs);
}

// Waits until one of several managers' sockets, or one of the extra sockets, becomes readable,
// using the shortest limit any listed manager asks for. Managers without an open socket are
// skipped, at most 16 sockets are watched, and false comes back at once when there are none. False
// also covers a wait that merely timed out, when connections may be due, so callers should still
// call GiveTime.
bool UdpManager::WaitAny(UdpManager* const* managers, int count, int maxWaitMs,
                         const platform::net::DatagramSocket* const* others, int otherCount) {
    constexpr int kMost = 16;
    const platform::net::DatagramSocket* sockets[kMost];
    int n = 0;
    int64_t timeout = std::max(maxWaitMs, 0);
    for (int i = 0; i < count && n < kMost; ++i) {
        UdpManager* manager = managers[i];
        if (manager == nullptr || manager->mSocketState != SocketOpen) {
            continue;
        }
        // These datagrams have already left the socket, so waiting on it could sleep although
        // there is work to do.
        if (manager->mBatchNext < manager->mBatchCount) {
            return true;  // datagrams already read wait for the next GiveTime
        }
        timeout = manager->WaitLimit(timeout);
        sockets[n++] = &manager->mSocket;
    }
    for (int i = 0; i < otherCount && n < kMost; ++i) {
        sockets[n++] = others[i];
    }
    if (n == 0) {
        return false;
    }
    return platform::net::DatagramSocket::WaitAnyReadable(sockets, n, static_cast<int>(timeout)) ==
           platform::net::WaitResult::Ready;
}

bool UdpManager::GiveTime(int maxPollMs, bool serviceConnections) {
    // A handler may drop the application's last reference from inside.
    const RefPtr<UdpManager> self(this);
    const PassClock pass(*this);
    // While this depth is above zero SendNow queues datagrams instead of sending them one by one;
    // the flush at the end sends them together.
    ++mGiveTimeDepth;
    bool processed = false;
    // A maxPollMs of zero or less skips reading only; servicing and sending below still happen.
    if (maxPollMs > 0 && mSocketState == SocketOpen) {
        const uint64_t start = Now();
        for (;;) {
            RingEntry* entry = ReadDatagram();
            const uint64_t now = Now();
            if (entry == nullptr) {
                // The mark is the last time the socket was found drained, so mBacklogAge tells how
                // long reading has been behind. The cap keeps the age within a signed 32-bit
                // value.
                mBacklogMark = now;
                break;
            }
            mBacklogAge = std::min<uint64_t>(now - mBacklogMark, 2000000000ull);
            // Length 0 marks an entry that reported an unreachable peer: there is nothing to
            // route, but reading goes on.
            if (entry->length > 0) {
                RouteDatagram(*entry);
                processed = true;
            }
            // Checked after a datagram is handled, so even a tiny budget lets one through.
            // Datagrams left in the batch stay there for the next call.
            if (now - start >= static_cast<uint64_t>(maxPollMs)) {
                break;
            }
        }
    }
    if (serviceConnections) {
        // Handling datagrams may have taken a while, so connections are served with a fresh time.
        RefreshPassClock();
        ServiceConnections();
    }
    SendSimulatedQueue();
    FlushOutgoing();
    --mGiveTimeDepth;
    return processed;
}

void UdpManager::ServiceConnections() {
    const uint64_t now = Now();
    if (mQueue) {
        // During the pass "next pass" means now + 1, which PopDue(now) does not regard as due. A
        // connection that reschedules itself while being served is therefore not popped again by
        // this same loop.
        mServiceTime = now + 1;
        while (UdpConnection* due = mQueue->PopDue(now)) {
            RefPtr<UdpConnection>(due)->GiveTime();
        }
    } else {
        mServiceTime = now + 1;
        // Serving a connection can run handlers that unlink it or others, so the pass walks a copy
        // of the list whose references keep the entries alive.
        std::vector<RefPtr<UdpConnection>> all;
        for (UdpConnection* c = mFirstConnection; c != nullptr; c = c->mListNext) {
            all.emplace_back(c);
        }
        for (const RefPtr<UdpConnection>& c : all) {
            // A connection detached by an earlier one in this pass no longer belongs to this
            // manager and is skipped.
            if (c->GetManager() == this) {
                c->GiveTime();
            }
        }
    }
    // Between passes a reschedule ("serve me in the next pass") is due at
    // once, not a millisecond later: the next GiveTime serves it even within
    // the same millisecond.
    mServiceTime = now;
    // Pending connections are held by reference until they report being disconnected; dropping the
    // entry gives that reference up.
    std::erase_if(mPending, [](const RefPtr<UdpConnection>& connection) {
        return connection->GetStatus() == UdpConnection::StatusDisconnected;
    });
}

bool UdpManager::SimulatedDrop(int percent) {
    if (percent <= 0) {
        return false;
    }
    // A linear congruential step; the low bits of such a generator repeat quickly, so the low 8
    // are shifted out before taking the percentage. With percent 5, results 0 to 4 count as drops.
    mSimRandom = mSimRandom * 1664525u + 1013904223u;
    return static_cast<int>((mSimRandom >> 8) % 100) < percent;
}

bool UdpManager::ReadBatch() {
    const int ringSize = static_cast<int>(mRing.size());
    // The batch fills consecutive slots and never wraps: with 4 slots left before the end of the
    // ring, at most 4 datagrams are read. ReadDatagram keeps mRingNext below the ring size, so at
    // least one slot is available.
    int count = std::min(kReceiveBatch, ringSize - mRingNext);
    if (mParams.simInBytesPerSec > 0) {
        count = 1;  // the simulated line paces every read
    }
    platform::net::IncomingDatagram list[kReceiveBatch];
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t>& buffer = mRing[static_cast<size_t>(mRingNext + i)].data;
        list[i] = platform::net::IncomingDatagram{buffer.data(), buffer.size(), {}};
    }
    const int got = mSocket.ReceiveBatch(list, count);
    // The datagrams of this batch are handled at the time they were read.
    RefreshPassClock();
    for (int i = 0; i < got; ++i) {
        mBatch[i] = list[i].result;
    }
    mBatchSlot = mRingNext;
    mBatchNext = 0;
    mBatchCount = got;
    return got > 0;
}

UdpManager::RingEntry* UdpManager::ReadDatagram() {
    // The simulated line is still busy with the previous datagram, so nothing is read yet and the
    // rest waits in the socket.
    if (mParams.simInBytesPerSec > 0 && Now() < mSimNextRead) {
        return nullptr;
    }
    for (;;) {
        // The socket is read again only once the previous batch is used up, so datagrams come out
        // in the order they were received.
        if (mBatchNext >= mBatchCount && !ReadBatch()) {
            return nullptr;
        }
        const int slot = mBatchSlot + mBatchNext;
        const platform::net::ReceiveResult result = mBatch[mBatchNext++];
        RingEntry& entry = mRing[static_cast<size_t>(slot)];
        mRingNext = (slot + 1) % static_cast<int>(mRing.size());
        if (result.status == platform::net::ReceiveStatus::Truncated) {
            // Larger than any datagram we agreed to: dropped, read on.
            ++mStats.oversizedDropped;
            klog::Info("UdpManager", "GiveTime", "%s:%u: datagram of %d bytes is over %d; dropped",
                       platform::net::FormatAddress(result.address).c_str(),
                       static_cast<unsigned>(result.port), result.length,
                       static_cast<int>(entry.data.size()));
            continue;
        }
        // The system reports that a peer could not be reached, and the connection at that address
        // is told. The entry goes back with length 0 because null would make GiveTime stop
        // reading.
        if (result.status == platform::net::ReceiveStatus::Unreachable) {
            if (UdpConnection* connection = FindByAddress(result.address, result.port)) {
                RefPtr<UdpConnection>(connection)->OnIcmpError();
            }
            entry.length = 0;
            return &entry;
        }
        if (result.status != platform::net::ReceiveStatus::Datagram) {
            return nullptr;
        }
        if (SimulatedDrop(mParams.simDropInPercent)) {
            return nullptr;
        }
        const uint64_t now = Now();
        if (mParams.simInBytesPerSec > 0) {
            // The time the datagram would occupy the simulated line: 500 bytes at 10000 bytes per
            // second block reading for 50 ms.
            mSimNextRead = now + static_cast<uint64_t>(result.length) * 1000u /
                                     static_cast<uint64_t>(mParams.simInBytesPerSec);
        }
        entry.length = result.length;
        entry.address = result.address;
        entry.port = result.port;
        mStats.bytesReceived += static_cast<uint64_t>(result.length);
        ++mStats.datagramsReceived;
        return &entry;
    }
}

// Decides by sender address first, so a known peer's connect request reaches its existing
// connection instead of creating a second one. Only for unknown senders do the connect request and
// remap types matter; port probes are ignored from everyone.
void UdpManager::RouteDatagram(const RingEntry& entry) {
    const uint8_t* data = entry.data.data();
    const int length = entry.length;
    const bool transport = length >= 2 && data[0] == 0x00;
    if (transport && data[1] == UdpPacketFormat::kPortProbe) {
        return;
    }
    if (UdpConnection* connection = FindByAddress(entry.address, entry.port)) {
        RefPtr<UdpConnection>(connection)->ProcessRawPacket(data, length);
        return;
    }
    if (transport && data[1] == UdpPacketFormat::kConnectRequest) {
        AcceptConnection(entry);
        return;
    }
    if (transport && data[1] == UdpPacketFormat::kAddressRemap) {
        if (mParams.acceptRemap) {
            HandleRemap(entry);
        }
        return;
    }
    // Not-connected and terminate notices are never answered with a not-connected notice;
    // otherwise two managers that do not know each other could send replies back and forth without
    // end.
    if (mParams.answerUnknownSenders && !(transport && (data[1] == UdpPacketFormat::kNotConnected ||
                                                        data[1] == UdpPacketFormat::kTerminate))) {
        const uint8_t reply[2] = {0x00, UdpPacketFormat::kNotConnected};
        SendDatagram(nullptr, reply, 2, entry.address, entry.port);
    }
}

void UdpManager::AcceptConnection(const RingEntry& entry) {
    if (mParams.handler == nullptr) {
        return;
    }
    if (mParams.halfOpenLimit > 0) {
        MakeRoomForConnectRequest();
    }
    if (mConnectionCount >= mParams.connectionLimit) {
        return;
    }
    if (entry.length < UdpPacketFormat::kConnectRequestBytes) {
        klog::Info("UdpManager", "GiveTime",
                   "%s:%u: connect request of %d bytes is too short; dropped",
                   platform::net::FormatAddress(entry.address).c_str(),
                   static_cast<unsigned>(entry.port), entry.length);
        return;
    }
    // The length check above must come first, since this reads four bytes at offset 6. The code
    // read here becomes the key under which AddConnection files the connection in mCodeTable.
    const uint32_t code = UdpPacketFormat::Get32(entry.data.data() + 6);
    auto* created = new UdpConnection(this, entry.address, entry.port, code, 0, false, nullptr);
    AddConnection(created);
    if (mParams.secureSession) {
        // The handler is told once the session completes; the connection keeps
        // its creation reference until then.
        created->HoldCreationReference();
        RefPtr<UdpConnection>(created)->ProcessRawPacket(entry.data.data(), entry.length);
        return;
    }
    // Adopt takes over the creation reference without adding one, so a count of 1 after the
    // handler returns means the handler kept no reference. That is how the application refuses a
    // connection.
    const auto connection = RefPtr<UdpConnection>::Adopt(created);
    connection->ProcessRawPacket(entry.data.data(), entry.length);
    if (connection->GetStatus() == UdpConnection::StatusConnected) {
        mParams.handler->OnConnectRequest(created);
        if (connection->RefCount() == 1) {
            connection->InternalDisconnect(0, DisconnectRefused);
        }
    }
}

void UdpManager::MakeRoomForConnectRequest() {
    // The list runs newest first, so the last half-open one found is the
    // oldest.
    int32_t halfOpen = 0;
    UdpConnection* oldest = nullptr;
    for (UdpConnection* c = mFirstConnection; c != nullptr; c = c->mListNext) {
        if (c->IsHalfOpen()) {
            ++halfOpen;
            oldest = c;
        }
    }
    // Drops at most one connection per request. With a halfOpenLimit of 4 and 4 half-open
    // connections, the oldest gives way to the newcomer; one also gives way when the total
    // connection limit is reached. Established connections are never chosen.
    if (oldest != nullptr &&
        (halfOpen >= mParams.halfOpenLimit || mConnectionCount >= mParams.connectionLimit)) {
        RefPtr<UdpConnection>(oldest)->InternalDisconnect(0, DisconnectConnectFailed);
    }
}

// Moves an existing connection to the address the datagram came from. The connect code finds the
// connection and the checksum seed must match too; a change of host, rather than just of port,
// also needs acceptRemapFromOtherHost. The code does not change, so the code table is left as it
// is.
void UdpManager::HandleRemap(const RingEntry& entry) {
    if (entry.length < UdpPacketFormat::kAddressRemapBytes) {
        klog::Info("UdpManager", "GiveTime",
                   "%s:%u: address remap of %d bytes is too short; dropped",
                   platform::net::FormatAddress(entry.address).c_str(),
                   static_cast<unsigned>(entry.port), entry.length);
        return;
    }
    const uint8_t* data = entry.data.data();
    UdpConnection* connection = FindByCode(UdpPacketFormat::Get32(data + 2));
    if (connection == nullptr) {
        return;
    }
    if (connection->GetRemoteAddress() != entry.address && !mParams.acceptRemapFromOtherHost) {
        return;
    }
    if (UdpPacketFormat::Get32(data + 6) != connection->GetChecksumSeed()) {
        return;
    }
    // Move it in the address table.
    UdpConnection** slot =
        &mAddressTable[AddressSlot(connection->GetRemoteAddress(), connection->GetRemotePort())];
    while (*slot != nullptr && *slot != connection) {
        slot = &(*slot)->mAddressNext;
    }
    if (*slot == connection) {
        *slot = connection->mAddressNext;
    }
    connection->SetRemote(entry.address, entry.port);
    UdpConnection*& head = mAddressTable[AddressSlot(entry.address, entry.port)];
    connection->mAddressNext = head;
    head = connection;
}

void UdpManager::SendDatagram(UdpConnection* connection, const uint8_t* data, int length,
                              uint32_t address, uint16_t port) {
    // Counted before the simulation decides, so datagrams it drops appear in the sent figures too.
    mStats.bytesSent += static_cast<uint64_t>(length);
    ++mStats.datagramsSent;
    if (mParams.simOutBytesPerSec > 0) {
        if (mParams.simPerPeerQueueLimit > 0 && connection != nullptr &&
            connection->mSimQueuedBytes + length > mParams.simPerPeerQueueLimit) {
            return;
        }
        if (mParams.simOutQueueLimit > 0 && mSimQueuedBytes + length > mParams.simOutQueueLimit) {
            return;
        }
        // The bytes are copied because they leave later, when the caller's buffer may be gone. The
        // connection pointer holds no reference; RemoveConnection clears it.
        mSimQueue.push_back(
            SimQueued{std::vector<uint8_t>(data, data + length), address, port, connection});
        mSimQueuedBytes += length;
        if (connection != nullptr) {
            connection->mSimQueuedBytes += length;
        }
        return;
    }
    if (SimulatedDrop(mParams.simDropOutPercent)) {
        return;
    }
    SendNow(data, length, address, port);
}

void UdpManager::DeferHeldSends(UdpConnection* connection) {
    mHeldConnections.emplace_back(connection);
}

void UdpManager::ReleaseSends() {
    // Only the outermost release outside GiveTime lets the held connections send. The depth is
    // still 1 here, so SendNow keeps queueing.
    if (mHoldSendsDepth == 1 && mGiveTimeDepth == 0) {
        // Still held while they send, so everything leaves in one batch of
        // datagrams below.
        while (!mHeldConnections.empty()) {
            // The list is swapped out before the walk because SendHeld may defer connections
            // again, which would change the vector being walked. The outer loop picks up such
            // additions.
            std::vector<RefPtr<UdpConnection>> held;
            held.swap(mHeldConnections);
            mReleasingHeld = true;
            for (const RefPtr<UdpConnection>& connection : held) {
                connection->SendHeld();
            }
            mReleasingHeld = false;
        }
    }
    if (--mHoldSendsDepth == 0 && mGiveTimeDepth == 0) {
        FlushOutgoing();
    }
}

void UdpManager::SendNow(const uint8_t* data, int length, uint32_t address, uint16_t port) {
    if ((mGiveTimeDepth > 0 || mHoldSendsDepth > 0) && mSocket.IsOpen()) {
        // An offset is stored rather than a pointer, since mOutgoingBytes may move in memory as it
        // grows.
        const size_t offset = mOutgoingBytes.size();
        mOutgoingBytes.insert(mOutgoingBytes.end(), data, data + length);
        mOutgoing.push_back(Outgoing{offset, length, address, port});
        // Flushing at kOutgoingBatch keeps the queue within the fixed array that FlushOutgoing
        // fills.
        if (mOutgoing.size() >= kOutgoingBatch) {
            FlushOutgoing();
        }
        return;
    }
    if (!mSocket.IsOpen() || !mSocket.SendTo(data, static_cast<size_t>(length), address, port)) {
        ++mStats.sendFailures;
    }
}

void UdpManager::FlushOutgoing() {
    if (mOutgoing.empty()) {
        return;
    }
    platform::net::OutgoingDatagram list[kOutgoingBatch];
    const int count = static_cast<int>(mOutgoing.size());
    for (int i = 0; i < count; ++i) {
        const Outgoing& out = mOutgoing[static_cast<size_t>(i)];
        list[i] =
            platform::net::OutgoingDatagram{mOutgoingBytes.data() + out.offset,
                                            static_cast<size_t>(out.length), out.address, out.port};
    }
    const int sent = mSocket.IsOpen() ? mSocket.SendBatch(list, count) : 0;
    // Datagrams the socket did not take are counted as failures and dropped with the rest of the
    // batch; nothing is sent again from here.
    mStats.sendFailures += static_cast<uint64_t>(count - sent);
    mOutgoing.clear();
    mOutgoingBytes.clear();
}

void UdpManager::SendSimulatedQueue() {
    if (mSimQueue.empty() || mParams.simOutBytesPerSec <= 0) {
        return;
    }
    const uint64_t now = Now();
    while (!mSimQueue.empty() && now >= mSimNextSend) {
        SimQueued& head = mSimQueue.front();
        const int length = static_cast<int>(head.data.size());
        SendNow(head.data.data(), length, head.address, head.port);
        // Each datagram occupies the simulated line for its length divided by the rate, in whole
        // milliseconds. At 10000 bytes per second 500 bytes take 50 ms, while 5 bytes round down
        // to 0, so the next one may leave in the same pass.
        mSimNextSend = now + static_cast<uint64_t>(length) * 1000u /
                                 static_cast<uint64_t>(mParams.simOutBytesPerSec);
        mSimQueuedBytes -= length;
        if (head.connection != nullptr) {
            head.connection->mSimQueuedBytes -= length;
        }
        mSimQueue.pop_front();
    }
}

void UdpManager::SendPortProbe(uint32_t address, uint16_t port) {
    const uint8_t probe[2] = {0x00, UdpPacketFormat::kPortProbe};
    FlushOutgoing();  // what was queued before leaves with the normal lifetime
    mSocket.SetTimeToLive(5);
    // Sent straight to the socket instead of through SendNow: a queued probe would leave only
    // after the normal time to live had been restored.
    if (!mSocket.IsOpen() || !mSocket.SendTo(probe, sizeof(probe), address, port)) {
        ++mStats.sendFailures;
    }
    mSocket.SetTimeToLive(mDefaultTtl);
}

size_t UdpManager::AddressSlot(uint32_t address, uint16_t port) const {
    return static_cast<size_t>(((address ^ port) & 0x7FFFFFFFu) % mAddressTable.size());
}

size_t UdpManager::CodeSlot(uint32_t code) const {
    return static_cast<size_t>((code & 0x7FFFFFFFu) % mCodeTable.size());
}

UdpConnection* UdpManager::FindByAddress(uint32_t address, uint16_t port) const {
    for (UdpConnection* c = mAddressTable[AddressSlot(address, port)]; c != nullptr;
         c = c->mAddressNext) {
        if (c->GetRemoteAddress() == address && c->GetRemotePort() == port) {
            return c;
        }
    }
    return nullptr;
}

UdpConnection* UdpManager::FindByCode(uint32_t code) const {
    for (UdpConnection* c = mCodeTable[CodeSlot(code)]; c != nullptr; c = c->mCodeNext) {
        if (c->GetConnectCode() == code) {
            return c;
        }
    }
    return nullptr;
}

// Puts the connection at the head of the list and of both hash chains without taking a reference.
// Its remote address and connect code must be set already, since they choose the slots.
void UdpManager::AddConnection(UdpConnection* connection) {
    connection->mListPrev = nullptr;
    connection->mListNext = mFirstConnection;
    if (mFirstConnection != nullptr) {
        mFirstConnection->mListPrev = connection;
    }
    mFirstConnection = connection;
    UdpConnection*& byAddress =
        mAddressTable[AddressSlot(connection->GetRemoteAddress(), connection->GetRemotePort())];
    connection->mAddressNext = byAddress;
    byAddress = connection;
    UdpConnection*& byCode = mCodeTable[CodeSlot(connection->GetConnectCode())];
    connection->mCodeNext = byCode;
    byCode = connection;
    ++mConnectionCount;
}

void UdpManager::RemoveConnection(UdpConnection* connection) {
    // A connection with no predecessor that is not the head is not listed. The early return then
    // makes a second removal harmless and keeps mConnectionCount right.
    bool listed = false;
    if (connection->mListPrev != nullptr) {
        connection->mListPrev->mListNext = connection->mListNext;
        listed = true;
    } else if (mFirstConnection == connection) {
        mFirstConnection = connection->mListNext;
        listed = true;
    }
    if (connection->mListNext != nullptr) {
        connection->mListNext->mListPrev = connection->mListPrev;
    }
    connection->mListPrev = connection->mListNext = nullptr;
    if (!listed) {
        return;
    }
    --mConnectionCount;
    if (mQueue) {
        mQueue->Remove(connection);
    }
    // The chains are found from the current address and code, so these must still be the values
    // under which the connection was linked.
    UdpConnection** slot =
        &mAddressTable[AddressSlot(connection->GetRemoteAddress(), connection->GetRemotePort())];
    while (*slot != nullptr && *slot != connection) {
        slot = &(*slot)->mAddressNext;
    }
    if (*slot == connection) {
        *slot = connection->mAddressNext;
    }
    slot = &mCodeTable[CodeSlot(connection->GetConnectCode())];
    while (*slot != nullptr && *slot != connection) {
        slot = &(*slot)->mCodeNext;
    }
    if (*slot == connection) {
        *slot = connection->mCodeNext;
    }
    connection->mAddressNext = connection->mCodeNext = nullptr;
    // Queued simulated datagrams still go out, but they must no longer update the byte count of a
    // connection that may soon be gone.
    for (SimQueued& queued : mSimQueue) {
        if (queued.connection == connection) {
            queued.connection = nullptr;
        }
    }
}

void UdpManager::Schedule(UdpConnection* connection, uint64_t dueTime) {
    if (mQueue) {
        mQueue->Schedule(connection, dueTime);
    }
}

void UdpManager::AddPending(UdpConnection* connection) {
    mPending.emplace_back(connection);
}

UdpConnection* UdpManager::EstablishConnection(const char* hostName, int port,
                                               int connectTimeoutMs) {
    return Establish(hostName, port, connectTimeoutMs, false);
}

UdpConnection* UdpManager::EstablishSecureConnection(const char* hostName, int port,
                                                     int connectTimeoutMs) {
    return Establish(hostName, port, connectTimeoutMs, true);
}

// Starts an outgoing connection, or returns null when the limit is reached, the port is out of
// range, the host does not resolve, a connection to that address and port already exists, or the
// secure session cannot be made. The creation reference is not adopted here, so it passes to the
// caller with the returned pointer.
UdpConnection* UdpManager::Establish(const char* hostName, int port, int connectTimeoutMs,
                                     bool secure) {
    if (mConnectionCount >= mParams.connectionLimit || port <= 0 || port > 65535) {
        return nullptr;
    }
    uint32_t address = 0;
    if (!platform::net::ResolveHostAddress(hostName, &address)) {
        return nullptr;
    }
    if (FindByAddress(address, static_cast<uint16_t>(port)) != nullptr) {
        return nullptr;
    }
    std::unique_ptr<UdpSession> session;
    if (secure) {
        session = CreateUdpSession(true, 0);
        if (session == nullptr) {
            return nullptr;
        }
    }
    auto* connection = new UdpConnection(this, address, static_cast<uint16_t>(port), RandomWord(),
                                         connectTimeoutMs, true, std::move(session));
    AddConnection(connection);
    // Served at once rather than on the next pass; the temporary reference guards the connection
    // during the call.
    RefPtr<UdpConnection>(connection)->GiveTime();
    return connection;
}

LogicalPacket* UdpManager::CreatePacket(const void* data, int length, const void* data2,
                                        int length2) {
    // Negative lengths count as zero. Data larger than a pool buffer, or a pool limit of zero or
    // less, leads to a separately made packet outside the pool.
    const int total = std::max(length, 0) + std::max(length2, 0);
    if (mParams.packetPoolLimit <= 0 || total > mParams.packetPoolBufferBytes) {
        return CreateLogicalPacket(data, length, data2, length2);
    }
    // GrowPool adds at least one packet whatever the limit, so the list is not empty afterwards.
    if (mFreePooled == nullptr) {
        GrowPool(kPoolBlockPackets);
    }
    PooledLogicalPacket* packet = mFreePooled;
    mFreePooled = packet->mFreeNext;
    packet->mFreeNext = nullptr;
    --mFreePooledCount;
    packet->Reuse();
    FillLogicalPacket(*packet, data, length, data2, length2);
    return packet;
}

int UdpManager::GrowPool(int wanted) {
    // Never more free packets than the limit allows (at least one, for the
    // caller that needs it now).
    const int room = std::max(mParams.packetPoolLimit - mFreePooledCount, 1);
    const int count = std::clamp(std::min(wanted, room), 1, kPoolBlockPackets);
    PooledLogicalPacket* made[kPoolBlockPackets];
    PooledLogicalPacket::MakeBlock(this, mParams.packetPoolBufferBytes, count, made);
    // Pushed in reverse, so made[0] ends up at the head and the packets are handed out in block
    // order.
    for (int i = count - 1; i >= 0; --i) {
        made[i]->mFreeNext = mFreePooled;
        mFreePooled = made[i];
        ++mFreePooledCount;
    }
    return count;
}

// Reuses a returned wrapper when there is one and makes a new one otherwise. Unlike the packet
// pool this list is not filled ahead; it grows only through ReturnWrappedPacket, up to
// wrapperPoolLimit.
WrappedLogicalPacket* UdpManager::CreateWrappedPacket(LogicalPacket* packet) {
    WrappedLogicalPacket* wrapper = mFreeWrapped;
    if (wrapper != nullptr) {
        mFreeWrapped = wrapper->mFreeNext;
        wrapper->mFreeNext = nullptr;
        --mFreeWrappedCount;
        wrapper->Reuse();
    } else {
        wrapper = new WrappedLogicalPacket(this);
    }
    wrapper->SetLogicalPacket(packet);
    return wrapper;
}

void UdpManager::RegisterPooledPacket(PooledLogicalPacket* packet) {
    FILE_LOCAL::LinkLivePacket(mAllPooled, packet);
}

void UdpManager::UnregisterPooledPacket(PooledLogicalPacket* packet) {
    FILE_LOCAL::UnlinkLivePacket(mAllPooled, packet);
}

// False means the free list is at its limit and the packet was not taken.
bool UdpManager::ReturnPooledPacket(PooledLogicalPacket* packet) {
    return FILE_LOCAL::PushFreePacket(mFreePooled, mFreePooledCount, mParams.packetPoolLimit,
                                      packet);
}

void UdpManager::RegisterWrappedPacket(WrappedLogicalPacket* packet) {
    FILE_LOCAL::LinkLivePacket(mAllWrapped, packet);
}

void UdpManager::UnregisterWrappedPacket(WrappedLogicalPacket* packet) {
    FILE_LOCAL::UnlinkLivePacket(mAllWrapped, packet);
}

bool UdpManager::ReturnWrappedPacket(WrappedLogicalPacket* packet) {
    return FILE_LOCAL::PushFreePacket(mFreeWrapped, mFreeWrappedCount, mParams.wrapperPoolLimit,
                                      packet);
}
