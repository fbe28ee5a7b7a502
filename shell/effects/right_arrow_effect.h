#pragma once

#include "engine/core/behaviour.h"

namespace shell {

/// Hint arrow pointing right: bobs 0.2 to the left of where it stands at start, and back.
class RightArrowEffect : public eng::Script<RightArrowEffect> {
public:
    void Start() override;
};

}  // namespace shell
