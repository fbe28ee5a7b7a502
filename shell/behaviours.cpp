#include "shell/behaviours.h"

#include "engine/core/registry.h"
#include "shell/drag/drag.h"
#include "shell/drag/drag_mix_ingredients.h"
#include "shell/drag/leaves_drag.h"
#include "shell/effects/bg_scrolling.h"
#include "shell/effects/blink.h"
#include "shell/effects/motion_effect.h"
#include "shell/effects/ready_effect.h"
#include "shell/effects/rotate_axis.h"
#include "shell/effects/scroll_script.h"
#include "shell/effects/tap_reaction.h"
#include "shell/scene/bottle_label.h"
#include "shell/scene/guide.h"
#include "shell/scene/journey_strip.h"
#include "shell/scene/next_button.h"
#include "shell/services/bg_sound_controller.h"

namespace shell {

void registerBehaviours(eng::BehaviourRegistry& r) {
    // Drags
    r.add<leaves_Drag>("leaves_Drag").add<Drag>("Drag").add<DragMixIngredients>("DragMixIngredients");
    // Motion effects
    registerMotionEffects(r);
    r.add<ReadyEffect>("ReadyEffect")
        .add<BlinkEffect>("BlinkEffect")
        .add<blink>("blink")
        // The scene data keeps the names it was written with; the classes are spelled as English.
        .add<RotateAxis>("RotateAxix")
        .add<BgScrolling>("bgScrollling")
        .add<ScrollScript>("ScrollScript");
    // Props that answer a tap while the child waits
    r.add<TapReaction>("TapReaction");
    // Keepers and shared objects
    r.add<BgSoundController>("BgSoundController").add<NextButton>("NextButton").add<Guide>("Guide");
    // The child's own journey
    r.add<JourneyStrip>("JourneyStrip").add<BottleLabel>("BottleLabel");
}

}  // namespace shell
