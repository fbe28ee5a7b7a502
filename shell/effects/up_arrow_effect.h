#pragma once

#include "engine/core/behaviour.h"

namespace shell {

/// Hint arrow pointing up: bobs 0.2 above where it stands at start, and back.
class UpArrowEffect : public eng::Script<UpArrowEffect> {
public:
    void Start() override;
};

}  // namespace shell
