// The number helpers against the desktop library's own std::from_chars / std::to_chars: the
// browser build has no floating-point charconv, so these must read and write exactly alike.
#include "engine/core/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// The reference reading. Text counts as a number only when from_chars uses up all of it: for "1 "
// it stops before the blank, so end is not the text's end and the result is nullopt, as it is for
// a value out of T's range.
template <class T>
std::optional<T> byFromChars(std::string_view s) {
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The reference writing: without a format or precision, to_chars gives the shortest text that
// reads back as the same value.
template <class T>
std::string byToChars(T v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : "?";
}

// Plain == would call -0 equal to 0 and NaN different from itself, so the sign is compared as well
// and NaN is matched apart, whatever its sign. Two refusals agree; a refusal and a number do not.
bool sameNumber(std::optional<double> a, std::optional<double> b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    if (std::isnan(*a)) return std::isnan(*b);
    return *a == *b && std::signbit(*a) == std::signbit(*b);
}

const std::vector<std::string> kTexts{
    "0",
    "-0",
    "1",
    "-1",
    "0.5",
    ".5",
    "5.",
    "1e3",
    "1E3",
    "1e+3",
    "1e-3",
    "2.5e-2",
    "00012",
    "1.000000001",
    "0.1",
    "0.2",
    "3.4028235e38",
    "3.5e38",
    "1e39",
    "1e-46",
    "1e-40",
    "1.17549435e-38",
    "1e308",
    "1e309",
    "4.9e-324",
    "1e-330",
    "inf",
    "-inf",
    "INF",
    "infinity",
    "nan",
    "NaN",
    "nan(123)",
    // what from_chars refuses and strtod would take
    "",
    " 1",
    "1 ",
    "+1",
    "0x10",
    "0x1p3",
    "1e",
    "1e+",
    ".",
    "-",
    "e5",
    "1..2",
    "1.2.3",
    "--1",
    "1,5",
    "abc",
    "0.016666",
    "0.25",
    "60",
    "-3.2",
    "11.38",
};

TEST(Numbers, ParseDoubleAgreesWithFromChars) {
    for (const std::string& t : kTexts)
        EXPECT_TRUE(sameNumber(eng::parseDouble(t), byFromChars<double>(t))) << "'" << t << "'";
}

TEST(Numbers, ParseFloatAgreesWithFromChars) {
    for (const std::string& t : kTexts) {
        // Widening a float to double is exact, so sameNumber can serve here too without hiding a
        // difference in the last bit.
        auto mine = eng::parseFloat(t);
        auto theirs = byFromChars<float>(t);
        EXPECT_TRUE(sameNumber(mine ? std::optional<double>(*mine) : std::nullopt,
                               theirs ? std::optional<double>(*theirs) : std::nullopt))
            << "'" << t << "'";
    }
}

TEST(Numbers, ShortestTextAgreesWithToChars) {
    std::vector<float> floats{0.0f,    -0.0f,   1.0f,          -1.0f,           0.1f,       0.5f,
                              100.0f,  1e10f,   1e-5f,         123456.0f,       1234567.0f, 12345678.0f,
                              1e7f,    1.5e-7f, 3.4028235e38f, 1.17549435e-38f, 1e-45f,     0.001f,
                              0.0001f, -3.2f,   11.38f,        16777216.0f,     INFINITY,   -INFINITY};
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 rng(12345);
    for (int i = 0; i < 20000; ++i) {
        // Raw bits reach every exponent, subnormals and infinities included. NaNs are dropped, so
        // their text is not compared.
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (!std::isnan(f)) floats.push_back(f);
    }
    // Few random bit patterns fall among ordinary sizes, so these are added on purpose.
    std::uniform_real_distribution<float> everyday(-50, 50);
    for (int i = 0; i < 5000; ++i) floats.push_back(everyday(rng));
    // Shared by both loops: each mismatch is counted, but only the first ten are printed, so many
    // wrong floats can leave wrong doubles unprinted. The final check still sees the total.
    int wrong = 0;
    for (float f : floats)
        if (eng::shortestText(f) != byToChars(f) && ++wrong <= 10)
            ADD_FAILURE() << "float " << byToChars(f) << ": " << eng::shortestText(f);
    std::vector<double> doubles{
        0.0, 1.0, 0.1, 1.0 / 60, 1e22, 1e23, 5e-324, 1.7976931348623157e308, 123456789012345680.0};
    std::mt19937_64 rng64(6789);
    for (int i = 0; i < 20000; ++i) {
        double d = std::bit_cast<double>(static_cast<std::uint64_t>(rng64()));
        if (!std::isnan(d)) doubles.push_back(d);
    }
    for (double d : doubles)
        if (eng::shortestText(d) != byToChars(d) && ++wrong <= 10)
            ADD_FAILURE() << "double " << byToChars(d) << ": " << eng::shortestText(d);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
