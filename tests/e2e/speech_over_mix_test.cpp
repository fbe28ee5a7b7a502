// Speech above everything, heard in the real mix: the built game plays a scene in a window
// (SDL's dummy video) while SDL's disk audio driver writes everything the mixer sends to the
// sound device into a file, in real time. At every voice line in that recording the speech
// stands at least 15 dB above the rest (music, engines, machines, loops and effects).
//
// A line's clip is found in the recording sample by sample (a voice plays at full volume, so
// the mixer adds its samples unchanged); taking it away leaves exactly the rest of the mix.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/olive_process.h"
#include "tests/support/scene_run.h"
#include "tests/support/voice_lines.h"

namespace {

constexpr int kRate = 44100;  // the mixer's rate, and the clips'
constexpr double kMinSpeechOverRest = 15;  // dB
constexpr int kBlock = 64;  // samples per step of the coarse search
constexpr int kWindow = kRate / 50;  // 20 ms, for the levels

/// The left channel of interleaved 16-bit stereo, as floats.
std::vector<float> leftOf(const std::int16_t* s, std::size_t frames) {
    std::vector<float> x(frames);
    for (std::size_t i = 0; i < frames; ++i) x[i] = s[2 * i] / 32768.0f;
    return x;
}

/// Every clip decoded exactly as the game's mixer decodes it: SDL_mixer opened at the same
/// rate and format, on SDL's silent driver.
class Clips {
public:
    Clips() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_open = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                 Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (m_open) Mix_QuerySpec(&rate, &format, &channels);
        m_open = m_open && rate == kRate && format == AUDIO_S16SYS && channels == 2;
    }
    ~Clips() {
        for (auto& [f, c] : m_chunks) Mix_FreeChunk(c);
        if (m_open) Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool open() const { return m_open; }
    const std::vector<float>& get(const std::string& file) {
        auto it = m_samples.find(file);
        if (it != m_samples.end()) return it->second;
        Mix_Chunk* c = Mix_LoadWAV((std::string(OLIVE_SOURCE_DIR "/scenes/sounds/") + file).c_str());
        std::vector<float> x;
        if (c) {
            m_chunks[file] = c;
            x = leftOf(reinterpret_cast<const std::int16_t*>(c->abuf), c->alen / 4);
        }
        return m_samples[file] = std::move(x);
    }

private:
    bool m_open = false;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::map<std::string, std::vector<float>> m_samples;
};

std::vector<float> envelope(const std::vector<float>& x, std::size_t from, std::size_t blocks) {
    std::vector<float> e(blocks, 0);
    for (std::size_t b = 0; b < blocks; ++b)
        for (std::size_t i = from + b * kBlock; i < from + (b + 1) * kBlock && i < x.size(); ++i)
            e[b] += std::abs(x[i]);
    return e;
}

std::size_t exact(const std::vector<float>& mix, const std::vector<float>& clip, std::size_t from, std::size_t to);

/// Where in `mix` the clip starts, searched from `from` to `to` (samples): first by the shape
/// of its loudness in 64-sample steps, then sample by sample around the best step.
std::size_t locate(const std::vector<float>& mix, const std::vector<float>& clip, std::size_t from, std::size_t to) {
    std::size_t n = clip.size() / kBlock;
    std::vector<float> c = envelope(clip, 0, n);
    float cm = 0;
    for (float v : c) cm += v / static_cast<float>(n);
    std::size_t steps = (to - from) / kBlock;
    std::vector<float> m = envelope(mix, from, steps + n);
    double best = -1e30;
    std::size_t at = from;
    for (std::size_t s = 0; s < steps; ++s) {
        double sum = 0, mm = 0, m2 = 0;
        for (std::size_t i = 0; i < n; ++i) mm += m[s + i];
        mm /= static_cast<double>(n);
        for (std::size_t i = 0; i < n; ++i) {
            sum += (m[s + i] - mm) * (c[i] - cm);
            m2 += (m[s + i] - mm) * (m[s + i] - mm);
        }
        double score = m2 > 0 ? sum / std::sqrt(m2) : -1e30;
        if (score > best) best = score, at = from + s * kBlock;
    }
    return exact(mix, clip, at > 4 * kBlock ? at - 4 * kBlock : 0, at + 4 * kBlock);
}

/// The clip is in the mix unchanged, so its exact start is where taking it away leaves least.
std::size_t exact(const std::vector<float>& mix, const std::vector<float>& clip, std::size_t from, std::size_t to) {
    double least = 1e300;
    std::size_t exact = from;
    for (std::size_t s = from; s < to && s + clip.size() < mix.size(); ++s) {
        double left = 0;
        for (std::size_t i = 0; i < clip.size(); i += 8) left += (mix[s + i] - clip[i]) * (mix[s + i] - clip[i]);
        if (left < least) least = left, exact = s;
    }
    return exact;
}

struct Heard {
    std::string line;
    double at = 0, speechOverRest = 0, voiceGain = 0;
};

/// Speech over the rest, in dB, over the 20 ms windows in which the line speaks (within 30 dB
/// of its loudest window), for `length` samples of the clip from `start` in the mix.
Heard measure(const std::vector<float>& mix, const std::vector<float>& clip, std::size_t start, std::size_t length) {
    double cc = 0, mc = 0;
    for (std::size_t i = 0; i < length; ++i) cc += clip[i] * clip[i], mc += mix[start + i] * clip[i];
    Heard h;
    h.voiceGain = cc > 0 ? mc / cc : 0;
    std::vector<std::pair<double, double>> windows;  // speech, rest power
    double loudest = 0;
    for (std::size_t w = 0; w + kWindow <= length; w += kWindow) {
        double sp = 0, re = 0;
        for (std::size_t i = w; i < w + kWindow; ++i) {
            double rest = mix[start + i] - clip[i];
            sp += clip[i] * clip[i], re += rest * rest;
        }
        windows.emplace_back(sp, re);
        loudest = std::max(loudest, sp);
    }
    double speech = 0, rest = 0;
    for (auto& [sp, re] : windows)
        if (sp > loudest * 1e-3) speech += sp, rest += re;
    h.speechOverRest = 10 * std::log10(speech / std::max(rest, 1e-12));
    return h;
}

class SpeechOverMix : public ::testing::TestWithParam<std::pair<std::string, int>> {};

}  // namespace

TEST_P(SpeechOverMix, EveryLineStandsAtLeast15dBAboveTheRest) {
    const auto& [scene, seconds] = GetParam();
    test::TempDir dir;
    std::string recording = dir.file("mix.raw");
    test::OliveRun run =
        test::runOlive({"--scene", scene, "--autoplay", "--trace", "--seconds", std::to_string(seconds), "--seed", "3",
                        "--network", "off", "--art-cache", "off", "--size", "640x360", "--prefs", dir.path().string()},
                       {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", recording}});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string raw = test::readWhole(recording);
    ASSERT_GT(raw.size(), static_cast<std::size_t>(kRate * 4 * seconds / 2)) << "the disk driver wrote too little";
    std::vector<float> mix = leftOf(reinterpret_cast<const std::int16_t*>(raw.data()), raw.size() / 4);

    Clips clips;
    ASSERT_TRUE(clips.open()) << "SDL_mixer did not open at 44.1 kHz, 16 bits, stereo";
    std::vector<test::TraceLine> trace = test::parseTrace(run.out);
    const auto& lines = test::spokenLines();
    // Game time follows the clock, the recording the sound device; the two differ by the time
    // before the first frame and a little more at each long frame, so each line is looked for
    // near where the one before was found.
    double offset = 0;  // recording time minus game time
    std::vector<Heard> heard;
    for (std::size_t k = 0; k < trace.size(); ++k) {
        const test::TraceLine& l = trace[k];
        auto it = lines.find(l.text);
        if (l.kind != "sound" || it == lines.end()) continue;
        const std::vector<float>& clip = clips.get(it->second.file);
        ASSERT_FALSE(clip.empty()) << it->second.file;
        double cut = 1e9;  // a line hushed is measured up to its fade
        for (std::size_t j = k + 1; j < trace.size(); ++j)
            if (trace[j].kind == "hush" && trace[j].text == l.text) {
                cut = trace[j].time - l.time;
                break;
            } else if (trace[j].kind == "sound" && lines.count(trace[j].text)) break;
        std::size_t length = std::min(clip.size(), static_cast<std::size_t>(std::max(0.0, cut) * kRate));
        if (length < static_cast<std::size_t>(kRate / 5)) continue;  // cut at once: nothing to hear
        double expected = (l.time + offset) * kRate, slack = (heard.empty() ? 3.0 : 0.35) * kRate;
        std::size_t from = static_cast<std::size_t>(std::max(0.0, expected - slack));
        std::size_t to = static_cast<std::size_t>(std::max(0.0, expected + slack));
        if (to + clip.size() >= mix.size()) break;  // the recording ended first
        std::size_t start = heard.empty() ? locate(mix, clip, from, to) : exact(mix, clip, from, to);
        Heard h = measure(mix, clip, start, length);
        if (std::abs(h.voiceGain - 1) > 0.02 && !heard.empty()) {
            // A long frame on a busy machine moved the recording further than the slack: look
            // again by the line's loudness over a wider stretch.
            std::size_t wide = static_cast<std::size_t>(2.5 * kRate);
            std::size_t near = static_cast<std::size_t>(expected);
            std::size_t last = std::min(near + wide, mix.size() - clip.size() - 1);
            start = locate(mix, clip, near > wide ? near - wide : 0, last);
            h = measure(mix, clip, start, length);
        }
        // A line whose clip the recording may have ended in is not measured.
        if (std::abs(h.voiceGain - 1) > 0.02 && l.time + static_cast<double>(clip.size()) / kRate > seconds - 3) break;
        offset = static_cast<double>(start) / kRate - l.time;
        h.line = l.text, h.at = l.time;
        heard.push_back(h);
    }
    ASSERT_GE(heard.size(), 3u) << "too few voice lines in the recording of " << scene;
    double least = 1e9;
    for (const Heard& h : heard) {
        std::printf("%-14s %7.2f s  %-22s speech over the rest %5.1f dB\n", scene.c_str(), h.at, h.line.c_str(),
                    h.speechOverRest);
        EXPECT_NEAR(h.voiceGain, 1, 0.02) << h.line << " at " << h.at << ": not found in the recording";
        EXPECT_GE(h.speechOverRest, kMinSpeechOverRest) << h.line << " at " << h.at << " in " << scene;
        least = std::min(least, h.speechOverRest);
    }
    std::printf("%-14s %zu lines, speech at least %.1f dB over the rest\n", scene.c_str(), heard.size(), least);
}

// The truck, the orchard and two factory scenes; each recorded in real time, long enough for
// its first lines, praise and instructions.
INSTANTIATE_TEST_SUITE_P(E2E, SpeechOverMix,
                         ::testing::Values(std::pair<std::string, int>{"drivig", 27},
                                           std::pair<std::string, int>{"farming", 35},
                                           std::pair<std::string, int>{"washing", 35},
                                           std::pair<std::string, int>{"oilextraction", 24}),
                         [](const auto& p) { return p.param.first; });
