#pragma once
#include <string>

namespace eng {

class SceneChain;
class World;

/// Where scenes come from: builds the named scene's objects into the world. Throws DataError
/// naming the file, the object and the field when the data is bad.
class SceneLibrary {
public:
    virtual ~SceneLibrary() = default;
    virtual void instantiate(World& world, const std::string& scene) = 0;
    /// The order the scenes are played in. Throws DataError when it cannot be read.
    virtual const SceneChain& chain() = 0;
    /// Seconds of the sound `clip` (a path under the sounds folder), or 0 when it cannot be
    /// read; for things made during play that speak a line of the scenes' own.
    virtual double soundSeconds(const std::string& clip) const {
        (void)clip;
        return 0;
    }
};

}  // namespace eng
