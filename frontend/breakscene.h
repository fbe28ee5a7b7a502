#pragma once
// The break screen "break": a calm picture, "Time for a break!" spoken once, and a Continue
// button behind the grown-ups' gate, whose pass calls `Continue`: the game goes on with the
// scene that was held back (see BreakReminder).

#include "shell/scene/scene_script.h"

namespace frontend {

class breakscene : public shell::SceneScript<breakscene> {
public:
    static void operations(eng::Operations<breakscene>& ops);

    void Start() override;
    void Continue();
};

}  // namespace frontend
