#pragma once

#include "engine/core/behaviour.h"

namespace shell {

/// Hint arrow pointing down: bobs 0.2 below where it stands at start, and back. The hint arrow
/// placement (shell/scene/cues.h) attaches a fresh one at each new place.
class DownArrowEffect : public eng::Script<DownArrowEffect> {
public:
    void Start() override;
};

}  // namespace shell
