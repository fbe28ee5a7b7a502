#pragma once
#include <stdexcept>
#include <string>

namespace eng {

/// Thrown by a lookup that finds nothing. Every entry point into game code catches it, writes
/// one `miss` line and lets the frame go on: the step that needed the object stops there.
struct MissingObject : std::runtime_error {
    explicit MissingObject(std::string n) : std::runtime_error("missing object " + n), name(std::move(n)) {}
    std::string name;
};

/// Bad scene data, preferences or scripts: the message names the file, the object and the field.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace eng
