#pragma once
// The "leave the game?" dialog of the title screen, opened by the back key. It is shown and
// hidden by moving its object: to (0, 0, 0) when shown, to (10, 0, 0) when sent away.

#include "engine/core/behaviour.h"

namespace frontend {

class ExitDialog : public eng::Script<ExitDialog> {
public:
    /// The back key may open the dialog in `world` (true until cleared). The title screen
    /// clears it while its privacy policy panel is open.
    static bool& exitcheck(eng::World& world);

    eng::ObjectRef start_Privacy;
    eng::ObjectRef privacy_Policy;

    static void operations(eng::Operations<ExitDialog>& ops);
    static void fields(eng::Fields<ExitDialog>& f);

    void Start() override { exitcheck(world()) = true; }
    void Update() override;

    void BtnYes();
    void BtnNo();
};

}  // namespace frontend
