/*
 * The tests queue byte ranges of a small file on a FileLoader, let its worker thread read them,
 * and collect what comes back in a receiver. A request names the receiver, path, label, offset,
 * size, context pointer and priority, in that order. The callbacks run inside DeliverResults,
 * which the test calls in a loop, so the receiver's list is touched by the test thread alone and
 * needs no lock. Order and cancelling are checked with a worker held back until the queue is
 * filled.
 */
#include "core/files/FileLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

namespace {

// Keeps a delivery's arguments after the callback has returned, with the bytes as a string so that
// they can be compared directly.
struct LoaderResult {
    std::string label;
    std::string bytes;
    uint32_t id;
    void* context;
    int priority;
    uint32_t success;
};

class LoaderReceiver : public FileLoaderThreadResult {
public:
    void OnFileLoaded(const char* label, std::unique_ptr<uint8_t[]> buffer, uint32_t size,
                      uint32_t id, void* context, int priority, uint32_t success) override {
        // The buffer belongs to this call and is freed when it returns, so the bytes are copied
        // out first. A failed read leaves the string empty.
        std::string bytes;
        if (buffer && success) {
            bytes.assign(reinterpret_cast<const char*>(buffer.get()), size);
        }
        results.push_back({label, bytes, id, context, priority, success});
    }
    std::vector<LoaderResult> results;
};

// Delivers until count results arrived or a few seconds passed.
void DeliverLoaderResultsUntil(FileLoader& loader, LoaderReceiver& receiver, size_t count) {
    // The deadline keeps a lost result from hanging the run: the loop gives up after five seconds,
    // and the caller's check of the result count then fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (receiver.results.size() < count && std::chrono::steady_clock::now() < deadline) {
        loader.DeliverResults();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class FileLoaderTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string content = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string path;
    LoaderReceiver receiver;
    // Only the addresses matter: they serve as three distinct context pointers, by which Cancel
    // finds a request.
    int a = 0, b = 0, c = 0;
    void SetUp() override { path = folder.Write("textures.fat", content); }
};

TEST_F(FileLoaderTest, HigherPrioritiesFirstAndEqualOnesInQueueOrder) {
    // With the worker not yet started, the three requests are queued before the first is picked. A
    // running worker could take "low" while it was still alone in the queue.
    FileLoader loader(false);
    EXPECT_EQ(loader.QueueRequest(&receiver, path.c_str(), "low", 0, 4, &a, 1), 0u);
    EXPECT_EQ(loader.QueueRequest(&receiver, path.c_str(), "high1", 10, 3, &b, 5), 1u);
    EXPECT_EQ(loader.QueueRequest(&receiver, path.c_str(), "high2", 30, 6, &c, 5), 2u);
    EXPECT_EQ(loader.GetPendingCount(), 3);
    loader.StartWorker();
    DeliverLoaderResultsUntil(loader, receiver, 3);
    ASSERT_EQ(receiver.results.size(), 3u);
    // Both priority 5 requests come before priority 1, and between them the earlier one leads.
    // Offset 10 with size 3 gives "abc", as the ten digits fill offsets 0 to 9.
    EXPECT_EQ(receiver.results[0].label, "high1");
    EXPECT_EQ(receiver.results[0].bytes, "abc");
    EXPECT_EQ(receiver.results[0].id, 1u);
    EXPECT_EQ(receiver.results[0].context, &b);
    EXPECT_EQ(receiver.results[0].priority, 5);
    EXPECT_EQ(receiver.results[1].label, "high2");
    EXPECT_EQ(receiver.results[1].bytes, "uvwxyz");
    EXPECT_EQ(receiver.results[2].label, "low");
    EXPECT_EQ(receiver.results[2].bytes, "0123");
    EXPECT_EQ(loader.GetPendingCount(), 0);
}

TEST_F(FileLoaderTest, FailedReadsAreDeliveredWithoutSuccess) {
    FileLoader loader;
    loader.QueueRequest(&receiver, folder.Join("missing.fat").c_str(), "missing", 0, 4, &a, 0);
    // The file holds 36 bytes, so 10 bytes from offset 30 would end at 40. The other two requests
    // fail on a missing file and on a path of 600 characters.
    loader.QueueRequest(&receiver, path.c_str(), "past end", 30, 10, &b, 0);
    loader.QueueRequest(&receiver, std::string(600, 'p').c_str(), "long path", 0, 1, &c, 0);
    DeliverLoaderResultsUntil(loader, receiver, 3);
    ASSERT_EQ(receiver.results.size(), 3u);
    for (const LoaderResult& result : receiver.results) {
        EXPECT_EQ(result.success, 0u) << result.label;
    }
}

TEST_F(FileLoaderTest, CancelledRequestsAreNeverDelivered) {
    FileLoader loader(false);
    loader.QueueRequest(&receiver, path.c_str(), "kept", 0, 2, &a, 3);
    loader.QueueRequest(&receiver, path.c_str(), "cancelled", 0, 2, &b, 3);
    // A negative priority keeps a request in the queue unread; it still counts as pending.
    loader.QueueRequest(&receiver, path.c_str(), "never", 0, 2, &c, -1);
    EXPECT_TRUE(loader.Cancel(&b));
    // The first call removed the only request with this context, so the second finds nothing and
    // says so.
    EXPECT_FALSE(loader.Cancel(&b));
    EXPECT_EQ(loader.GetPendingCount(), 2);
    loader.StartWorker();
    DeliverLoaderResultsUntil(loader, receiver, 1);
    ASSERT_EQ(receiver.results.size(), 1u);
    EXPECT_EQ(receiver.results[0].label, "kept");

    // A finished result that is cancelled before delivery goes (with its
    // buffer); the negative-priority request waits until cancelled.
    loader.QueueRequest(&receiver, path.c_str(), "finished", 0, 2, &b, 0);
    // Waits on the finished count without delivering, so that the result is read but still
    // undelivered when Cancel is called.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (loader.GetFinishedCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(loader.Cancel(&b));
    loader.DeliverResults();
    EXPECT_EQ(receiver.results.size(), 1u);
    EXPECT_EQ(loader.GetPendingCount(), 1);
    EXPECT_TRUE(loader.Cancel(&c));
    EXPECT_EQ(loader.GetPendingCount(), 0);
}

TEST_F(FileLoaderTest, ReceiversMayCancelFromInsideTheCallback) {
    // Cancels its own context from within the delivery. A loader that held a plain mutex across
    // the callback would lock up here.
    class Cancelling : public FileLoaderThreadResult {
    public:
        FileLoader* loader = nullptr;
        int calls = 0;
        void OnFileLoaded(const char*, std::unique_ptr<uint8_t[]>, uint32_t, uint32_t, void*, int,
                          uint32_t) override {
            ++calls;
            loader->Cancel(this);
        }
    } cancelling;
    FileLoader loader;
    cancelling.loader = &loader;
    loader.QueueRequest(&cancelling, path.c_str(), "x", 0, 1, &cancelling, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (cancelling.calls == 0 && std::chrono::steady_clock::now() < deadline) {
        loader.DeliverResults();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(cancelling.calls, 1);
}

}  // namespace
