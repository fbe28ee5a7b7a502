#pragma once

#include "engine/core/behaviour.h"

namespace shell {

/// Turns its object slowly clockwise: a turn of 5 degrees at start, then 20 degrees a second
/// toward -15000 degrees (from 0 that is 14645 degrees, about 12 minutes), then it stops.
class Rotation : public eng::Script<Rotation> {
public:
    void Start() override;
};

}  // namespace shell
