#pragma once
#include <functional>
#include <optional>

namespace CrashHarness {

struct Options {
    int kills = 200;
    unsigned seed = 1;
};

struct Stats {
    int kills = 0;
    // Kills after which the store held the snapshot whose save was still in flight (it had
    // committed, the child had not yet said so) rather than the last one acknowledged.
    int inFlightLanded = 0;
    int lastSnapshot = 0;
};

// Kills a saving child process again and again. Each child opens the database afresh, reads the
// stored snapshot number s with `readStored` and then calls `save(s + 1)`, `save(s + 2)`, ...
// reporting each one that returned. After every kill the parent checks PRAGMA integrity_check
// on the file and that `readStored` gives either the last reported snapshot or the next one.
// `readStored` returns nothing when the stored values do not all belong to one snapshot.
// Failures are reported to the running test.
Stats Run(const Options& options, const std::function<void(int)>& save,
          const std::function<std::optional<int>()>& readStored);

}  // namespace CrashHarness
