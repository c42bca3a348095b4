#include "package/parallel_records.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "package/package_writer.h"
#include "package/record_writer.h"

namespace {

struct PreparedRecord {
    bool Ready = false;
    std::string Bytes, Error;
    uint64_t Size = 0;
};

uint64_t InputSize(const PackageFileEntry& entry) {
    return entry.SourcePath.empty() ? entry.Contents.size() : static_cast<uint64_t>(InputFile(entry.SourcePath).Size());
}

// A file's whole record, as the writer would write it.
void Prepare(const PackageFileEntry& entry, int level, PreparedRecord& prepared) {
    try {
        ContentReader contents(entry);
        std::string error = contents.Error();
        const std::string header = error.empty() ? StoredNameHeader(entry, true, error) : std::string();
        if (error.empty()) error = DeflatedRecord(header, contents, level, prepared.Bytes);
        if (error == "too large for one record") error = entry.Name + " is too large for one record";
        if (error.empty() && !contents.CheckEnded()) error = contents.Error();
        prepared.Error = error;
        prepared.Size = contents.Size();
    } catch (const std::bad_alloc&) {
        prepared.Error = "out of memory while deflating " + entry.Name;
    }
}

class RecordPool {
public:
    RecordPool(const PackageLayout& layout, unsigned workers) : layout_(layout), prepared_(layout.Files.size()) {
        for (const PackageFileEntry& entry : layout.Files) sizes_.push_back(InputSize(entry));
        for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
    }
    ~RecordPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

    bool ForWorkers(size_t index) const { return sizes_[index] <= kParallelFileLimit; }

    // Waits for the record of file index (one the workers deflate) and takes its bytes.
    PreparedRecord Take(size_t index) {
        std::unique_lock<std::mutex> lock(mutex_);
        writing_ = index;
        changed_.notify_all();
        changed_.wait(lock, [&] { return prepared_[index].Ready; });
        PreparedRecord taken = std::move(prepared_[index]);
        ahead_ -= sizes_[index];
        changed_.notify_all();
        return taken;
    }
    // The writer has moved on to file index (one it deflates itself).
    void Passing(size_t index) {
        std::lock_guard<std::mutex> lock(mutex_);
        writing_ = index;
        changed_.notify_all();
    }

private:
    void Work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            // Ahead of the writer only within the byte allowance; the file it waits for always.
            changed_.wait(lock, [&] {
                while (next_ < prepared_.size() && !ForWorkers(next_)) ++next_;
                return stop_ || next_ >= prepared_.size() || next_ <= writing_ || ahead_ + sizes_[next_] <= kAheadBytes;
            });
            if (stop_ || next_ >= prepared_.size()) return;
            const size_t index = next_++;
            ahead_ += sizes_[index];
            lock.unlock();
            PreparedRecord record;
            Prepare(layout_.Files[index], layout_.CompressionLevel, record);
            record.Ready = true;
            lock.lock();
            prepared_[index] = std::move(record);
            changed_.notify_all();
        }
    }

    const PackageLayout& layout_;
    std::vector<PreparedRecord> prepared_;
    std::vector<uint64_t> sizes_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t next_ = 0, writing_ = 0;
    uint64_t ahead_ = 0;
    bool stop_ = false;
};

}  // namespace

std::string WriteRecordsInParallel(const PackageLayout& layout, OutputFile& out, std::vector<uint64_t>& sizes,
                                   unsigned workers) {
    if (workers == 0) workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    RecordPool pool(layout, workers);
    for (size_t index = 0; index < layout.Files.size(); ++index) {
        if (pool.ForWorkers(index)) {
            PreparedRecord record = pool.Take(index);
            if (!record.Error.empty()) return record.Error;
            if (!out.Write(record.Bytes)) return "write failed";
            sizes.push_back(record.Size);
            continue;
        }
        pool.Passing(index);
        uint64_t size = 0;
        const std::string error = WriteFileRecord(out, layout.Files[index], layout.CompressionLevel, size);
        if (!error.empty()) return error;
        sizes.push_back(size);
    }
    return std::string();
}
