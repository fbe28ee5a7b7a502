/*
 * Plays the break voice when the scene starts and hands the Continue operation to
 * `BreakReminder::resume`, which picks the scene to load.
 */
#include "frontend/breakscene.h"

#include "frontend/break_reminder.h"
#include "shell/scene/scene_objects.h"

namespace frontend {

void breakscene::operations(eng::Operations<breakscene>& ops) { ops.add("Continue", &breakscene::Continue); }

void breakscene::Start() { shell::playSound(world(), "BreakVoice"); }

void breakscene::Continue() { BreakReminder::resume(world()); }

}  // namespace frontend
