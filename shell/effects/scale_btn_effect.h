#pragma once

#include "engine/core/behaviour.h"

namespace shell {

/// Pulses its object between its own scale and 1.1 with an elastic overshoot, 0.5 s each way,
/// without end: "press me".
class ScaleBtnEffect : public eng::Script<ScaleBtnEffect> {
public:
    void Start() override;
};

}  // namespace shell
