#pragma once

#include "shell/drag/free_drag.h"

namespace shell {

/// A plain drag for scene data: the object stays where it is let go.
class Drag final : public FreeDrag<Drag> {};

}  // namespace shell
