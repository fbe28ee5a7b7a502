#pragma once

#include "engine/core/behaviour.h"

namespace shell {

/// Narrows its object horizontally to scale 0.98 and back, at 0.1 scale units a second, without
/// end: the slight squeeze of a hint arrow that points at something.
class ArrowEffect : public eng::Script<ArrowEffect> {
public:
    void Start() override;
};

}  // namespace shell
