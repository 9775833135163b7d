/*
 * Turns the argument list into an Options in one pass from left to right, and supplies the help
 * text. The command word, if there is one, is read first; a loop then matches the flags, and two
 * lambdas that share the index `i` fetch and check their values. Parsing stops at the first bad
 * argument and leaves one line in `error`. Screen names and moments are checked here through
 * Inspection and MatchScript, so a misspelt one is reported before the game starts.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "app/Inspect.h"
#include "app/MatchScript.h"

namespace TovuApp {
namespace {

// Succeeds when the whole text is one number that fits T. For "12x" from_chars stops at the x, so
// `end` falls short of the text's end and the text is refused. Empty text, a leading space or plus
// sign and a value too large for T fail too, as does a minus sign when T is unsigned.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

const char* Usage() {
    return "usage:\n"
           "  tovu                                  play in a window\n"
           "  tovu --headless [--frames N]          run without a window\n"
           "  tovu --headless --autoplay [--matches N] [--seed S] [--side survivor|hitman|random]\n"
           "       [--level L] [--json]             bot in the player's seat, print results\n"
           "  tovu [--side S] [--level L]          play in a window, the first match as asked\n"
           "  tovu --screenshot out.png --frames N [--side S] [--level L] [--seed S]\n"
           "       [--at countin|hunt|win|lose|revive] [--autoplay]\n"
           "                                        render off screen and save frame N (of the\n"
           "                                        run, or after that moment of the first\n"
           "                                        match); --autoplay puts the bot in the seat\n"
           "  tovu ... --open NAME                  open a panel or pop-up once the launch "
           "settles\n"
           "  tovu ... --ui-tree                    print the open screens as JSON at the end\n"
           "  tovu tables check                     validate every table and its references\n"
           "  tovu sim --matches N --level L --jobs J   balance simulation\n"
           "every command accepts --data-dir DIR and --assets DIR\n";
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // `tables` and `sim` count as commands in the first position alone; further on they are
    // unknown arguments.
    size_t i = 0;
    if (i < args.size() && args[i] == "tables") {
        if (i + 1 >= args.size() || args[i + 1] != "check") {
            error = "unknown command \"tables" + (i + 1 < args.size() ? " " + args[i + 1] : "") +
                    "\" (did you mean \"tables check\"?)";
            return std::nullopt;
        }
        o.command = Options::Command::TablesCheck;
        i += 2;
    } else if (i < args.size() && args[i] == "sim") {
        o.command = Options::Command::Sim;
        o.headless = true;
        i += 1;
    }

    // Moves `i` onto the value, and the loop's own ++i then steps past it: for `--seed 7` at index
    // 0 it returns args[1] and the loop goes on at 2. Whatever follows is taken, even if it looks
    // like a flag, so `--open --json` asks for a screen called --json.
    auto value = [&](const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    // `out` is generic so that the range check is that of the field's own type. On failure `error`
    // is already set, here or by `value`, and the caller just returns nothing.
    auto number = [&](const std::string& flag, auto& out, long long min) -> bool {
        auto v = value(flag);
        if (!v)
            return false;
        if (!ParseNumber(*v, out) || static_cast<long long>(out) < min) {
            error =
                flag + ": \"" + *v + "\" is not a whole number of at least " + std::to_string(min);
            return false;
        }
        return true;
    };

    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--ui-tree") {
            o.uiTree = true;
        } else if (a == "--open") {
            auto v = value(a);
            if (!v)
                return std::nullopt;
            if (auto bad = Inspection::CheckName(*v)) {
                error = *bad;
                return std::nullopt;
            }
            o.open = *v;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still wins over the
            // help.
            o.help = true;
        } else if (a == "--frames") {
            // The minimum of 1 keeps a typed count apart from the default -1, which RunHeadless
            // reads as no count given.
            if (!number(a, o.frames, 1))
                return std::nullopt;
        } else if (a == "--matches") {
            if (!number(a, o.matches, 1))
                return std::nullopt;
        } else if (a == "--jobs") {
            if (!number(a, o.jobs, 1))
                return std::nullopt;
        } else if (a == "--level") {
            int level = 0;
            if (!number(a, level, 1))
                return std::nullopt;
            o.level = level;
        } else if (a == "--seed") {
            std::uint32_t seed = 0;
            if (!number(a, seed, 0))
                return std::nullopt;
            o.seed = seed;
        } else if (a == "--side") {
            auto v = value(a);
            if (!v)
                return std::nullopt;
            if (*v != "survivor" && *v != "hitman" && *v != "random") {
                error = "--side: \"" + *v + "\" is not one of survivor, hitman, random";
                return std::nullopt;
            }
            o.side = *v;
        } else if (a == "--screenshot") {
            auto v = value(a);
            if (!v)
                return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--at") {
            auto v = value(a);
            if (!v)
                return std::nullopt;
            // Checked here but kept as text; MatchScript's constructor parses it again.
            if (!MatchScript::ParseMoment(*v)) {
                error = "--at: \"" + *v + "\" is not one of countin, hunt, win, lose, revive";
                return std::nullopt;
            }
            o.at = *v;
        } else if (a == "--data-dir") {
            auto v = value(a);
            if (!v)
                return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--assets") {
            auto v = value(a);
            if (!v)
                return std::nullopt;
            o.assetsDir = *v;
        } else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace TovuApp
