/*
 * Turns JSON values into checked engine types and reports on the art and sound files that scenes
 * name. The readers test the JSON type first and fail through Where, which throws, so a conversion
 * runs only on a value of the right type. Numbers inside vectors and colours go through number()
 * and share its range check. The SceneFiles checks throw for a bad path but only log a missing
 * file.
 */
#include "engine/core/scene_readers/values.h"

#include <cmath>

#include "engine/core/numbers.h"
#include "engine/core/trace.h"

namespace eng::readers {

namespace fs = std::filesystem;

/// A file reference inside the scenes folder: relative, without "..".
bool safeRelative(const std::string& p) {
    // The empty test comes first so that p[0] has a character to read. Only a whole ".." part is
    // refused below: "a/../b" fails, "a..b" passes.
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    for (auto& part : fs::path(p))
        if (part == "..") return false;
    return true;
}

namespace {

std::string numberText(double v) {
    // The size limit keeps the cast within long long; 1e6 prints as 1000000, while 0.01 goes to
    // shortestText.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return shortestText(v);
}

void checkRange(const json& v, const Where& w, const std::string& field, NumberRange range) {
    double d = v.get<double>();
    // NaN compares false with both bounds, so it takes the isfinite test to refuse it.
    if (!std::isfinite(d) || d < range.least || d > range.most)
        w.fail(field, "the number " + v.dump() + " is outside " + rangeText(range));
}

}  // namespace

std::string rangeText(NumberRange r) { return numberText(r.least) + " to " + numberText(r.most); }

float number(const json& v, const Where& w, const std::string& field, NumberRange range) {
    if (!v.is_number()) w.fail(field, "expected a number, got " + v.dump());
    checkRange(v, w, field, range);
    return v.get<float>();
}

Vec3 vec3(const json& v, const Where& w, const std::string& field, Vec3 fallback) {
    if (v.is_number()) {
        float s = number(v, w, field);
        // With a fallback of (1, 1, 1), the number 2 gives (2, 2, 1).
        return {s, s, fallback.z};
    }
    if (!v.is_array() || v.size() < 2 || v.size() > 3) w.fail(field, "expected [x, y] or [x, y, z], got " + v.dump());
    Vec3 r = fallback;
    for (std::size_t i = 0; i < v.size(); ++i) r[static_cast<int>(i)] = number(v[i], w, field);
    return r;
}

Vec2 vec2(const json& v, const Where& w, const std::string& field) {
    if (!v.is_array() || v.size() != 2) w.fail(field, "expected [x, y], got " + v.dump());
    return {number(v[0], w, field), number(v[1], w, field)};
}

Color color(const json& v, const Where& w, const std::string& field) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Call this only after the check below: stoi throws its own exception on text that is not
        // hex. "#FF8000" gives 1, 128/255, 0 and, having no fourth pair, alpha 1.
        auto hex = [&](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) w.fail(field, "expected \"#RRGGBB\" or \"#RRGGBBAA\", got " + v.dump());
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        w.fail(field, "expected [r, g, b, a] or \"#RRGGBB\", got " + v.dump());
    Color c{number(v[0], w, field), number(v[1], w, field), number(v[2], w, field),
            v.size() == 4 ? number(v[3], w, field) : 1};
    return c;
}

bool boolean(const json& v, const Where& w, const std::string& field) {
    if (!v.is_boolean()) w.fail(field, "expected true or false, got " + v.dump());
    return v.get<bool>();
}

std::string text(const json& v, const Where& w, const std::string& field) {
    if (!v.is_string()) w.fail(field, "expected text, got " + v.dump());
    return v.get<std::string>();
}

int integer(const json& v, const Where& w, const std::string& field, NumberRange range) {
    if (!v.is_number_integer()) w.fail(field, "expected a whole number, got " + v.dump());
    // The default range lies well within int; a wider one passed in must too, as get<int> does not
    // check.
    checkRange(v, w, field, range);
    return v.get<int>();
}

void readKeys(const json& obj, const Where& w, const std::string& component,
              const std::map<std::string, Setter>& setters) {
    if (!obj.is_object()) w.fail(component, "expected an object, got " + obj.dump());
    for (auto& [k, v] : obj.items()) {
        auto it = setters.find(k);
        if (it == setters.end()) w.fail(component + "." + k, "unknown key");
        // A failing key stops the reading, but setters already run have changed their target.
        it->second(v, component + "." + k);
    }
}

void SceneFiles::art(const std::string& file, const Where& w, const std::string& field) const {
    if (!safeRelative(file)) w.fail(field, "must be a path inside scenes/art: " + file);
    std::error_code ec;
    // With the error code, exists() returns false instead of throwing, so a path that cannot be
    // queried counts as missing.
    if (!fs::exists(root / "art" / file, ec))
        trace.error(w.file + ": object '" + w.object + "': art file scenes/art/" + file + " is missing");
}

bool SceneFiles::sound(const std::string& clip, const Where& w) const {
    if (!safeRelative(clip)) w.fail("sound.clip", "must be a file inside scenes/sounds: " + clip);
    std::error_code ec;
    if (fs::exists(root / "sounds" / clip, ec)) return true;
    trace.error(w.file + ": object '" + w.object + "': sound file scenes/sounds/" + clip + " is missing");
    return false;
}

}  // namespace eng::readers
