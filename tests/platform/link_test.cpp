// Links handed to the browser or store: which ones open, and the trace they leave.

#include "engine/core/link.h"

#include <gtest/gtest.h>

#include "engine/platform/desktop.h"
#include "tests/support/test_world.h"

// Checks link handling at two levels: isOpenableLink and printableLink on plain strings, then
// openLink on a headless and a desktop platform attached to a TestWorld. An accepted link leaves a
// link entry in that world, a refused one an error entry, and the tests read both back with of().
// A platform has to be attached before what it does can reach the world.
TEST(Link, OnlyStoreAndWebLinksOpen) {
    struct Case {
        std::string link;
        bool opens;
    };
    // The accepted schemes are market, http and https, in either case, and each needs :// with
    // something after it. The length 22 counts the 20 characters of the address, the NUL and the
    // x; without it the string would end at the NUL and be a good link.
    const Case cases[] = {
        {"market://details?id=com.example.olive", true},
        {"https://play.google.com/store/apps/details?id=com.example.olive", true},
        {"http://example.com/privacy", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"https://example.com/a(b)$c;d", true},  // never seen by a shell, so these are plain characters
        {"", false},
        {"https://", false},
        {"market://", false},
        {"https:example.com", false},
        {"market:/details", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"ftp://example.com", false},
        {"mailto:someone@example.com", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://exämple.com", false},
        {"; xdg-open https://example.com", false},
        {"https://" + std::string(5000, 'a'), false},
    };
    // Failures print through printableLink because some cases hold a newline, a NUL or thousands
    // of characters.
    for (const Case& c : cases) EXPECT_EQ(eng::isOpenableLink(c.link), c.opens) << eng::printableLink(c.link);
}

TEST(Link, PrintableLinksCannotBreakATraceLine) {
    EXPECT_EQ(eng::printableLink("https://a\nb\tc\x7f"), "https://a?b?c?");
    std::string shown = eng::printableLink(std::string(1000, 'x'));
    EXPECT_LT(shown.size(), 400u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
}

TEST(Link, HeadlessRunsTraceOpenedLinksAndReportRefusedOnes) {
    test::TestWorld t;
    t.platform.attach(t.world);
    t.platform.openLink("market://details?id=x");
    t.platform.openLink("javascript:alert(1)");
    EXPECT_EQ(t.of("link"), std::vector<std::string>{"market://details?id=x"});
    EXPECT_EQ(t.platform.openedLinks(), std::vector<std::string>{"market://details?id=x"});
    auto errors = t.of("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("javascript:alert(1)"), std::string::npos);
}

// Both links are refused, so running this test launches no browser.
TEST(Link, TheDesktopRefusesBadLinksBeforeAnythingOpens) {
    test::TestWorld t;
    eng::DesktopPlatform desktop(false);
    desktop.attach(t.world);
    desktop.openLink("file:///etc/passwd");
    desktop.openLink("https://example.com/a b");
    EXPECT_TRUE(t.of("link").empty());
    EXPECT_EQ(t.of("error").size(), 2u);
    EXPECT_FALSE(desktop.networkReachable());
}

TEST(Platform, AttachedPlatformsPassTheMultiTouchSettingToInput) {
    test::TestWorld t;
    eng::DesktopPlatform desktop;
    eng::Platform* platforms[] = {&t.platform, &desktop};
    // The world is shared, so the first platform leaves multi-touch on; the false read for the
    // second can then only come from its own call.
    for (eng::Platform* p : platforms) {
        p->setMultiTouch(false);  // unattached: goes nowhere, and does not crash
        p->attach(t.world);
        p->setMultiTouch(false);
        EXPECT_FALSE(t.world.input().multiTouch());
        p->setMultiTouch(true);
        EXPECT_TRUE(t.world.input().multiTouch());
    }
}
