/*
 * Separates the backend's global options from the words of its command. CommandLine::Parse goes
 * through the words once: a global option takes the next word as its value and is stored by
 * ApplyOption, while other words, apart from the help flags, are kept in order as the command. So
 * "--port 9000 project list" and "project list --port 9000" give the same result. The first bad or
 * absent value ends parsing with a message.
 */
#include "backend/CommandLine.h"

#include <fmt/format.h>

#include <charconv>

namespace backend {

namespace {

// Both bounds are inclusive. The whole text must be the number, so "80a", " 80" and an empty text
// give nullopt, as does a value too large for int.
std::optional<int> ParseNumber(const std::string& text, int lowest, int highest) {
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < lowest ||
        number > highest)
        return std::nullopt;
    return number;
}

// Applies one of the global options with its value; `error` is set for a bad value.
void ApplyOption(CommandLine& line, const std::string& option, const std::string& value,
                 std::string& error) {
    if (option == "--host") {
        line.server.host = value;
    } else if (option == "--port" || option == "--threads") {
        // Port 0 is allowed because it asks for a free port, but at least one thread is needed.
        std::optional<int> number =
            option == "--port" ? ParseNumber(value, 0, 65535) : ParseNumber(value, 1, 1024);
        // On a bad number the line below still stores 0. That value is never used, because Parse
        // sees the error and drops the whole line.
        if (!number) error = fmt::format("{}: '{}' is not a valid number", option, value);
        (option == "--port" ? line.server.port : line.server.threads) = number.value_or(0);
    } else if (option == "--database") {
        line.database = value;
    } else if (option == "--seed") {
        line.seed = value;
    } else if (option == "--files") {
        line.server.files = value;
    } else if (option == "--public-url") {
        line.server.publicUrl = value;
    }
}

// These names must match the branches of ApplyOption. A name missing here would be left among the
// command's words; one missing there would have its value taken and ignored.
bool IsGlobalOption(const std::string& word) {
    for (const char* option :
         {"--host", "--port", "--threads", "--database", "--seed", "--files", "--public-url"})
        if (word == option) return true;
    return false;
}

}  // namespace

// `error` must be empty on entry: after each option, Parse tells success from failure by whether
// it still is.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--help" || word == "-h") {
            line.help = true;
        } else if (IsGlobalOption(word)) {
            if (i + 1 == args.size()) {
                error = fmt::format("{} needs a value", word);
                return std::nullopt;
            }
            // `word` refers to the option's own element, so moving `i` on to the value does not
            // change it.
            ApplyOption(line, word, args[++i], error);
            if (!error.empty()) return std::nullopt;
        } else {
            // A command's own options, such as --platform, land here with their values and keep
            // their places, so the command can pair them up later.
            line.command.push_back(word);
        }
    }
    return line;
}

// The defaults are repeated by hand; the database name has to follow the initial value of
// CommandLine::database.
const char* CommandLine::Usage() {
    return R"(usage: backend [options] [command]

options (anywhere on the line):
  --host H            address to listen on (default 127.0.0.1)
  --port N            port to listen on (default 8080; 0 picks a free one)
  --database FILE|URL SQLite file (default backend.sqlite) or postgresql://user@host:port/db
  --seed FILE         write the projects of a seed file before the command (idempotent)
  --files DIR         folder of served files, /files/NAME (default content/backend/files)
  --threads N         worker threads (default 8)
  --public-url URL    base of campaign video addresses (default http://HOST:PORT)

commands:
  serve                                   run the service (the default)
  project list                            projects, their switches and placements
  project set-config ID [--platform P] [--ads on|off] [--test-ads on|off]
                        [--cross-promo on|off] [--logs on|off]
  project set-placement ID NAME on|off [--platform P]
  reviews list [--project ID]
  events list [--game KEY]                analytics events the collector stored
)";
}

}  // namespace backend
