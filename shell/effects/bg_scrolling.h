#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace shell {

/// Scrolls the texture of its object's renderer sideways, `speed` repeats a second, and plays
/// the scene's "collision" and "partical1" effects above the background. Each frame logs the
/// offset as "X1 :" followed by it. Disabling puts the texture back as it was loaded.
class BgScrolling : public eng::Script<BgScrolling> {
public:
    /// Texture repeats per second; set in the scene data.
    float speed = 0;
    /// The texture offset at scene start.
    eng::Vec2 savedOffset;

    static void fields(eng::Fields<BgScrolling>& f);

    void Start() override;
    void Update() override;
    void OnDisable() override;
};

/// A float as the log shows it: the shortest text that reads back as the same float
/// ("0.25", "0", "0.1").
std::string shortestText(float value);

}  // namespace shell
