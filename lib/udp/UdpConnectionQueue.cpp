#include "udp/UdpConnectionQueue.h"

#include "udp/UdpConnection.h"

UdpConnectionQueue::UdpConnectionQueue(int capacity) : mCapacity(capacity > 0 ? capacity : 0) {
    mEntries.reserve(static_cast<size_t>(mCapacity));
}

void UdpConnectionQueue::Place(int index, const Entry& entry) {
    mEntries[static_cast<size_t>(index)] = entry;
    entry.connection->mQueueIndex = index;
}

void UdpConnectionQueue::Rise(int index) {
    Entry entry = mEntries[static_cast<size_t>(index)];
    while (index > 0) {
        const int parent = (index - 1) / 2;
        if (mEntries[static_cast<size_t>(parent)].due <= entry.due) {
            break;
        }
        Place(index, mEntries[static_cast<size_t>(parent)]);
        index = parent;
    }
    Place(index, entry);
}

void UdpConnectionQueue::Sink(int index) {
    const int count = Count();
    Entry entry = mEntries[static_cast<size_t>(index)];
    for (;;) {
        const int left = index * 2 + 1;
        if (left >= count) {
            break;
        }
        int child = left;
        if (left + 1 < count &&
            mEntries[static_cast<size_t>(left + 1)].due < mEntries[static_cast<size_t>(left)].due) {
            child = left + 1;
        }
        if (mEntries[static_cast<size_t>(child)].due >= entry.due) {
            break;
        }
        Place(index, mEntries[static_cast<size_t>(child)]);
        index = child;
    }
    Place(index, entry);
}

bool UdpConnectionQueue::Schedule(UdpConnection* connection, uint64_t dueTime) {
    const int index = connection->mQueueIndex;
    if (index >= 0 && index < Count() &&
        mEntries[static_cast<size_t>(index)].connection == connection) {
        const uint64_t old = mEntries[static_cast<size_t>(index)].due;
        mEntries[static_cast<size_t>(index)].due = dueTime;
        if (dueTime < old) {
            Rise(index);
        } else {
            Sink(index);
        }
        return true;
    }
    if (Count() >= mCapacity) {
        return false;
    }
    mEntries.push_back(Entry{connection, dueTime});
    Rise(Count() - 1);
    return true;
}

void UdpConnectionQueue::Remove(UdpConnection* connection) {
    const int index = connection->mQueueIndex;
    if (index < 0 || index >= Count() ||
        mEntries[static_cast<size_t>(index)].connection != connection) {
        return;
    }
    connection->mQueueIndex = -1;
    const int last = Count() - 1;
    if (index != last) {
        const Entry moved = mEntries[static_cast<size_t>(last)];
        mEntries.pop_back();
        Place(index, moved);
        Rise(index);
        Sink(moved.connection->mQueueIndex);
    } else {
        mEntries.pop_back();
    }
}

UdpConnection* UdpConnectionQueue::PopDue(uint64_t now) {
    if (mEntries.empty() || mEntries.front().due > now) {
        return nullptr;
    }
    UdpConnection* connection = mEntries.front().connection;
    Remove(connection);
    return connection;
}

uint64_t UdpConnectionQueue::DueTimeOf(const UdpConnection* connection) const {
    const int index = connection->mQueueIndex;
    if (index < 0 || index >= Count()) {
        return 0;
    }
    return mEntries[static_cast<size_t>(index)].due;
}
