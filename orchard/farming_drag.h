#pragma once

#include "shell/drag/returning_drag.h"

namespace orchard {

/// The watering can's drag in the orchard. On the object named "watercan" the press swaps the
/// can's hint arrow "Arrow1" for the arrows "Arrow2" to "Arrow4" of the seeds not yet watered
/// (OrchardState tree1 to tree3), and the release swaps them back; an arrow of a watered seed is
/// left as it is. On any other object only the sounds, the lift and the spring-back happen.
class farmingDrag : public shell::ReturningDrag<farmingDrag> {
public:
    void pressStep();
    void releaseStep();

private:
    bool isWateringCan() const;
};

}  // namespace orchard
