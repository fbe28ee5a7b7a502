#pragma once
// The values of scene data and where they came from: every reader of a scene file takes its
// numbers, vectors, colours, names and component keys through these, so that a bad value is
// one DataError naming the file, the object and the field.

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/math.h"
#include "engine/core/operations.h"

namespace eng {

class Trace;

namespace readers {

using nlohmann::json;

/// Where a value came from, for messages: file, object and field.
struct Where {
    std::string file, object;
    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        std::string msg = file;
        if (!object.empty()) msg += ": object '" + object + "'";
        if (!field.empty()) msg += ": field '" + field + "'";
        throw DataError(msg + ": " + what);
    }
};

/// A file reference inside the scenes folder: relative, without "..".
bool safeRelative(const std::string& p);

/// Every number in scene data lies within this (positions, sizes, seconds, orders); a field
/// with a range of its own is held to that too.
inline constexpr NumberRange kAnyNumber{-1e6, 1e6};

/// "LEAST to MOST", for messages.
std::string rangeText(NumberRange r);

float number(const json& v, const Where& w, const std::string& field, NumberRange range = kAnyNumber);
/// [x, y] or [x, y, z]; a single number sets x and y. Axes not given come from `fallback`.
Vec3 vec3(const json& v, const Where& w, const std::string& field, Vec3 fallback);
Vec2 vec2(const json& v, const Where& w, const std::string& field);
/// [r, g, b], [r, g, b, a], "#RRGGBB" or "#RRGGBBAA".
Color color(const json& v, const Where& w, const std::string& field);
bool boolean(const json& v, const Where& w, const std::string& field);
std::string text(const json& v, const Where& w, const std::string& field);
int integer(const json& v, const Where& w, const std::string& field, NumberRange range = kAnyNumber);

/// Reads the keys of a component object through a table of setters; unknown keys are errors.
using Setter = std::function<void(const json&, const std::string& field)>;
void readKeys(const json& obj, const Where& w, const std::string& component,
              const std::map<std::string, Setter>& setters);

/// The art and sound files a scene names: a path that leaves the scenes folder is a DataError;
/// a file that is missing is one `error` line, and the scene still loads.
struct SceneFiles {
    std::filesystem::path root;  // the scenes folder
    Trace& trace;
    void art(const std::string& file, const Where& w, const std::string& field) const;
    /// Checks a clip's name; true when the file is there (a missing one is an error line).
    bool sound(const std::string& clip, const Where& w) const;
};

}  // namespace readers
}  // namespace eng
