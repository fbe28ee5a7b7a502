// One voice at a time: lines queue behind the one speaking, all are spoken, in order, and the
// music dips under them; the length of a line comes from its Ogg headers.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/components.h"
#include "engine/core/ogg_length.h"
#include "tests/support/test_world.h"

namespace {

/// Three voice lines of known length and one plain sound, in a world whose clock we step.
struct VoiceWorld : test::TestWorld {
    VoiceWorld() : TestWorld(OLIVE_SOURCE_DIR "/scenes") {
        build(R"([{"include": "shared/voices"}, {"name": "thud", "sound": {"clip": "drop.ogg"}}])"_json);
        times.clear();
        world.trace().setSink([this](double t, std::string_view kind, std::string_view text) {
            if (kind == "sound") times.emplace_back(std::string(text), t);
        });
    }
    eng::SoundSource& line(const char* name) { return *get(name).get<eng::SoundSource>(); }
    std::vector<std::pair<std::string, double>> times;
};

// Ogg page: "OggS", version, flags, granule (8), serial (4), page no (4), crc (4), segments.
std::string oggPage(std::uint64_t granule, const std::string& packet) {
    std::string p = "OggS";
    p += '\0';
    p += '\0';
    for (int i = 0; i < 8; ++i) p += static_cast<char>((granule >> (8 * i)) & 0xFF);
    p += std::string(12, '\0');
    p += static_cast<char>(1);
    p += static_cast<char>(packet.size());
    return p + packet;
}

std::string vorbisId(std::uint32_t rate) {
    std::string id = "\x01vorbis";
    id += std::string(4, '\0');  // version
    id += static_cast<char>(1);  // channels
    for (int i = 0; i < 4; ++i) id += static_cast<char>((rate >> (8 * i)) & 0xFF);
    return id + std::string(15, '\0');
}

}  // namespace

TEST(OggLength, IsTheLastGranuleOverTheSampleRate) {
    std::string file = oggPage(0, vorbisId(44100)) + oggPage(0, "comments") + oggPage(88200, "audio");
    ASSERT_TRUE(eng::oggVorbisSeconds(file).has_value());
    EXPECT_DOUBLE_EQ(*eng::oggVorbisSeconds(file), 2.0);

    const std::string notVorbis[] = {"", "RIFF....WAVEfmt ", oggPage(10, "\x01opus....."), oggPage(10, vorbisId(0)),
                                     file.substr(0, 30)};
    for (const std::string& bad : notVorbis) EXPECT_FALSE(eng::oggVorbisSeconds(bad).has_value()) << bad.size();
    EXPECT_FALSE(eng::oggVorbisFileSeconds("/no/such/file.ogg").has_value());
}

TEST(VoiceQueue, LinesPlayedTogetherSpeakOneAfterAnotherAndAllOfThem) {
    VoiceWorld v;
    float letsplay = v.line("letsplay").seconds, amazing = v.line("amazing").seconds;
    ASSERT_GT(letsplay, 0.2f) << "the length is read at load";
    v.frame();
    v.line("letsplay").play();
    v.line("amazing").play();
    v.line("letsplay").play();  // the same line twice is spoken twice
    v.line("thud").play();  // not a voice: plays at once, under the voice
    EXPECT_TRUE(v.line("amazing").isPlaying()) << "waiting counts as playing for a script that asks";
    v.advance(5);
    ASSERT_EQ(v.times.size(), 4u);
    EXPECT_EQ(v.times[0].first, "letsplay");
    EXPECT_EQ(v.times[1].first, "thud");
    EXPECT_EQ(v.times[1].second, v.times[0].second);
    EXPECT_EQ(v.times[2].first, "amazing");
    EXPECT_EQ(v.times[3].first, "letsplay");
    double gap = eng::VoiceQueue::kGap + 1.0 / 60 + 1e-6;
    EXPECT_GE(v.times[2].second - v.times[0].second, letsplay);
    EXPECT_LE(v.times[2].second - v.times[0].second, letsplay + gap);
    EXPECT_GE(v.times[3].second - v.times[2].second, amazing);
    EXPECT_LE(v.times[3].second - v.times[2].second, amazing + gap);
    EXPECT_FALSE(v.world.voices().busy());
}

TEST(VoiceQueue, AStoppedOrVanishedLineIsNotSpokenAndTheNextMovesUp) {
    VoiceWorld v;
    v.frame();
    v.line("letsplay").play();
    v.line("didit").play();
    v.line("didit").stop();
    v.line("rbest").play();
    v.world.destroy(v.get("rbest"));
    v.frame();
    v.line("goodwork").play();
    v.advance(4);
    std::vector<std::string> spoken;
    for (auto& [name, t] : v.times) spoken.push_back(name);
    EXPECT_EQ(spoken, (std::vector<std::string>{"letsplay", "goodwork"}));
}

// One spoken praise per burst: a praise within 2 s of the start of the last, or while one
// waits, is left out; the other lines are not.
TEST(VoiceQueue, APraiseTooSoonAfterTheLastIsLeftOut) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, const char*>> played;  // seconds from the first, line
        std::vector<std::string> spoken;
    };
    const Case cases[] = {
        {"two at once", {{0, "amazing"}, {0, "hurrah"}}, {"amazing"}},
        {"one a second later", {{0, "amazing"}, {1.0f, "hurrah"}}, {"amazing"}},
        {"one after 2 s", {{0, "amazing"}, {2.1f, "hurrah"}}, {"amazing", "hurrah"}},
        {"a praise waiting behind a line", {{0, "letsplay"}, {0, "didit"}, {0.3f, "rbest"}}, {"letsplay", "didit"}},
        {"the count starts when it speaks", {{0, "letsplay"}, {0, "didit"}, {2.2f, "rbest"}}, {"letsplay", "didit"}},
        {"other lines are never left out",
         {{0, "amazing"}, {0.1f, "letsplay"}, {0.2f, "letsplay"}},
         {"amazing", "letsplay", "letsplay"}},
    };
    for (const Case& c : cases) {
        VoiceWorld v;
        v.frame();
        float at = 0;
        for (auto& [t, line] : c.played) {
            v.advance(t - at);
            at = t;
            v.line(line).play();
        }
        v.advance(6);
        std::vector<std::string> spoken;
        for (auto& [name, t] : v.times) spoken.push_back(name);
        EXPECT_EQ(spoken, c.spoken) << c.name;
        for (std::size_t i = 1; i < v.times.size(); ++i)
            if (v.line(v.times[i].first.c_str()).praise && v.line(v.times[i - 1].first.c_str()).praise) {
                EXPECT_GE(v.times[i].second - v.times[i - 1].second, eng::VoiceQueue::kPraiseSpacing) << c.name;
            }
    }
}

// A line cut short (stopped, or its object gone with its scene) fades out, says so in the
// trace, and the next line waits for the fade: two lines never overlap.
TEST(VoiceQueue, ALineCutShortFadesOutBeforeTheNextSpeaks) {
    for (bool vanish : {false, true}) {
        VoiceWorld v;
        std::vector<std::pair<std::string, double>> hushed;
        v.world.trace().setSink([&](double t, std::string_view kind, std::string_view text) {
            if (kind == "sound") v.times.emplace_back(std::string(text), t);
            if (kind == "hush") hushed.emplace_back(std::string(text), t);
        });
        v.frame();
        v.line("letsplay").play();
        v.line("amazing").play();
        v.advance(0.2f);
        if (vanish) {
            v.world.destroy(v.get("letsplay"));
            v.frame();
        } else {
            v.line("letsplay").stop();
        }
        ASSERT_EQ(hushed.size(), 1u) << vanish;
        EXPECT_EQ(hushed[0].first, "letsplay");
        EXPECT_TRUE(v.world.voices().busy()) << "the fade still speaks";
        v.advance(2);
        ASSERT_EQ(v.times.size(), 2u) << vanish;
        EXPECT_EQ(v.times[1].first, "amazing");
        EXPECT_GE(v.times[1].second, hushed[0].second + eng::VoiceQueue::kFadeSeconds) << vanish;
        EXPECT_LE(v.times[1].second, hushed[0].second + eng::VoiceQueue::kFadeSeconds + eng::VoiceQueue::kGap + 0.02)
            << vanish;
    }
}

TEST(VoiceQueue, EverythingElseDipsUnderAVoiceAndComesBack) {
    VoiceWorld v;
    v.frame();
    EXPECT_FLOAT_EQ(v.world.voices().duckGain(), 1);
    v.line("letsplay").play();
    EXPECT_FLOAT_EQ(v.world.voices().duckGain(), eng::VoiceQueue::kDuckedGain) << "down as the line starts";
    v.advance(0.1f);
    v.advance(v.line("letsplay").seconds);
    v.advance(0.3f);
    EXPECT_GT(v.world.voices().duckGain(), eng::VoiceQueue::kDuckedGain) << "coming back";
    EXPECT_LT(v.world.voices().duckGain(), 1) << "smoothly, not at once";
    v.advance(1 / eng::VoiceQueue::kUnduckSpeed);
    EXPECT_FLOAT_EQ(v.world.voices().duckGain(), 1);
}
