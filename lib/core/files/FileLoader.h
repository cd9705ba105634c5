#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Receives the results of background reads on the thread that delivers them.
// The buffer (size bytes, or null when it could not be allocated) belongs to
// the receiver.
class FileLoaderThreadResult {
public:
    virtual void OnFileLoaded(const char* label, std::unique_ptr<uint8_t[]> buffer, uint32_t size,
                              uint32_t id, void* context, int priority, uint32_t success) = 0;

protected:
    ~FileLoaderThreadResult() = default;
};

// One queued read.
struct FileLoadRequest {
    uint32_t id = 0;
    FileLoaderThreadResult* callback = nullptr;
    std::string path;
    std::string label;
    uint32_t offset = 0;
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> buffer;
    uint32_t success = 0;  // 1 when the whole range was read
    int priority = 0;      // 0 or more; higher first; negative is never served
    void* context = nullptr;
};

// Reads byte ranges of files on a worker thread of below-normal priority. The
// main thread queues requests, collects results once per frame with
// DeliverResults and may cancel by context.
class FileLoader {
public:
    static constexpr size_t kMaxPathLength = 511;
    static constexpr size_t kMaxOpenFiles = 128;

    // startWorker false leaves the worker stopped until StartWorker (so that
    // a queue can be filled before anything is served).
    explicit FileLoader(bool startWorker = true);
    ~FileLoader();
    FileLoader(const FileLoader&) = delete;
    FileLoader& operator=(const FileLoader&) = delete;

    void StartWorker();

    // Queues a read of size bytes at offset of path; returns its id. Paths
    // and labels longer than 511 characters are refused: the request is
    // delivered with success 0 without touching any file.
    uint32_t QueueRequest(FileLoaderThreadResult* callback, const char* path, const char* label,
                          uint32_t offset, uint32_t size, void* context, int priority);
    // Hands every finished request to its callback, in completion order.
    void DeliverResults();
    // Removes the first pending and the first finished request of context;
    // true when either was removed. A request being read is not touched.
    bool Cancel(void* context);

    int GetPendingCount() const;
    size_t GetFinishedCount() const;

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
    uint32_t nextId_ = 0;
};
