#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace TovuApp {

// One worker process: the program and its arguments (argv[0] is the program).
struct WorkerTask {
    std::vector<std::string> args;
};

// Runs the tasks in at most `jobs` processes at a time and hands every line a worker prints on
// its standard output to `onLine` (with the task's index), in the order the lines arrive.
// Returns the exit status of each task (-1 when it could not be started, 128 + n when signal n
// ended it); a worker's standard error goes to the caller's.
std::vector<int> RunWorkers(
    const std::string& program, const std::vector<WorkerTask>& tasks, int jobs,
    const std::function<void(std::size_t task, const std::string&)>& onLine);

// `tovu sim`: plays the matches in worker processes of this same program (autoplay, one per
// task) and prints the figures per side.
int RunSim(const Options& options);

}  // namespace TovuApp
