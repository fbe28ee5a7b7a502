#pragma once

#include "shell/drag/free_drag.h"

namespace shell {

/// A plain drag for scene data, as Drag, under its own class.
class DragMixIngredients final : public FreeDrag<DragMixIngredients> {};

}  // namespace shell
