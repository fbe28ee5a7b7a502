// The `olive` binary as the tools and the end-to-end tests use it: exit statuses, messages,
// headless screenshots, walkthroughs, and the window under SDL's dummy video driver.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/platform/olive_process.h"

using test::OliveRun;
using test::runOlive;
using test::TempDir;

namespace {

/// A display-less, sound-less environment for runs that open the window. (The dummy video
/// driver rather than "offscreen", which loads EGL and leaks inside it under LeakSanitizer.)
const std::map<std::string, std::string> kNoDisplay{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};

// npos is what find returns when nothing matches, so an empty `part` counts as contained in any
// text.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file,
// so the whole script is on disk before a child process gets its path. The name is fixed: a second
// call with the same folder overwrites the first script.
std::string writeScript(const TempDir& dir, const std::string& text) {
    std::string file = dir.file("play.txt");
    std::ofstream(file) << text;
    return file;
}

// The defaults double as the failure result. An image that cannot be loaded stays 0 x 0 and
// uniform, so both the size checks and the check for more than one colour fail on it.
struct Png {
    int width = 0, height = 0;
    bool uniform = true;  ///< every pixel the same colour
};

Png readPng(const std::string& file) {
    Png p;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    p.width = s->w;
    p.height = s->h;
    auto* px = static_cast<const Uint8*>(s->pixels);
    for (int y = 0; y < s->h && p.uniform; ++y)
        for (int x = 0; x < s->w && p.uniform; ++x) p.uniform = std::memcmp(px + y * s->pitch + x * 4, px, 4) == 0;
    SDL_FreeSurface(s);
    return p;
}

}  // namespace

TEST(CommandLine, UnusableArgumentsAndDataEndWithStatusTwoAndOneLineSayingWhat) {
    TempDir prefs, plays;
    const std::string big = plays.file("big.play");
    {
        std::ofstream out(big);
        for (int i = 0; i < 130'000; ++i) out << "wait 0.1\n";  // 1.17 MB
    }
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--scene"}, "--scene needs a value"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "fast"}, "\"fast\""},
        {{"--dt", "2"}, "--dt"},
        {{"--seconds", "-1"}, "--seconds"},
        // Numbers that would run forever: never a frame, or frames too short to add up.
        {{"--headless", "--scene", "fixture", "--dt", "nan"}, "--dt: expected a frame time from 0.001 to 0.333"},
        {{"--headless", "--scene", "fixture", "--dt", "inf"}, "--dt: expected a frame time from 0.001 to 0.333"},
        {{"--headless", "--scene", "fixture", "--dt", "1e-9"}, "--dt: expected a frame time from 0.001 to 0.333"},
        {{"--headless", "--scene", "fixture", "--dt", "1e-300"}, "--dt: expected a frame time from 0.001 to 0.333"},
        {{"--headless", "--scene", "fixture", "--dt", "0.34"}, "--dt: expected a frame time from 0.001 to 0.333"},
        {{"--headless", "--scene", "fixture", "--seconds", "nan"},
         "--seconds: expected a number of seconds from 0 to 10000000"},
        {{"--headless", "--scene", "fixture", "--seconds", "inf"},
         "--seconds: expected a number of seconds from 0 to 10000000"},
        {{"--headless", "--autoplay", "--abuse", "nan"}, "--abuse: expected a number of seconds from above 0"},
        {{"--headless", "--screenshot", "nan:/tmp/a.png"}, "--screenshot: expected a number of seconds"},
        {{"--size", "1280"}, "--size"},
        {{"--size", "10x10"}, "--size"},
        {{"--size", "800x600x2"}, "--size"},
        {{"--network", "maybe"}, "\"maybe\""},
        {{"--ads", "real"}, "\"real\""},
        {{"--size", "8192x8192"}, "--size: expected at most 16 megapixels"},
        {{"--size", "4097x4096"}, "--size: expected at most 16 megapixels"},
        // Empty values are no values: a walkthrough of nothing, the user's real store.
        {{"--headless", "--scene", "fixture", "--play", ""}, "--play: expected a walkthrough file, got \"\""},
        {{"--headless", "--scene", "fixture", "--prefs", ""}, "--prefs: expected a folder, got \"\""},
        // What the user typed is quoted short and escaped: no terminal codes, no 100 KB lines.
        {{"--ads", "\x1b[2J\x1b]0;owned\x07"}, "--ads: expected test, off or fail, got \"\\x1B[2J\\x1B]0;owned\\x07\""},
        {{"--network", "\x1b[31mred"}, "--network: expected on or off, got \"\\x1B[31mred\""},
        {{"--size", "\x1b[31m"}, "--size: expected WxH between 64 and 8192, got \"\\x1B[31m\""},
        {{"--seed", "\x1b[31m"}, "--seed: expected a whole number, got \"\\x1B[31m\""},
        {{"--scene", "\x1b[2Jtitle"},
         "--scene: expected a scene name (letters, digits, _ - . /), got \"\\x1B[2Jtitle\""},
        {{"\x1b[2J"}, "unknown option \"\\x1B[2J\""},
        {{"--ads", std::string(100'000, 'a')}, "aaaa\"..."},
        {{"--" + std::string(100'000, 'b')}, "bbbb\"... (see --help)"},
        {{"--screenshot", "1.png"}, "T:FILE"},
        {{"--screenshot", "soon:/tmp/a.png"}, "--screenshot"},
        {{"--screenshot", "1:"}, "T:FILE"},
        {{"--seed", "-3"}, "--seed"},
        {{"--headless", "--scene", "no_such_scene", "--seconds", "1"}, "scenes/no_such_scene.json"},
        {{"--headless", "--scene", "../fixture", "--seconds", "1"}, "not a scene name"},
        {{"--headless", "--scene", "fixture", "--play", "/no/such/play.txt"}, "/no/such/play.txt"},
        // What --play is given must be a walkthrough file of a sensible size, read to its end.
        {{"--headless", "--scene", "fixture", "--play", prefs.path().string()},
         "--play " + prefs.path().string() + ": a folder"},
        {{"--headless", "--scene", "fixture", "--play", "/dev/zero"}, "--play /dev/zero: a device"},
        {{"--headless", "--scene", "fixture", "--play", "/dev/null"}, "--play /dev/null: a device"},
        {{"--headless", "--scene", "fixture", "--play", big}, "larger than 1 MB"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--prefs", prefs.path().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        OliveRun r = runOlive(args);
        std::string shown;
        for (auto& a : c.args) shown += a + " ";
        EXPECT_EQ(r.status, 2) << shown;
        ASSERT_EQ(r.errLines().size(), 1u) << shown << "\n" << r.err;
        EXPECT_TRUE(contains(r.err, c.says)) << shown << "\n" << r.err;
        EXPECT_LT(r.err.size(), 400u) << shown;
        EXPECT_TRUE(std::all_of(r.err.begin(), r.err.end(), [](char ch) {
            return ch == '\n' || (ch >= ' ' && ch < 0x7F);
        })) << r.err;
    }
}

// Help that was asked for is a success: status 0 and the text on standard output, where the error
// cases use standard error. The list is a sample of the options, not the full set.
TEST(CommandLine, HelpListsTheOptions) {
    OliveRun r = runOlive({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* opt : {"--headless", "--scene", "--screenshot", "--size", "--play", "--trace", "--ads"})
        EXPECT_TRUE(contains(r.out, opt)) << opt;
}

// Presses and releases are looked up without their times, with only the leading space that follows
// the time. Only the scene line is matched with its time, because it must come at 0.000.
TEST(CommandLine, HeadlessWalkthroughTapsThroughTheRealInputPath) {
    TempDir dir;
    std::string play = writeScript(dir, "wait 0.3\ntap Next\n");
    // Seed, advertising and network are given explicitly and the preferences folder is new, so the
    // run does not pick up state from an earlier one.
    OliveRun r = runOlive({"--headless", "--scene", "fixture", "--play", play, "--trace", "--seed", "7", "--ads", "off",
                           "--network", "off", "--prefs", dir.path().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "0.000 scene fixture\n")) << r.out;
    EXPECT_TRUE(contains(r.out, " press Next\n")) << r.out;
    EXPECT_TRUE(contains(r.out, " release Next\n")) << r.out;
}

TEST(CommandLine, AWalkthroughThatGivesUpEndsWithStatusOneNamingTheAction) {
    TempDir dir;
    std::string play = writeScript(dir, "tap Nowhere\n");
    OliveRun r =
        runOlive({"--headless", "--scene", "fixture", "--play", play, "--dt", "0.25", "--prefs", dir.path().string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "tap Nowhere")) << r.err;
}

TEST(CommandLine, HeadlessScreenshotsArePngsOfTheRenderSizeAndTheRunEndsAfterTheLast) {
    TempDir dir;
    std::string late = dir.file("late.png"), early = dir.file("early.png");
    // Given out of order on purpose; no --seconds, so the last screenshot ends the run.
    OliveRun r = runOlive({"--headless", "--scene", "fixture", "--size", "320x180", "--screenshot", "0.5:" + late,
                           "--screenshot", "0.1:" + early, "--prefs", dir.path().string()});
    // Stops here on failure, because without a finished run there may be no images to read.
    ASSERT_EQ(r.status, 0) << r.err;
    // Both files are checked: the later time was given first, so a run that ended after the first
    // one listed would have to be caught by the other.
    for (const std::string& file : {early, late}) {
        Png p = readPng(file);
        EXPECT_EQ(p.width, 320) << file;
        EXPECT_EQ(p.height, 180) << file;
        EXPECT_FALSE(p.uniform) << file << " shows nothing but one colour";
    }
}

TEST(CommandLine, ScreenshotsThatCannotBeTakenEndWithStatusTwo) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"--screenshot", "0.1:/no/such/folder/x.png"}, "/no/such/folder/x.png"},
        {{"--screenshot", "0.1:/dev/full"}, "--screenshot \"0.1:/dev/full\": cannot write it: No space left on device"},
        {{"--seconds", "0.2", "--screenshot", "5:" + dir.file("never.png")}, "before that time"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--scene", "fixture",          "--size",
                                      "160x90",     "--prefs", dir.path().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        OliveRun r = runOlive(args);
        EXPECT_EQ(r.status, 2) << c.says;
        ASSERT_EQ(r.errLines().size(), 1u) << r.err;
        EXPECT_TRUE(contains(r.err, c.says)) << r.err;
    }
}

// --seconds ends a walkthrough's run at its time, whether the script is done or not.
TEST(CommandLine, SecondsEndsAWalkthroughRunAtItsTime) {
    struct Case {
        const char* script;
        const char* seconds;
        const char* endedAt;
    };
    const Case cases[] = {
        {"wait 100\n", "0.5", "the run ended at 0.5 s"},
        {"until scene nowhere\n", "1", "the run ended at 1 s"},  // would give up after 60 s
        {"wait 0.1\n", "0.75", "the run ended at 0.75 s"},  // done earlier: the game runs on to --seconds
    };
    for (const Case& c : cases) {
        TempDir dir;
        // A screenshot after the end says when the run ended (and is the one fault of the run).
        OliveRun r =
            runOlive({"--headless", "--scene", "fixture", "--play", writeScript(dir, c.script), "--seconds", c.seconds,
                      "--screenshot", "200:" + dir.file("late.png"), "--prefs", dir.path().string()});
        EXPECT_EQ(r.status, 2) << c.script << r.err;
        EXPECT_TRUE(contains(r.err, c.endedAt)) << c.script << r.err;
    }
}

// A press held when the app goes away gets no release: the walkthrough's trip to the
// background ends it as SDL's app events do, so the release after coming back clicks nothing.
TEST(CommandLine, AWalkthroughsTripToTheBackgroundEndsTheHeldPressWithoutAClick) {
    TempDir dir;
    const char* script =
        "wait 1\npress 0 -1.85\nwait 0.2\nbackground\nwait 0.5\nforeground\nwait 0.2\nrelease\nwait 0.5\n";
    OliveRun r = runOlive({"--headless", "--trace", "--network", "off", "--prefs", dir.path().string(), "--play",
                           writeScript(dir, script)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, " press NoticeOk\n")) << r.out;
    EXPECT_TRUE(contains(r.out, " release NoticeOk\n")) << r.out;
    EXPECT_FALSE(contains(r.out, " pref PRIVACY"))
        << "the privacy notice was accepted by a press the app never saw end\n"
        << r.out;
}

// With no display SDL would fall back to a driver that draws nowhere, and the game would play
// unseen for ever: the window is refused with a line saying so, and so is ./tools/play.sh.
TEST(CommandLine, WithoutADisplayTheWindowIsRefusedWithALineSayingSo) {
    TempDir dir;
    const std::map<std::string, std::string> nowhere{
        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}};
    OliveRun r = runOlive({"--seconds", "1", "--prefs", dir.path().string()}, nowhere);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(contains(r.err, "olive: there is no display to show the window on")) << r.err;
    EXPECT_TRUE(contains(r.err, "(--headless runs without a window)")) << r.err;

    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" OLIVE_SOURCE_DIR "/tools/play.sh' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int status = pclose(p);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << out;
    EXPECT_TRUE(contains(out, "play.sh: there is no display to show the game's window on")) << out;
    EXPECT_TRUE(contains(out, "or pass --headless")) << out;
}

// The only run here without --headless, so it goes through the window code; the dummy drivers
// passed as environment stand in for a display and a sound device.
TEST(CommandLine, TheWindowOpensRunsAWalkthroughAndEndsCleanly) {
    TempDir dir;
    std::string play = writeScript(dir, "tap Next\nwait 0.2\n");
    std::string shot = dir.file("window.png");
    // The script waits 0.2 s after its tap, so the run is still going at 0.1 s when the screenshot
    // is due. No --seconds is given; the end of the walkthrough ends the run.
    OliveRun r = runOlive({"--scene", "fixture", "--play", play, "--dt", "0.05", "--size", "640x360", "--trace",
                           "--screenshot", "0.1:" + shot, "--prefs", dir.path().string()},
                          kNoDisplay);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "0.000 scene fixture\n")) << r.out;
    EXPECT_TRUE(contains(r.out, " press Next\n")) << r.out;
    EXPECT_TRUE(contains(r.out, " release Next\n")) << r.out;
    // Only the size is checked for the window, not the content as in the headless test.
    Png p = readPng(shot);
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 360);
}
