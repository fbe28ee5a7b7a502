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
    float amazing = v.line("amazing").seconds, hurrah = v.line("hurrah").seconds;
    ASSERT_GT(amazing, 0.2f) << "the length is read at load";
    v.frame();
    v.line("amazing").play();
    v.line("hurrah").play();
    v.line("amazing").play();  // the same praise twice is spoken twice
    v.line("thud").play();     // not a voice: plays at once, over the voice
    EXPECT_TRUE(v.line("hurrah").isPlaying()) << "waiting counts as playing for a script that asks";
    v.advance(4);
    ASSERT_EQ(v.times.size(), 4u);
    EXPECT_EQ(v.times[0].first, "amazing");
    EXPECT_EQ(v.times[1].first, "thud");
    EXPECT_EQ(v.times[1].second, v.times[0].second);
    EXPECT_EQ(v.times[2].first, "hurrah");
    EXPECT_EQ(v.times[3].first, "amazing");
    double gap = eng::VoiceQueue::kGap + 1.0 / 60 + 1e-6;
    EXPECT_GE(v.times[2].second - v.times[0].second, amazing);
    EXPECT_LE(v.times[2].second - v.times[0].second, amazing + gap);
    EXPECT_GE(v.times[3].second - v.times[2].second, hurrah);
    EXPECT_LE(v.times[3].second - v.times[2].second, hurrah + gap);
    EXPECT_FALSE(v.world.voices().busy());
}

TEST(VoiceQueue, AStoppedOrVanishedLineIsNotSpokenAndTheNextMovesUp) {
    VoiceWorld v;
    v.frame();
    v.line("letsplay").play();
    v.line("didit").play();
    v.line("rbest").play();
    v.line("goodwork").play();
    v.line("didit").stop();
    v.world.destroy(v.get("rbest"));
    v.advance(3);
    std::vector<std::string> spoken;
    for (auto& [name, t] : v.times) spoken.push_back(name);
    EXPECT_EQ(spoken, (std::vector<std::string>{"letsplay", "goodwork"}));
}

TEST(VoiceQueue, TheMusicDipsUnderAVoiceAndComesBack) {
    VoiceWorld v;
    v.frame();
    EXPECT_FLOAT_EQ(v.world.voices().musicGain(), 1);
    v.line("letsplay").play();
    v.advance(0.4f);
    EXPECT_FLOAT_EQ(v.world.voices().musicGain(), eng::VoiceQueue::kDuckedGain);
    v.advance(v.line("letsplay").seconds);
    v.advance(1 / eng::VoiceQueue::kUnduckSpeed);
    EXPECT_FLOAT_EQ(v.world.voices().musicGain(), 1);
}
