/*
 * Forks children so tests can meet a database file that is locked or closed to them. ForeignLock's
 * child lives until the destructor closes the release pipe; RunUnprivileged collects its child's
 * text and exit status before returning. Children leave through _exit, which skips exit handlers
 * and static destructors inherited from the test process.
 */
#include "OtherProcess.h"

#include <grp.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace DbTest {
namespace {

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    // A write may take only part of the text, so each pass resumes at done.
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string ReadAll(int fd) {
    std::string out;
    char buffer[512];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    return out;
}

}  // namespace

ForeignLock::ForeignLock(const std::filesystem::path& db) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0)
        return;
    child_ = fork();
    if (child_ == 0) {
        close(ready[0]);
        // While the child kept this copy of the write end, its read below could never see end of
        // file.
        close(release[1]);
        sqlite3* connection = nullptr;
        char ok = 0;
        if (sqlite3_open_v2(db.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(connection, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK)
            ok = 1;
        if (write(ready[1], &ok, 1) != 1)
            _exit(2);
        char byte;
        while (read(release[0], &byte, 1) > 0) {
        }
        _exit(0);  // the lock goes with the process
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char ok = 0;
    // Blocks until the child reports; if it dies first, read returns 0 and holding_ stays false.
    holding_ = child_ > 0 && read(ready[0], &ok, 1) == 1 && ok == 1;
    close(ready[0]);
}

ForeignLock::~ForeignLock() {
    // Closing comes first: it ends the child's read loop, without which waitpid would not return.
    if (release_ >= 0)
        close(release_);
    if (child_ > 0)
        waitpid(child_, nullptr, 0);
}

std::string RunUnprivileged(const std::function<std::string()>& body) {
    int out[2];
    if (pipe(out) != 0)
        return "child failed";
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        if (geteuid() == 0) {
            const gid_t nobodyGroup = 65534;
            const uid_t nobody = 65534;
            // The uid goes last, since giving up root also gives up the right to change groups.
            if (setgroups(0, nullptr) != 0 || setgid(nobodyGroup) != 0 || setuid(nobody) != 0)
                _exit(3);
        }
        _exit(WriteAll(out[1], body()) ? 0 : 4);
    }
    close(out[1]);
    // Drained before waitpid, because a child blocked on a full pipe would never exit.
    std::string text = ReadAll(out[0]);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "child failed";
}

}  // namespace DbTest
