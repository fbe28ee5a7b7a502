/*
 * Turns the argument list into an Options in one pass from left to right. Each branch fetches its
 * own value, checks it and throws a UsageError at the first thing it cannot take, so a caller gets
 * either a fully checked Options or none. Numbers share one range check; the rules that tie two
 * options together wait until the list is through, so options may come in any order. A repeated
 * option replaces its earlier value, except that screenshots add up.
 */
#include "app/options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/numbers.h"
#include "engine/core/quote.h"
#include "engine/platform/frame_clock.h"

namespace app {

// The ranges in this text are typed by hand. Changing kMinFrameTime, the side limits or
// kMostPixels means changing the text here and in the matching error messages too.
const char* usageText() {
    return "usage: olive [options]\n"
           "  --headless            no window and no audio device; frames still run\n"
           "  --scene NAME          start in scene NAME instead of \"mainmenu\"\n"
           "  --prefs DIR           keep stored preferences in DIR\n"
           "  --art-cache DIR|off   keep rasterised art in DIR (default: the user's cache folder)\n"
           "  --network on|off      what network reachability reports (default: detected)\n"
           "  --ads test|off|fail   which advertising stand-in runs (default: test)\n"
           "  --dt SECONDS          fixed frame time, 0.001 to 0.333 (headless default 1/60)\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --play FILE           run a walkthrough script (a file of at most 1 MB)\n"
           "  --autoplay            play every scene through, as a child would, from wherever it starts\n"
           "  --abuse SECONDS       with --autoplay: play at random for SECONDS in every scene first\n"
           "  --trace               print one line per engine event on standard output\n"
           "  --screenshot T:FILE   write a PNG of the frame at game time T (may repeat)\n"
           "  --size WxH            window or render size, 64 to 8192 a side, at most 16 megapixels\n"
           "  --seed N              seed of the random numbers (default: from the clock)\n"
           "  --help                show this text\n";
}

/// The longest run, screenshot time or random play the command line takes: 115 days.
constexpr double kMostSeconds = 1e7;

/// The largest picture `--size` takes: a frame of it is 64 MB, and the art is rasterised for it.
constexpr long long kMostPixels = 16LL * 1024 * 1024;

/// What a scene name is made of; anything else cannot name a file under scenes/.
static bool sceneName(const std::string& s) {
    if (s.empty() || s.size() > 200) return false;
    // The cast matters: where char is signed, a byte of a non-ASCII letter is negative, and
    // std::isalnum is undefined for such a value.
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' && c != '/') return false;
    return true;
}

/// A finite number within `lo` .. `hi`; else a UsageError naming the option and its range.
static double number(const std::string& opt, const std::string& v, double lo, double hi, const std::string& range) {
    std::optional<double> parsed = eng::parseDouble(v);
    // The 0 only gives d a value when parsing failed; `!parsed` is tested first, so it never
    // passes for input. The isfinite test is needed because NaN compares false with both bounds
    // and would slip through the range.
    double d = parsed.value_or(0);
    if (!parsed || !std::isfinite(d) || d < lo || d > hi)
        throw UsageError(opt + ": expected " + range + ", got " + eng::quoted(v));
    return d;
}

static double seconds(const std::string& opt, const std::string& v, bool allowZero) {
    double d = number(opt, v, 0, kMostSeconds,
                      std::string("a number of seconds from ") + (allowZero ? "0" : "above 0") + " to 10000000");
    // number() takes both ends of its range, so the open lower end needs this test of its own:
    // "--abuse 0" gets through number() and is refused here, while "--seconds 0" is accepted.
    if (!allowZero && d == 0)
        throw UsageError(opt + ": expected a number of seconds from above 0 to 10000000, got " + eng::quoted(v));
    return d;
}

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value, so the loop's own step then passes it; call it at most once
        // per option. `a` stays bound to the option's name for the messages. Whatever follows is
        // taken as the value, even another option: "--scene --trace" asks for a scene called
        // "--trace".
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--trace") o.trace = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--scene") {
            o.scene = value();
            if (!sceneName(o.scene))
                throw UsageError("--scene: expected a scene name (letters, digits, _ - . /), got " +
                                 eng::quoted(o.scene));
        } else if (a == "--prefs") {
            o.prefsDir = value();
            // An empty folder in Options stands for the default, so an empty argument is refused
            // instead of quietly meaning that.
            if (o.prefsDir.empty()) throw UsageError("--prefs: expected a folder, got \"\"");
        } else if (a == "--art-cache") {
            o.artCache = value();
            if (o.artCache.empty()) throw UsageError("--art-cache: expected a folder or off");
        } else if (a == "--play") {
            o.play = value();
            if (o.play.empty()) throw UsageError("--play: expected a walkthrough file, got \"\"");
        } else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--abuse") o.abuse = seconds(a, value(), false);
        else if (a == "--network") {
            const std::string& v = value();
            if (v != "on" && v != "off") throw UsageError("--network: expected on or off, got " + eng::quoted(v));
            o.network = v == "on";
        } else if (a == "--ads") {
            o.ads = value();
            if (o.ads != "test" && o.ads != "off" && o.ads != "fail")
                throw UsageError("--ads: expected test, off or fail, got " + eng::quoted(o.ads));
        } else if (a == "--dt") {
            // Shorter frames would take the run forever; longer ones than the real clock's cap
            // would jump the game.
            o.dt = number(a, value(), kMinFrameTime, eng::kMaxFrameTime,
                          "a frame time from 0.001 to 0.333 seconds (1/1000 to 1/3)");
        } else if (a == "--seconds") o.seconds = seconds(a, value(), true);
        else if (a == "--screenshot") {
            const std::string& v = value();
            // Splits at the first colon, so the file name may hold more of them: "2.5:C:/a.png"
            // gives 2.5 and "C:/a.png".
            std::size_t colon = v.find(':');
            if (colon == std::string::npos || colon + 1 == v.size())
                throw UsageError("--screenshot: expected T:FILE, got " + eng::quoted(v));
            o.screenshots.push_back({seconds(a, v.substr(0, colon), true), v.substr(colon + 1)});
        } else if (a == "--size") {
            const std::string& v = value();
            int w = 0, h = 0;
            std::size_t x = v.find('x');
            bool ok = x != std::string::npos;
            if (ok) {
                // Each number must fill its whole side of the 'x': "1280x720p" stops before the
                // 'p' and is refused. A number too large for an int sets `ec` and is refused as
                // well.
                auto r1 = std::from_chars(v.data(), v.data() + x, w);
                auto r2 = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
                ok = r1.ec == std::errc{} && r1.ptr == v.data() + x && r2.ec == std::errc{} &&
                     r2.ptr == v.data() + v.size();
            }
            if (!ok || w < 64 || h < 64 || w > 8192 || h > 8192)
                throw UsageError("--size: expected WxH between 64 and 8192, got " + eng::quoted(v));
            // The sides alone do not bound the picture: 8192x8192 passes the test above but has
            // 67108864 pixels against the 16777216 allowed, which 4096x4096 meets exactly.
            if (static_cast<long long>(w) * h > kMostPixels)
                throw UsageError("--size: expected at most 16 megapixels (such as 4096x4096 or 8192x2048), got " +
                                 eng::quoted(v));
            o.width = w;
            o.height = h;
            o.sizeGiven = true;
        } else if (a == "--seed") {
            const std::string& v = value();
            std::uint64_t s = 0;
            // Parsing into an unsigned type refuses a minus sign, and a number above
            // 18446744073709551615 sets `ec` instead of wrapping round.
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
            if (ec != std::errc{} || end != v.data() + v.size())
                throw UsageError("--seed: expected a whole number, got " + eng::quoted(v));
            o.seed = s;
        } else {
            throw UsageError("unknown option " + eng::quoted(a) + " (see --help)");
        }
    }
    // These run even when --help was given, so a bad combination is reported before any help is
    // shown.
    if (o.autoplay && !o.play.empty()) throw UsageError("--autoplay and --play each drive the game; give one of them");
    if (o.abuse && !o.autoplay) throw UsageError("--abuse needs --autoplay, which finishes each scene after it");
    return o;
}

}  // namespace app
