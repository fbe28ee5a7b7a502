#pragma once

#include "engine/core/behaviour.h"

namespace shell {

/// Spins its object counter-clockwise at 200 degrees a second without end (truck wheels). The
/// request for 1080 degrees turns to 720 by the short-way rule of rotate-to, so each cycle runs
/// two full turns and the next starts where a whole turn looks the same.
class Rootate : public eng::Script<Rootate> {
public:
    void Start() override;
};

}  // namespace shell
