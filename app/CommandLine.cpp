/*
 * Turns the words after the program name into a GameOptions, or into a one-line error for main to
 * print. ParseCommandLine walks the words once, with an index that moves past an option's value as
 * it is read. The helpers convert text strictly: a value with anything left over is refused rather
 * than cut short. Work stops at the first bad word and the half-filled options are dropped, so a
 * caller gets a fully checked set or nothing. Rules between options wait until all the words are
 * read.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace app {

// The defaults in square brackets are typed by hand: SplashScreen, info and 1 must stay equal to
// the initial values in GameOptions. The header's extern declaration gives this const pointer
// external linkage, which main needs to print it.
const char* const kUsage = R"(Usage: game [options]
  --headless          run without a window (the default when there is no display)
  --content DIR       content folder holding project.json, scenes/ and resources/
  --scene NAME        first scene to load [SplashScreen]
  --seconds S         stop after S seconds (headless: simulated seconds)
  --frames N          stop after N frames
  --frame-time S      in a window, advance the clock S seconds per frame rather than with real
                      time, so a scripted windowed run takes the same frames on any machine
  --script FILE       drive the run with an input script; a failed expectation exits with 1
  --record FILE       record the run (frame times, input, seed, checks) into FILE for --replay
  --replay FILE       play a recording back and compare the run with it; a divergence exits
                      with 1 and names its frame
  --data-dir DIR      folder for saves, preferences and the log
  --log-level LEVEL   info, warning or error [info]
  --screenshot FILE   write a PNG of the window at --screenshot-at seconds, then quit
  --screenshot-at S   when to take the screenshot [1]
  --debug-view        start with collider outlines drawn over the scene (F3 toggles them)
  --window WxH        window size in pixels, such as 1280x720; headless, the simulated screen
                      [the largest 16:9 window that fits the display; headless 1280x720]
  --fullscreen        open full screen on the desktop (F11 toggles it in a window)
  --safe-area-insets L,T,R,B
                      simulate a phone's notch: screen edges in pixels that keep no controls
  --dump-schema [FILE]
                      write the JSON Schema of scene, template and settings files to FILE
                      (standard output without one), then quit
  --bake-navmesh SCENE
                      build the navigation mesh of SCENE and write its baked file (the
                      NavMeshSurface's bakedFile under the content folder), then quit
  --help              show this text
)";

namespace {

// from_chars skips no leading blanks, takes no plus sign and ignores the locale. For a
// floating-point Number it also accepts "inf" and "nan", so callers that need a finite value test
// for that themselves. `value` may have changed even when this returns false.
template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
    // `end` is the first character not used. "12abc" yields 12 with `end` at 'a', so the
    // comparison below refuses it; an empty text or a number too large for the type comes back as
    // an error code.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "WIDTHxHEIGHT", each a whole number of pixels from 1 to 16384.
bool ParseSize(const std::string& text, glm::ivec2& size) {
    // For "1280x720" the cross is at index 4, giving "1280" and "720". A second cross stays in the
    // height, so "1280x720x2" fails as a number, and "1280x" fails on its empty height.
    size_t cross = text.find_first_of("xX");
    if (cross == std::string::npos) return false;
    bool parsed =
        ParseNumber(text.substr(0, cross), size.x) && ParseNumber(text.substr(cross + 1), size.y);
    // The limits are tested only after both halves have parsed, so `size` may hold a refused value
    // when this returns false; the caller copies it on success alone.
    auto fits = [](int length) { return length >= 1 && length <= 16384; };
    return parsed && fits(size.x) && fits(size.y);
}

// "LEFT,TOP,RIGHT,BOTTOM", each a number of pixels >= 0.
bool ParseInsets(const std::string& text, engine::ScreenInsets& insets) {
    // The order of these pointers is the order of the numbers in the text.
    float* edges[] = {&insets.left, &insets.top, &insets.right, &insets.bottom};
    size_t start = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The first three numbers end at a comma, the fourth at the end of the text. "88,0,88,40"
        // is cut at 2, 4, 7 and 10. With too few numbers a comma is not found; with five, the last
        // piece is "4,5" or the like and does not parse.
        size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos) return false;
        if (!ParseNumber(text.substr(start, comma - start), *edges[i]) ||
            !std::isfinite(*edges[i]) || *edges[i] < 0)
            return false;
        // After the third comma `start` is at most the text's length, which substr still accepts,
        // so a trailing comma gives an empty piece and a plain failure instead of an exception.
        start = comma + 1;
    }
    return true;
}

}  // namespace

// A repeated option simply overwrites its earlier value, so the last one wins. `error` is written
// only on the paths that return nullopt.
std::optional<GameOptions> ParseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error) {
    GameOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Takes the next word and moves `i` onto it, so the loop does not read the value as an
        // option. The word is taken whatever it looks like: "--scene --headless" asks for a scene
        // named "--headless". The pointer refers into `arguments` and needs no copy.
        auto value = [&]() -> const std::string* {
            if (i + 1 < arguments.size()) return &arguments[++i];
            error = "option " + option + " needs a value";
            return nullptr;
        };
        if (option == "--headless") {
            options.headless = true;
        } else if (option == "--debug-view") {
            options.debugView = true;
        } else if (option == "--help" || option == "-h") {
            // Parsing goes on after this, so a bad option later on the line is still reported in
            // place of the help text.
            options.help = true;
        } else if (option == "--content" || option == "--scene" || option == "--script" ||
                   option == "--data-dir" || option == "--screenshot" ||
                   option == "--bake-navmesh" || option == "--record" || option == "--replay") {
            const std::string* text = value();
            if (!text) return std::nullopt;
            // An empty string in these GameOptions fields means the option was not given.
            // Accepting one here would, for example, turn an empty --script into a run with no
            // script and no message.
            if (text->empty()) {
                error = "option " + option + " needs a non-empty value";
                return std::nullopt;
            }
            if (option == "--content") options.contentDir = *text;
            if (option == "--scene") options.scene = *text;
            if (option == "--script") options.scriptPath = *text;
            if (option == "--data-dir") options.dataDir = *text;
            if (option == "--screenshot") options.screenshotPath = *text;
            if (option == "--bake-navmesh") options.bakeNavMeshScene = *text;
            if (option == "--record") options.recordPath = *text;
            if (option == "--replay") options.replayPath = *text;
        } else if (option == "--seconds" || option == "--frame-time") {
            const std::string* text = value();
            double seconds = 0;
            if (!text) return std::nullopt;
            // Zero is refused along with negatives, and isfinite stops "inf" and "nan", which
            // parse as numbers; "nan" would also slip past the <= 0 test.
            if (!ParseNumber(*text, seconds) || !std::isfinite(seconds) || seconds <= 0) {
                error = option + " expects a number above 0, not '" + *text + "'";
                return std::nullopt;
            }
            (option == "--seconds" ? options.seconds : options.frameTime) = seconds;
        } else if (option == "--screenshot-at") {
            const std::string* text = value();
            if (!text) return std::nullopt;
            // Parsed straight into the options, since a failure discards them anyway. Unlike
            // --seconds, zero is allowed here.
            if (!ParseNumber(*text, options.screenshotAt) || !std::isfinite(options.screenshotAt) ||
                options.screenshotAt < 0) {
                error = "--screenshot-at expects a number of seconds >= 0, not '" + *text + "'";
                return std::nullopt;
            }
        } else if (option == "--frames") {
            const std::string* text = value();
            long frames = 0;
            if (!text) return std::nullopt;
            if (!ParseNumber(*text, frames) || frames <= 0) {
                error = "--frames expects a whole number above 0, not '" + *text + "'";
                return std::nullopt;
            }
            options.frames = frames;
        } else if (option == "--dump-schema") {
            // The value is optional, so the next word is looked at before it is taken: in
            // "--dump-schema --headless" the second word stays an option, while in "--dump-schema
            // out.json" it becomes the file.
            bool hasFile = i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0;
            // Without a file the optional still gets a value, an empty string. That differs from
            // nullopt, which means no schema was asked for.
            options.schemaPath = hasFile ? arguments[++i] : std::string();
        } else if (option == "--window") {
            const std::string* text = value();
            if (!text) return std::nullopt;
            glm::ivec2 size{0};
            if (!ParseSize(*text, size)) {
                error =
                    "--window expects WIDTHxHEIGHT in pixels from 1 to 16384, such as "
                    "1280x720, not '" +
                    *text + "'";
                return std::nullopt;
            }
            options.window.size = size;
        } else if (option == "--fullscreen") {
            options.window.fullscreen = true;
        } else if (option == "--safe-area-insets") {
            const std::string* text = value();
            if (!text) return std::nullopt;
            if (!ParseInsets(*text, options.safeAreaInsets)) {
                error =
                    "--safe-area-insets expects LEFT,TOP,RIGHT,BOTTOM in pixels >= 0, such "
                    "as 88,0,88,40, not '" +
                    *text + "'";
                return std::nullopt;
            }
        } else if (option == "--log-level") {
            const std::string* text = value();
            if (!text) return std::nullopt;
            if (!engine::ParseLogLevel(*text, options.logLevel)) {
                error = "--log-level expects info, warning or error, not '" + *text + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + option + "' (see --help)";
            return std::nullopt;
        }
    }
    // A replay's input is the recording; a second script would feed the run twice.
    if (!options.replayPath.empty() && !options.scriptPath.empty()) {
        // Tested after the loop because the two options may come in either order.
        error = "--replay plays its recording as the script; it takes no --script";
        return std::nullopt;
    }
    return options;
}

}  // namespace app
