/*
 * Maps resource paths to files under one asset root and reads them as text, bytes or parsed
 * templates. A path first passes a check of its text, then Resolve tries the extensions in order
 * and confirms that the real file lies under the canonical root. The root, its canonical form and
 * the template cache live in one shared state, and changing the root resets the other two.
 * Failures come back as an empty result, with the reason in `error` when the caller passes one.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {

struct ResourceState {
    fs::path root = TOVU_DEFAULT_ASSETS_DIR;
    fs::path canonicalRoot;
    // The transparent comparator lets a string_view be looked up without building a string.
    // Holding templates by unique_ptr keeps their addresses fixed while the map grows.
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
};

ResourceState& State() {
    static ResourceState s;
    return s;
}

// Computed on first use and kept until SetRoot clears it. Resolve compares canonical files against
// this path, so the root must have its own links resolved too. If that fails, the root is only
// tidied as text.
const fs::path& CanonicalRoot() {
    ResourceState& s = State();
    if (s.canonicalRoot.empty()) {
        std::error_code ec;
        s.canonicalRoot = fs::weakly_canonical(s.root, ec);
        if (ec)
            s.canonicalRoot = s.root.lexically_normal();
    }
    return s.canonicalRoot;
}

// Compares whole path components rather than characters, so `/data/assets2/a` is not taken to be
// inside `/data/assets`.
bool Within(const fs::path& candidate, const fs::path& root) {
    auto r = root.begin(), c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        if (r->empty())
            continue;  // trailing separator
        if (c == candidate.end() || *c != *r)
            return false;
    }
    return true;
}

// Checks the path's shape before anything touches the file system.
bool CheckShape(std::string_view path, std::string* error) {
    auto fail = [&](std::string_view why) {
        std::string msg = fmt::format("resource path \"{}\" refused: {}", path, why);
        Log::Error("{}", msg);
        if (error)
            *error = msg;
        return false;
    };
    if (path.empty())
        return fail("it is empty");
    if (path.find('\0') != std::string_view::npos)
        return fail("it contains a NUL byte");
    // The explicit string copy is needed because the view may not end in a NUL.
    fs::path p{std::string(path)};
    if (p.is_absolute() || path.front() == '/' || path.front() == '\\' || p.has_root_name())
        return fail("it is absolute");
    // Compares entire components, so a name such as `a..b` is still allowed.
    for (const auto& part : p)
        if (part == "..")
            return fail("it contains \"..\"");
    return true;
}

}  // namespace

// Templates are keyed by resource path alone, so those of the old root must go. This destroys
// them, and pointers obtained from LoadTemplate become invalid.
void Resources::SetRoot(const fs::path& root) {
    ResourceState& s = State();
    s.root = root;
    s.canonicalRoot.clear();
    s.templates.clear();
}

const fs::path& Resources::Root() {
    return State().root;
}

// The order of extensions decides which file wins when several exist. A file that resolves outside
// the root ends the search at once instead of falling through to the next extension. Refusals are
// logged, but a plain miss is reported only through `error`, so callers can probe for optional
// files quietly.
std::optional<fs::path> Resources::Resolve(std::string_view path,
                                           std::initializer_list<std::string_view> extensions,
                                           std::string* error) {
    if (!CheckShape(path, error))
        return std::nullopt;
    const fs::path& root = CanonicalRoot();
    for (std::string_view ext : extensions) {
        // The extension is appended as text, not substituted, so `level.1` with `.json` becomes
        // `level.1.json`.
        fs::path candidate = root / (std::string(path) + std::string(ext));
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec))
            continue;
        // Follows symbolic links to the real location, which is what the containment check has to
        // see.
        fs::path real = fs::canonical(candidate, ec);
        if (ec || !Within(real, root)) {
            std::string msg =
                fmt::format("resource path \"{}\" refused: it leads outside the asset folder {}",
                            path, root.string());
            Log::Error("{}", msg);
            if (error)
                *error = msg;
            return std::nullopt;
        }
        return real;
    }
    if (error)
        *error = fmt::format("resource \"{}\" not found under {}", path, root.string());
    return std::nullopt;
}

namespace {
std::optional<std::string> ReadFile(const fs::path& file, std::string* error) {
    // Binary mode keeps line endings and byte values as they are on disk; LoadBytes relies on this
    // too.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error)
            *error = fmt::format("cannot read {}", file.string());
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view path, std::string* error) {
    auto file = Resolve(path, {"", ".txt", ".csv", ".json"}, error);
    if (!file)
        return std::nullopt;
    return ReadFile(*file, error);
}

std::optional<std::vector<unsigned char>> Resources::LoadBytes(std::string_view path,
                                                               std::string* error) {
    auto file = Resolve(path, {""}, error);
    if (!file)
        return std::nullopt;
    auto text = ReadFile(*file, error);
    if (!text)
        return std::nullopt;
    return std::vector<unsigned char>(text->begin(), text->end());
}

// The pointer belongs to the cache and lasts until ClearCache or SetRoot. The key is the path as
// the caller wrote it, so `a` and `a.json` get separate entries even when they name the same file.
// Failures are not cached, so a later call tries the file again.
const Template* Resources::LoadTemplate(std::string_view path, std::string* error) {
    ResourceState& s = State();
    if (auto it = s.templates.find(path); it != s.templates.end())
        return it->second.get();
    auto file = Resolve(path, {".json", ""}, error);
    if (!file)
        return nullptr;
    auto text = ReadFile(*file, error);
    if (!text)
        return nullptr;
    std::string parseError;
    auto json = ParseJson(*text, &parseError);
    if (!json) {
        std::string msg = fmt::format("{}: {}", file->string(), parseError);
        Log::Error("template {}", msg);
        if (error)
            *error = msg;
        return nullptr;
    }
    if (!json->is_object()) {
        std::string msg = fmt::format("{}: a template must be one JSON object", file->string());
        Log::Error("{}", msg);
        if (error)
            *error = msg;
        return nullptr;
    }
    auto t = std::make_unique<Template>();
    t->path = std::string(path);
    // Shared ownership lets a holder of `root` keep the parsed data after the cache drops the
    // template.
    t->root = std::make_shared<const Json>(std::move(*json));
    const Template* result = t.get();
    s.templates.emplace(std::string(path), std::move(t));
    return result;
}

std::optional<fs::path> Resources::SpritePath(std::string_view path, std::string* error) {
    return Resolve(path, {".png", ""}, error);
}

std::optional<fs::path> Resources::ClipPath(std::string_view path, std::string* error) {
    return Resolve(path, {".wav", ".ogg", ""}, error);
}

void Resources::ClearCache() {
    State().templates.clear();
}

}  // namespace Engine
