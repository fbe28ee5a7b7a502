#pragma once

#include "engine/core/behaviour.h"

namespace shell {

/// Blinks its sprite steadily: 0.2 s later shown, 0.2 s later hidden, and again, until the
/// object is deactivated or destroyed.
class ReadyEffect : public eng::Script<ReadyEffect> {
public:
    void Start() override;

private:
    eng::Routine cycle();
};

}  // namespace shell
