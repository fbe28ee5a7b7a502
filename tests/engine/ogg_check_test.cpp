// The scene checker's Ogg check on a sound the game ships, whole and broken in each way a copy
// or a download breaks one.

#include "tools/ogg_check.h"

#include <gtest/gtest.h>

#include "tests/platform/olive_process.h"

namespace {

// The field says holds only a part of the expected message, looked up with find.
struct Broken {
    const char* how;
    std::string bytes;
    std::string says;
};

TEST(OggCheck, FindsEveryWayAFileIsBrokenAndNamesWhere) {
    const std::string whole = test::readWhole(OLIVE_SOURCE_DIR "/scenes/sounds/drop.ogg");
    ASSERT_GT(whole.size(), 1000u);
    EXPECT_EQ(eng::oggFault(whole), "");
    // Each Ogg page starts with "OggS". Searching from byte 4 skips the first page's own mark, so
    // second is where page two starts.
    const std::size_t second = whole.find("OggS", 4), last = whole.rfind("OggS");
    ASSERT_NE(second, std::string::npos);
    // With a third page, the cut at last still leaves page two in the file.
    ASSERT_GT(last, second);
    std::string damaged = whole;
    // One bit is flipped beyond the "OggS" mark, so page two still begins like a page and the
    // checksum has to give it away.
    damaged[second + 40] = static_cast<char>(damaged[second + 40] ^ 0x20);
    // Built from the offset just found, so the expected text follows the sound file if its pages
    // move.
    const std::string pageTwo = "page 2 (byte " + std::to_string(second) + ")";
    for (const Broken& c :
         {Broken{"cut short", whole.substr(0, whole.size() - 100), "is cut off: the file is cut short"},
          Broken{"cut in a page header", whole.substr(0, second + 10), pageTwo + " is cut off"},
          Broken{"a changed byte", damaged, pageTwo + " is damaged (its checksum does not match)"},
          Broken{"cut at a page's end", whole.substr(0, last), "the stream has no last page: the file is cut short"},
          Broken{"bytes after the end", whole + "OggS and more", "bytes follow the end of the stream at byte"},
          Broken{"empty", "", "it is empty"},
          Broken{"not Ogg", "RIFF....WAVEfmt and so on, long enough for a page",
                 "page 1 (byte 0) is not an Ogg page"}}) {
        std::string said = eng::oggFault(c.bytes);
        EXPECT_NE(said.find(c.says), std::string::npos) << c.how << ": " << said;
    }
}

}  // namespace
