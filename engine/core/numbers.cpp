#include "engine/core/numbers.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {

/// What from_chars accepts in general format: an optional '-', then digits with at most one
/// point (at least one digit), then an optional exponent; or inf, infinity, nan, nan(...).
bool plainDecimal(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    std::string_view rest = t.substr(i);
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return out;
    };
    std::string word = lower(rest);
    if (word == "inf" || word == "infinity" || word == "nan") return true;
    if (word.rfind("nan(", 0) == 0 && word.back() == ')') {
        for (char c : word.substr(4, word.size() - 5))
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
        return true;
    }
    std::size_t digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.' && !point) point = true;
        else break;
    }
    if (digits == 0) return false;
    if (i == t.size()) return true;
    if (t[i] != 'e' && t[i] != 'E') return false;
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t expDigits = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) ++expDigits;
    return expDigits > 0 && i == t.size();
}

template <class T>
std::optional<T> parse(std::string_view text) {
    if (text.empty() || !plainDecimal(text)) return std::nullopt;
    std::string copy(text);  // strtod needs a terminated string
    errno = 0;
    char* end = nullptr;
    T v;
    if constexpr (sizeof(T) == sizeof(float)) v = std::strtof(copy.c_str(), &end);
    else v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    // strtod sets ERANGE for overflow, for underflow to zero and for subnormal results;
    // from_chars refuses the first two only.
    if (errno == ERANGE && (v == 0 || std::isinf(v))) return std::nullopt;
    return v;
}

/// Fixed notation of the decimal digits `digits` (no point) times 10^(exp - digits + 1).
std::string fixed(bool negative, const std::string& digits, int exp, double exact) {
    std::string out = negative ? "-" : "";
    int n = static_cast<int>(digits.size());
    if (exp < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exp - 1), '0');
        out += digits;
    } else if (exp + 1 >= n) {
        // A whole number: to_chars writes its exact value, as long as the shortest digits
        // padded with zeros (only the digits past the shortest ones may differ).
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", exact);
        out += whole;
    } else {
        out += digits.substr(0, static_cast<std::size_t>(exp + 1));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(exp + 1));
    }
    return out;
}

std::string scientific(bool negative, const std::string& digits, int exp) {
    std::string out = negative ? "-" : "";
    out += digits[0];
    if (digits.size() > 1) out.append(".").append(digits, 1);
    int magnitude = exp < 0 ? -exp : exp;
    out += exp < 0 ? "e-" : "e+";
    if (magnitude < 10) out += '0';
    return out + std::to_string(magnitude);
}

template <class T>
std::string shortest(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    bool negative = std::signbit(value);
    if (value == 0) return negative ? "-0" : "0";
    // The fewest significant digits that read back as the same value; printf rounds the
    // exact binary value correctly, so the first precision that reads back is the shortest.
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char buf[64];
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(std::fabs(value)));
        T back;
        if constexpr (sizeof(T) == sizeof(float)) back = std::strtof(buf, nullptr);
        else back = std::strtod(buf, nullptr);
        if (back == std::fabs(value)) break;
    }
    // buf is D[.DDD]e±XX: split into digits and exponent, dropping trailing zeros.
    const char* e = std::strchr(buf, 'e');
    std::string digits;
    for (const char* p = buf; p < e; ++p)
        if (*p != '.') digits += *p;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int exp = std::atoi(e + 1);
    std::string f = fixed(negative, digits, exp, static_cast<double>(std::fabs(value))),
                s = scientific(negative, digits, exp);
    return f.size() <= s.size() ? f : s;
}

}  // namespace

std::optional<double> parseDouble(std::string_view text) { return parse<double>(text); }
std::optional<float> parseFloat(std::string_view text) { return parse<float>(text); }
std::string shortestText(float value) { return shortest(value); }
std::string shortestText(double value) { return shortest(value); }

}  // namespace eng
