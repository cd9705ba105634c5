#pragma once
#include <cstdint>
#include <vector>

class UdpConnection;

// Binary min-heap of connections by due time; every connection keeps its
// heap index (-1 when absent).
class UdpConnectionQueue {
public:
    explicit UdpConnectionQueue(int capacity);

    // Adds or moves the connection; false when the queue is full.
    bool Schedule(UdpConnection* connection, uint64_t dueTime);
    void Remove(UdpConnection* connection);
    // The earliest connection when it is due at or before `now`, taken off the queue.
    UdpConnection* PopDue(uint64_t now);
    int Count() const { return static_cast<int>(mEntries.size()); }
    // Due time of the earliest connection; false when the queue is empty.
    bool EarliestDue(uint64_t* due) const {
        if (mEntries.empty()) {
            return false;
        }
        *due = mEntries.front().due;
        return true;
    }
    uint64_t DueTimeOf(const UdpConnection* connection) const;

private:
    struct Entry {
        UdpConnection* connection;
        uint64_t due;
    };
    void Place(int index, const Entry& entry);
    void Rise(int index);
    void Sink(int index);

    std::vector<Entry> mEntries;
    int mCapacity;
};
