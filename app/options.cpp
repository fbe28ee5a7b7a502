#include "app/options.h"

#include <charconv>
#include <optional>

#include "engine/core/numbers.h"

namespace app {

const char* usageText() {
    return "usage: olive [options]\n"
           "  --headless            no window and no audio device; frames still run\n"
           "  --scene NAME          start in scene NAME instead of \"mainmenu\"\n"
           "  --prefs DIR           keep stored preferences in DIR\n"
           "  --network on|off      what network reachability reports (default: detected)\n"
           "  --ads test|off|fail   which advertising stand-in runs (default: test)\n"
           "  --dt SECONDS          fixed frame time (headless default 1/60)\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --play FILE           run a walkthrough script\n"
           "  --autoplay            play every scene through, as a child would, from wherever it starts\n"
           "  --abuse SECONDS       with --autoplay: play at random for SECONDS in every scene first\n"
           "  --trace               print one line per engine event on standard output\n"
           "  --screenshot T:FILE   write a PNG of the frame at game time T (may repeat)\n"
           "  --size WxH            window or render size\n"
           "  --seed N              seed of the random numbers (default: from the clock)\n"
           "  --help                show this text\n";
}

static double positive(const std::string& opt, const std::string& v, bool allowZero) {
    std::optional<double> parsed = eng::parseDouble(v);
    double d = parsed.value_or(0);
    if (!parsed || d < 0 || (!allowZero && d == 0) || d > 1e7)
        throw UsageError(opt + ": expected a " + (allowZero ? "non-negative" : "positive") + " number of seconds, got '" + v + "'");
    return d;
}

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--trace") o.trace = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--scene") {
            o.scene = value();
            if (o.scene.empty()) throw UsageError("--scene: expected a scene name");
        } else if (a == "--prefs") o.prefsDir = value();
        else if (a == "--play") o.play = value();
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--abuse") o.abuse = positive(a, value(), false);
        else if (a == "--network") {
            const std::string& v = value();
            if (v != "on" && v != "off") throw UsageError("--network: expected on or off, got '" + v + "'");
            o.network = v == "on";
        } else if (a == "--ads") {
            o.ads = value();
            if (o.ads != "test" && o.ads != "off" && o.ads != "fail")
                throw UsageError("--ads: expected test, off or fail, got '" + o.ads + "'");
        } else if (a == "--dt") {
            o.dt = positive(a, value(), false);
            if (*o.dt > 1) throw UsageError("--dt: a frame of more than 1 s makes no sense");
        } else if (a == "--seconds") o.seconds = positive(a, value(), true);
        else if (a == "--screenshot") {
            const std::string& v = value();
            std::size_t colon = v.find(':');
            if (colon == std::string::npos || colon + 1 == v.size()) throw UsageError("--screenshot: expected T:FILE, got '" + v + "'");
            o.screenshots.push_back({positive(a, v.substr(0, colon), true), v.substr(colon + 1)});
        } else if (a == "--size") {
            const std::string& v = value();
            int w = 0, h = 0;
            std::size_t x = v.find('x');
            bool ok = x != std::string::npos;
            if (ok) {
                auto r1 = std::from_chars(v.data(), v.data() + x, w);
                auto r2 = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
                ok = r1.ec == std::errc{} && r1.ptr == v.data() + x && r2.ec == std::errc{} && r2.ptr == v.data() + v.size();
            }
            if (!ok || w < 64 || h < 64 || w > 8192 || h > 8192) throw UsageError("--size: expected WxH between 64 and 8192, got '" + v + "'");
            o.width = w;
            o.height = h;
            o.sizeGiven = true;
        } else if (a == "--seed") {
            const std::string& v = value();
            std::uint64_t s = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
            if (ec != std::errc{} || end != v.data() + v.size()) throw UsageError("--seed: expected a whole number, got '" + v + "'");
            o.seed = s;
        } else {
            throw UsageError("unknown option '" + a + "' (see --help)");
        }
    }
    if (o.autoplay && !o.play.empty()) throw UsageError("--autoplay and --play each drive the game; give one of them");
    if (o.abuse && !o.autoplay) throw UsageError("--abuse needs --autoplay, which finishes each scene after it");
    return o;
}

}  // namespace app
