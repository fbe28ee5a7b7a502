#pragma once

#include "engine/core/behaviour.h"

namespace shell {

/// Hint arrow pointing left: bobs 0.2 to the right of where it stands at start, and back.
class LeftArrowEffect : public eng::Script<LeftArrowEffect> {
public:
    void Start() override;
};

}  // namespace shell
