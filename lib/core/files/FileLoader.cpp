/*
 * Serves file reads on one background thread. QueueRequest puts a request in the pending list and
 * raises the semaphore; the worker wakes, takes the best request, reads it and puts it in the
 * finished list, from which DeliverResults runs the callbacks on its caller's thread. Each list
 * has its own lock, and no code here holds both at once. The table of open files belongs to the
 * worker while it runs and is touched by Stop only after the thread has ended, so it has no lock.
 */
#include "core/files/FileLoader.h"

#include <sys/types.h>
#include <zthread/CountingSemaphore.h>
#include <zthread/FastMutex.h>
#include <zthread/Guard.h>
#include <zthread/Runnable.h>
#include <zthread/Thread.h>

#include <cstdio>
#include <new>

// The worker state: the two locked vectors, the semaphore that counts queued
// requests and the thread, in ZThread's terms.
class FileLoader::Worker {
public:
    Worker() : semaphore_(0) {}
    ~Worker() { Stop(); }

    void Start() {
        // A worker that already runs is kept, so StartWorker may follow a constructor that started
        // one.
        if (thread_) {
            return;
        }
        thread_ = std::make_unique<ZThread::Thread>(new Body(*this));
        thread_->setPriority(ZThread::Low);
    }
    // The flag goes up before the release, so a worker that was waiting on an empty queue wakes
    // and finds it set. wait() returns once Run has ended, after any read in progress, and only
    // then are the streams closed. Requests still pending are dropped without a callback.
    void Stop() {
        if (!thread_) {
            return;
        }
        stop_ = true;
        semaphore_.release();
        thread_->wait();
        thread_.reset();
        for (OpenFile& file : openFiles_) {
            std::fclose(file.stream);
        }
        openFiles_.clear();
    }

    void Queue(FileLoadRequest request) {
        {
            ZThread::Guard<ZThread::FastMutex> lock(pendingLock_);
            pending_.push_back(std::move(request));
            ++pendingCount_;
        }
        // Released after the lock is gone, so the woken worker doesn't run straight into it. One
        // release goes with each request.
        semaphore_.release();
    }

    void Finish(FileLoadRequest request) {
        ZThread::Guard<ZThread::FastMutex> lock(finishedLock_);
        finished_.push_back(std::move(request));
    }

    // One request at a time leaves the lock before its callback runs, so a
    // receiver may queue or cancel from inside the callback.
    void Deliver() {
        while (true) {
            FileLoadRequest request;
            {
                ZThread::Guard<ZThread::FastMutex> lock(finishedLock_);
                // The loop runs until the list is empty, so a read that finishes during a callback
                // is delivered in the same call.
                if (finished_.empty()) {
                    return;
                }
                request = std::move(finished_.front());
                finished_.erase(finished_.begin());
            }
            if (request.callback) {
                request.callback->OnFileLoaded(request.label.c_str(), std::move(request.buffer),
                                               request.size, request.id, request.context,
                                               request.priority, request.success);
            }
        }
    }

    // The lists are searched one after the other, so one call can remove two requests of the same
    // context. The semaphore keeps the count of a request removed from the pending list; the
    // worker may later wake with nothing to take, which Run allows for.
    bool Cancel(void* context) {
        bool removed = false;
        {
            ZThread::Guard<ZThread::FastMutex> lock(pendingLock_);
            for (auto it = pending_.begin(); it != pending_.end(); ++it) {
                if (it->context == context) {
                    pending_.erase(it);
                    --pendingCount_;
                    removed = true;
                    break;
                }
            }
        }
        {
            ZThread::Guard<ZThread::FastMutex> lock(finishedLock_);
            for (auto it = finished_.begin(); it != finished_.end(); ++it) {
                if (it->context == context) {
                    finished_.erase(it);  // its buffer goes with it
                    removed = true;
                    break;
                }
            }
        }
        return removed;
    }

    int PendingCount() {
        ZThread::Guard<ZThread::FastMutex> lock(pendingLock_);
        return pendingCount_;
    }
    size_t FinishedCount() {
        ZThread::Guard<ZThread::FastMutex> lock(finishedLock_);
        return finished_.size();
    }

private:
    struct OpenFile {
        std::string path;
        std::FILE* stream;
    };

    // Leads ZThread's entry point to Run. It holds only a reference to the Worker, which stays
    // valid because ~Worker waits for the thread through Stop.
    class Body : public ZThread::Runnable {
    public:
        explicit Body(Worker& worker) : worker_(worker) {}
        void run() override { worker_.Run(); }

    private:
        Worker& worker_;
    };

    void Run() {
        while (true) {
            semaphore_.acquire();
            if (stop_) {
                return;
            }
            FileLoadRequest request;
            // False after a cancel, or when only negative priorities are left; the loop then waits
            // for the next release.
            if (!TakeBest(request)) {
                continue;
            }
            Read(request);
            Finish(std::move(request));
        }
    }

    bool TakeBest(FileLoadRequest& out) {
        ZThread::Guard<ZThread::FastMutex> lock(pendingLock_);
        auto best = pending_.end();
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            // The strict comparison keeps the earliest of equal priorities: from 1, 5, 5 the first
            // 5 is taken. Requests below zero stay in the list and still count in GetPendingCount.
            if (it->priority >= 0 && (best == pending_.end() || it->priority > best->priority)) {
                best = it;
            }
        }
        if (best == pending_.end()) {
            return false;
        }
        out = std::move(*best);
        pending_.erase(best);
        --pendingCount_;
        return true;
    }

    // Streams stay open between requests, so several ranges of one file cost one fopen. Paths are
    // compared exactly as spelled. A failed open is not remembered, and the next request for that
    // path tries again.
    std::FILE* OpenFor(const std::string& path) {
        for (const OpenFile& file : openFiles_) {
            if (file.path == path) {
                return file.stream;
            }
        }
        std::FILE* stream = std::fopen(path.c_str(), "rb");
        if (!stream) {
            return nullptr;
        }
        // Tested after the open, so a path that can't be opened pushes nothing out. Age counts
        // from opening, not from last use: with 128 files open, the 129th closes the first even if
        // that one was just read.
        if (openFiles_.size() >= kMaxOpenFiles) {
            // The table is full: the file opened longest ago is closed.
            std::fclose(openFiles_.front().stream);
            openFiles_.erase(openFiles_.begin());
        }
        openFiles_.push_back({path, stream});
        return stream;
    }

    void Read(FileLoadRequest& request) {
        // Starting from 0 makes every early exit a failure. Run passes the request to Finish in
        // either case, so the receiver still hears of it.
        request.success = 0;
        if (!request.buffer) {
            // nothrow turns a lack of memory into a null buffer instead of an exception on the
            // worker thread.
            request.buffer.reset(new (std::nothrow) uint8_t[request.size]);
        }
        if (!request.buffer || request.path.size() > kMaxPathLength ||
            request.label.size() > kMaxPathLength) {
            return;
        }
        std::FILE* stream = OpenFor(request.path);
        // Only a full read counts: 100 bytes wanted at offset 950 of a 1000-byte file yield 50,
        // and success stays 0. The seek is needed each time because an earlier request may have
        // left the stream anywhere.
        if (stream && fseeko(stream, static_cast<off_t>(request.offset), SEEK_SET) == 0 &&
            std::fread(request.buffer.get(), 1, request.size, stream) == request.size) {
            request.success = 1;
        }
    }

    ZThread::CountingSemaphore semaphore_;
    ZThread::FastMutex pendingLock_;
    ZThread::FastMutex finishedLock_;
    std::vector<FileLoadRequest> pending_;
    std::vector<FileLoadRequest> finished_;
    // Equal to pending_.size() whenever pendingLock_ is free.
    int pendingCount_ = 0;
    volatile bool stop_ = false;
    std::unique_ptr<ZThread::Thread> thread_;
    std::vector<OpenFile> openFiles_;  // the worker's alone
};

FileLoader::FileLoader(bool startWorker) : worker_(std::make_unique<Worker>()) {
    if (startWorker) {
        worker_->Start();
    }
}

// Defined here because destroying the unique_ptr needs the complete Worker type.
FileLoader::~FileLoader() = default;

void FileLoader::StartWorker() {
    worker_->Start();
}

uint32_t FileLoader::QueueRequest(FileLoaderThreadResult* callback, const char* path,
                                  const char* label, uint32_t offset, uint32_t size, void* context,
                                  int priority) {
    FileLoadRequest request;
    // nextId_ lies outside the locks, so requests are to be queued from one thread.
    request.id = nextId_;
    request.callback = callback;
    request.path = path ? path : "";
    request.label = label ? label : "";
    request.offset = offset;
    request.size = size;
    request.priority = priority;
    request.context = context;
    worker_->Queue(std::move(request));
    return nextId_++;
}

void FileLoader::DeliverResults() {
    worker_->Deliver();
}

bool FileLoader::Cancel(void* context) {
    return worker_->Cancel(context);
}

int FileLoader::GetPendingCount() const {
    return worker_->PendingCount();
}

size_t FileLoader::GetFinishedCount() const {
    return worker_->FinishedCount();
}
