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
};

}  // namespace eng
