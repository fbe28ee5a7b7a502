#pragma once
// The child's own label for its bottle, chosen in the capping scene while the first bottle
// rides in: a little board of four pictures (sun, heart, star, flower), each a button that
// calls `Choose` with its number (Journey::Label). One tap chooses: the picture grows, the
// others fade, a sparkle and a sound answer, and the board goes `leaveSeconds` later. A child
// who does nothing, and the autoplay, get one at random after `wait` seconds, so the scene
// never waits for it; the stamped bottles and the packed ones then carry it (BottleLabel).
//
// No step of the scene: it carries no prompt, so the guide never points at it, and its
// buttons lie clear of the levers.

#include "engine/core/behaviour.h"

namespace factory {

class LabelChoice : public eng::Script<LabelChoice> {
public:
    /// The board with the four buttons "Label1" to "Label4" (numbers 1 to 4).
    eng::ObjectRef board;
    float wait = 5;  ///< seconds before one is chosen at random
    float leaveSeconds = 1.4f;

    static void operations(eng::Operations<LabelChoice>& ops);
    static void fields(eng::Fields<LabelChoice>& f);

    void Start() override;
    void Update() override;

    void Choose(int label);

private:
    eng::Object& button(int label);
    float m_t = 0;
    int m_chosen = 0;
    float m_leaveAt = -1;
};

}  // namespace factory
