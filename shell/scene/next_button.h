#pragma once

#include "engine/core/behaviour.h"

namespace shell {

/// Sits on "Next" beside its on-screen button and points the button at the scene's script:
/// the first object of the scene with a behaviour whose class answers `nextBtn`. So a scene
/// includes shared/next and names no target; a button given a target in the data keeps it.
class NextButton : public eng::Script<NextButton> {
public:
    void Awake() override { bind(); }
    /// Again at start: a scene built piece by piece may add its script after the button.
    void Start() override { bind(); }

private:
    void bind();
};

}  // namespace shell
