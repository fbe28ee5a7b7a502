#pragma once

#include "shell/hint_arrow_drag.h"

namespace shell {

/// Drag of the olives of the washing and oil-extraction scenes; removed by the trigger that
/// accepts the olive.
class washing_drag final : public HintArrowDrag<washing_drag> {};

}  // namespace shell
