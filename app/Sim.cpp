/*
 * Spreads a batch of matches over several copies of this program and sums up their results. RunSim
 * cuts the matches into tasks, and RunWorkers keeps up to `jobs` child processes going, reading
 * their stdout through pipes in one poll loop. Complete lines go to RunSim's callback, which
 * parses them into the shared result list. It all happens on one thread, so the list needs no
 * lock, but lines of different workers arrive in no fixed order.
 */
#include "app/Sim.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "autoplay/MatchResult.h"

extern char** environ;

namespace fs = std::filesystem;

namespace TovuApp {
namespace {

// A live worker: its index in the task list, the read end of its pipe, and in `pending` the text
// after the last newline seen.
struct Running {
    std::size_t task;
    pid_t pid;
    int fd;
    std::string pending;
};

// Follows the shell's way with signals: a worker killed by signal 9 gives 137.
int ExitStatus(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

bool Start(const std::string& program, const WorkerTask& task, Running& out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: the write end has to become stdout before the original descriptors are
    // closed in the child.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<char*> argv;
    for (const std::string& a : task.args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // The list must end in a null pointer. The other entries point into `task.args`, which has to
    // outlive the spawn call.
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end, reading would never come to the end of output. Closing it
    // now also keeps workers started later from inheriting it.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        // posix_spawn returns the error number itself, so `rc` is used and not errno.
        std::fprintf(stderr, "tovu sim: cannot start %s: %s\n", program.c_str(), std::strerror(rc));
        return false;
    }
    out.pid = pid;
    out.fd = pipeFds[0];
    return true;
}

}  // namespace

std::vector<int> RunWorkers(const std::string& program, const std::vector<WorkerTask>& tasks,
                            int jobs,
                            const std::function<void(std::size_t, const std::string&)>& onLine) {
    // A task whose worker never started keeps -1.
    std::vector<int> status(tasks.size(), -1);
    std::vector<Running> running;
    std::size_t next = 0;
    char buffer[4096];
    while (next < tasks.size() || !running.empty()) {
        while (next < tasks.size() && static_cast<int>(running.size()) < std::max(1, jobs)) {
            Running r{next, 0, -1, {}};
            if (Start(program, tasks[next], r))
                running.push_back(std::move(r));
            // Moves on even when the start failed, so a task is not tried twice.
            ++next;
        }
        // Reached only when the last starts failed and no task is left; poll without a timeout
        // would wait for ever on an empty set.
        if (running.empty())
            continue;
        std::vector<pollfd> fds;
        for (const Running& r : running)
            fds.push_back({r.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Runs backwards because erasing entry i shifts just the later ones, which are done, so
        // fds[i] and running[i] still belong together.
        for (std::size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Running& r = running[i];
            const ssize_t n = read(r.fd, buffer, sizeof buffer);
            if (n > 0) {
                r.pending.append(buffer, static_cast<std::size_t>(n));
                std::size_t end;
                // If "a\nb" has come in, "a" is passed on and "b" waits for the next read.
                while ((end = r.pending.find('\n')) != std::string::npos) {
                    onLine(r.task, r.pending.substr(0, end));
                    r.pending.erase(0, end + 1);
                }
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // End of output: the worker is done.
            if (!r.pending.empty())
                onLine(r.task, r.pending);
            close(r.fd);
            int st = 0;
            while (waitpid(r.pid, &st, 0) < 0 && errno == EINTR) {
            }
            status[r.task] = ExitStatus(st);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return status;
}

int RunSim(const Options& o) {
    std::error_code ec;
    // The full path is needed because posix_spawn does not search PATH.
    const std::string self = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec) {
        std::fprintf(stderr, "tovu sim: cannot find this program: %s\n", ec.message().c_str());
        return 1;
    }
    // Workers never touch a player's save: each gets a fresh folder under one temporary root,
    // unless --data-dir names the root.
    fs::path root;
    bool removeRoot = false;
    if (o.dataDir.empty()) {
        std::string templ = (fs::temp_directory_path() / "tovu-sim-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so `templ` then holds the real folder name.
        if (!mkdtemp(templ.data())) {
            std::fprintf(stderr, "tovu sim: cannot make a temporary folder: %s\n",
                         std::strerror(errno));
            return 1;
        }
        root = templ;
        removeRoot = true;
    } else {
        root = o.dataDir;
    }

    const int level = o.level.value_or(3);
    const std::uint32_t seedBase = o.seed.value_or(1);
    std::vector<std::string> sides;
    // Both sides play the full number: --matches 10 gives 20 matches, on the same seeds for either
    // side.
    if (o.side == "random")
        sides = {"survivor", "hitman"};
    else
        sides = {o.side};
    const int jobs = std::max(1, o.jobs);
    std::vector<WorkerTask> tasks;
    for (std::size_t s = 0; s < sides.size(); ++s) {
        // Each side's matches are cut into one chunk per job so both sides spread over all cores.
        const int chunks = std::min(jobs, o.matches);
        int first = 0;
        for (int c = 0; c < chunks; ++c) {
            // The first chunks take the remainder: 10 matches in 4 chunks are 3, 3, 2 and 2.
            // `first` is then 0, 3, 6 and 8, and with seed base 1 the chunks start at seeds 1, 4,
            // 7 and 9. RunAutoplay adds one per match, so seeds 1 to 10 are used once per side,
            // however many jobs there are.
            const int count = o.matches / chunks + (c < o.matches % chunks ? 1 : 0);
            WorkerTask t;
            // The failure message below reads the seed from args[7] and the side from args[9], so
            // a change of order here must be made there too.
            t.args = {self,         "--headless",
                      "--autoplay", "--json",
                      "--matches",  std::to_string(count),
                      "--seed",     std::to_string(seedBase + static_cast<std::uint32_t>(first)),
                      "--side",     sides[s],
                      "--level",    std::to_string(level),
                      "--data-dir", (root / (sides[s] + "-" + std::to_string(c))).string()};
            if (!o.assetsDir.empty()) {
                t.args.push_back("--assets");
                t.args.push_back(o.assetsDir);
            }
            tasks.push_back(std::move(t));
            first += count;
        }
    }

    std::vector<Tovu::Autoplay::MatchResult> results;
    int badLines = 0;
    const std::vector<int> status =
        RunWorkers(self, tasks, jobs, [&](std::size_t, const std::string& line) {
            if (line.find("\"summary\"") != std::string::npos)
                return;  // a worker's own totals; the whole run is summed here
            std::string error;
            if (auto r = Tovu::Autoplay::ParseJsonLine(line, &error)) {
                if (!o.json)
                    std::printf("%s\n", Tovu::Autoplay::FormatLine(*r, false).c_str());
                else
                    std::printf("%s\n", line.c_str());
                std::fflush(stdout);
                results.push_back(std::move(*r));
            } else {
                ++badLines;
                std::fprintf(stderr, "tovu sim: worker printed %s\n", error.c_str());
            }
        });
    int failed = 0;
    for (std::size_t i = 0; i < status.size(); ++i)
        if (status[i] != 0) {
            ++failed;
            std::fprintf(stderr, "tovu sim: worker %zu (%s side, seed %s) ended with status %d\n",
                         i, tasks[i].args[9].c_str(), tasks[i].args[7].c_str(), status[i]);
        }
    std::printf("level %d, %zu matches, %d jobs\n%s", level, results.size(), jobs,
                Tovu::Autoplay::FormatSummary(Tovu::Autoplay::Summarise(results), o.json).c_str());
    // A root named by --data-dir is kept, with the workers' folders in it.
    if (removeRoot)
        fs::remove_all(root, ec);
    return failed || badLines ? 1 : 0;
}

}  // namespace TovuApp
