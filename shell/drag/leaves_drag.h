#pragma once

#include "shell/drag/hint_arrow_drag.h"

namespace shell {

/// Drag of the orchard's olives and baskets, the leaf-separation objects and the packing
/// scene's bottles; removed by the trigger that accepts the object.
class leaves_Drag final : public HintArrowDrag<leaves_Drag> {};

}  // namespace shell
