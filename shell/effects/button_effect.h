#pragma once

#include "engine/core/behaviour.h"

namespace shell {

/// Rocks its object about its z axis: a turn of 5 degrees at start, then between +5 and -5
/// degrees at 45 degrees a second, without end (an olive wobbling until it is picked).
class ButtonEffect : public eng::Script<ButtonEffect> {
public:
    void Start() override;
};

}  // namespace shell
