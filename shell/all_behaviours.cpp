/*
 * Fills a behaviour registry with the shell's script classes, pairing each class with a text name.
 * One function does it in three chained runs of add calls on the registry it is given: the drags,
 * the motion effects, then the sound controller and the Next button. It keeps no state of its own,
 * so the registry the caller passes in holds the whole result.
 */
#include "shell/all_behaviours.h"

#include "engine/core/registry.h"
#include "shell/arrow_effect.h"
#include "shell/bg_scrollling.h"
#include "shell/bg_sound_controller.h"
#include "shell/blink.h"
#include "shell/blink_effect.h"
#include "shell/button_effect.h"
#include "shell/down_arrow_effect.h"
#include "shell/drag.h"
#include "shell/drag_mix_ingredients.h"
#include "shell/farming_drag.h"
#include "shell/leaves_drag.h"
#include "shell/left_arrow_effect.h"
#include "shell/loop_rotate.h"
#include "shell/next_button.h"
#include "shell/ready_effect.h"
#include "shell/right_arrow_effect.h"
#include "shell/rootate.h"
#include "shell/rotate_axix.h"
#include "shell/rotation.h"
#include "shell/scale_btn_effect.h"
#include "shell/scroll_script.h"
#include "shell/up_arrow_effect.h"
#include "shell/washing_drag.h"

namespace shell {

// The class and its string are written separately, so renaming a class in code leaves the
// registered name as it was. Each string matches its class letter for letter, odd spellings such
// as Rootate and bgScrollling included.
void registerBehaviours(eng::BehaviourRegistry& r) {
    // Drags
    r.add<farmingDrag>("farmingDrag")
        .add<leaves_Drag>("leaves_Drag")
        .add<washing_drag>("washing_drag")
        .add<Drag>("Drag")
        .add<DragMixIngredients>("DragMixIngredients");
    // Motion effects
    r.add<RightArrowEffect>("RightArrowEffect")
        .add<LeftArrowEffect>("LeftArrowEffect")
        .add<UpArrowEffect>("UpArrowEffect")
        .add<DownArrowEffect>("DownArrowEffect")
        .add<ArrowEffect>("ArrowEffect")
        .add<ScaleBtnEffect>("ScaleBtnEffect")
        .add<ButtonEffect>("ButtonEffect")
        .add<Rootate>("Rootate")
        .add<LoopRotate>("LoopRotate")
        .add<Rotation>("Rotation")
        .add<ReadyEffect>("ReadyEffect")
        .add<BlinkEffect>("BlinkEffect")
        .add<blink>("blink")
        .add<RotateAxix>("RotateAxix")
        .add<bgScrollling>("bgScrollling")
        .add<ScrollScript>("ScrollScript");
    // Keepers and shared objects
    r.add<BgSoundController>("BgSoundController").add<NextButton>("NextButton");
}

}  // namespace shell
