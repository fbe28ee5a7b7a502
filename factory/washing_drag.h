#pragma once

#include "shell/drag/hint_arrow_drag.h"

namespace factory {

/// Drag of the olives of the washing and oil-extraction scenes; removed by the trigger that
/// accepts the olive.
class washing_drag final : public shell::HintArrowDrag<washing_drag> {};

}  // namespace factory
