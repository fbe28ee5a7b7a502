#pragma once
// Stands in front of every way out of the game: a grown-up must keep a finger on the pad for
// `holdSeconds` while a ring of segments lights up; letting go starts over. Only then is
// `onPass` called on `targetObject`. A small child taps; it does not hold still for 3 s.
//
// The behaviour sits on an always-active object; `panel` (inactive while closed) holds the
// backdrop, the text, the pad and the ring, whose children are the segments.

#include <string>

#include "engine/core/behaviour.h"

namespace frontend {

class ParentalGate : public eng::Script<ParentalGate> {
public:
    eng::ObjectRef panel;
    eng::ObjectRef pad;
    eng::ObjectRef ring;
    eng::ObjectRef targetObject;
    std::string onPass;
    float holdSeconds = 3;

    static void operations(eng::Operations<ParentalGate>& ops);
    static void fields(eng::Fields<ParentalGate>& f);

    void Update() override;
    /// Opens the gate with an empty ring.
    void Ask();
    /// Closes it without passing.
    void Cancel();

    float held() const { return m_held; }

private:
    void showRing(float progress);
    float m_held = 0;
};

}  // namespace frontend
