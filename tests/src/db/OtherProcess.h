#pragma once
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace DbTest {

// Another process holding a lock on a database file, as the sqlite3 shell does after
// `BEGIN EXCLUSIVE;`, until the object goes. Close every connection of this process to that file
// first: SQLite's lock bookkeeping must not cross fork.
class ForeignLock {
public:
    explicit ForeignLock(const std::filesystem::path& db);
    ~ForeignLock();
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;
    bool holding() const { return holding_; }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

// Runs `body` in a child process under an account that does not own the test's files (nobody,
// when the tests run as root, whom permissions do not stop), and returns what it returned.
// "child failed" when the child ended otherwise.
std::string RunUnprivileged(const std::function<std::string()>& body);

}  // namespace DbTest
