#pragma once

#include "engine/core/behaviour.h"

namespace shell {

/// Spins its object clockwise at 200 degrees a second without end (truck wheels); the mirror of
/// Rootate: the request for -1080 degrees turns to -720, two full turns a cycle.
class LoopRotate : public eng::Script<LoopRotate> {
public:
    void Start() override;
};

}  // namespace shell
