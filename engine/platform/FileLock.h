#pragma once
#include <filesystem>
#include <string>

namespace Engine {

// An advisory lock on a file, taken without waiting and held until the object goes or the
// process ends, however it ends (the system drops it with the process, so no lock outlives a
// crash). Two processes that both take it agree that only one of them uses what it guards.
class FileLock {
public:
    enum class Status {
        Held,   // this process holds it
        InUse,  // another process holds it
        Error,  // the lock file could not be opened (an unwritable folder, say)
    };

    // Creates `file` if needed, tries to lock it once and, when it is ours, writes our process
    // id into it for the next one to name.
    explicit FileLock(std::filesystem::path file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    Status status() const { return status_; }
    const std::filesystem::path& file() const { return file_; }
    // With InUse: the process id the holder wrote, 0 when it could not be read.
    long holder() const { return holder_; }
    // With Error: what went wrong, with the system's reason (with Held: why our id is missing).
    const std::string& error() const { return error_; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
    Status status_ = Status::Error;
    long holder_ = 0;
    std::string error_;
};

}  // namespace Engine
