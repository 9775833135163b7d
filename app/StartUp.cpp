/*
 * Runs the checks that precede a game and turns a failed one into a message and an exit code.
 * LockDataFolder, CheckTables and OpenSave each return nullopt to go on, or the code that Refuse
 * hands back once it has reported the reason. The lock is kept in the object, while the other two
 * checks leave no state here.
 */
#include "app/StartUp.h"

#include <cstdio>

#include <fmt/format.h>

#include "app/TablesCheck.h"
#include "db/DatabaseManager.h"
#include "engine/platform/FileLock.h"
#include "engine/platform/MessageBox.h"

namespace TovuApp {
namespace {
// How many table problems the message box lists; the rest are on stderr.
constexpr std::size_t kProblemsInBox = 12;
}  // namespace

StartUp::StartUp(bool windowed) : windowed_(windowed) {}

// Defined here because the header only forward-declares FileLock, and unique_ptr needs the
// complete type to delete it.
StartUp::~StartUp() = default;

int StartUp::Refuse(int code, const std::string& heading, const std::string& line,
                    const std::string& details, const std::string& boxDetails) {
    // No separator is added after details, so they must end with their own newline, as
    // FormatTableProblems makes them.
    std::fprintf(stderr, "%stovu: %s\n", details.c_str(), line.c_str());
    if (windowed_)
        Engine::ShowErrorBox(
            "Tovu", heading + "\n\n" + boxDetails + (boxDetails.empty() ? "" : "\n") + line);
    return code;
}

std::optional<int> StartUp::LockDataFolder(const std::filesystem::path& folder) {
    // Stored before its status is read, so the refusals below can still ask it for the holder or
    // the error.
    lock_ = std::make_unique<Engine::FileLock>(folder / "tovu.lock");
    switch (lock_->status()) {
        case Engine::FileLock::Status::Held:
            return std::nullopt;
        case Engine::FileLock::Status::InUse:
            return Refuse(
                ExitCode::kDataFolderInUse, "Tovu 已在运行。",
                fmt::format("the data folder {} is in use by another Tovu{}; close that one "
                            "first, or give this one a folder of its own with --data-dir",
                            folder.string(),
                            lock_->holder() ? fmt::format(" (process {})", lock_->holder()) : ""));
        // Leaves the switch for the refusal below it.
        case Engine::FileLock::Status::Error:
            break;
    }
    return Refuse(
        ExitCode::kSaveUnavailable, "存档文件夹无法使用。",
        fmt::format("cannot lock the data folder {}: {}", folder.string(), lock_->error()));
}

std::optional<int> StartUp::CheckTables(Tovu::Config::ConfigMan& tables) {
    auto problems = FindTableProblems(tables);
    if (problems.empty())
        return std::nullopt;
    // The list is formatted twice: whole for stderr, cut for the box. With 20 problems the box
    // shows 12, then "..." and the total of 20.
    return Refuse(ExitCode::kBadTables, "游戏数据表有误，无法启动。",
                  "the tables above fail `tovu tables check`; the game does not start on them",
                  FormatTableProblems(problems), FormatTableProblems(problems, kProblemsInBox));
}

std::optional<int> StartUp::OpenSave() {
    const Tovu::DB::SqliteDatabase& db = Tovu::DB::DatabaseManager::Instance().Database();
    if (db.State() != Tovu::DB::SqliteDatabase::FileState::Unavailable)
        return std::nullopt;
    return Refuse(ExitCode::kSaveUnavailable, "存档无法使用。", db.Problem());
}

}  // namespace TovuApp
