#pragma once
// Base of every scene script (farming, driving, washing, ...): the shared cues as one-line
// steps, so a script reads like the scene it plays and never carries a copy of them.
//
//   class farming : public shell::SceneScript<farming> {
//   public:
//       static void operations(eng::Operations<farming>& ops) {
//           ops.add("aajaNext", &farming::aajaNext).add("nextBtn", &farming::nextBtn);
//       }
//       void Start() override { levelStartCue(); ... }
//       void aajaNext() { praiseCue(); nextButtonEntrance(); }
//       void nextBtn() { world().loadNextScene(); }  // the scene after this one in scenes/chain.json
//       void downArrow(float pX, float pY) { placeHintArrow(pX, pY); }
//   };
//
// The every-frame hook forces landscape; a script with an every-frame step of its own calls
// SceneScript::Update() first. The Next button that the scene includes from shared/next calls
// the script's `nextBtn` by itself (see NextButton). Scripts with a loading bar also inherit
// LoadingBar (shell/scene/loading_bar.h).

#include "engine/core/behaviour.h"
#include "engine/core/platform.h"
#include "engine/core/world.h"
#include "shell/scene/cues.h"

namespace shell {

template <class T>
class SceneScript : public eng::Script<T> {
public:
    void Update() override { forceLandscape(); }

protected:
    void forceLandscape() { this->world().platform().setLandscape(); }

    void praiseCue() { shell::praiseCue(this->world()); }
    void praiseVoice() { shell::praiseVoice(this->world()); }
    void levelStartCue() { shell::levelStartCue(this->world()); }
    /// Slides "Next" up to local y -2.48, at the x the scene data gives it.
    void nextButtonEntrance() { shell::nextButtonEntrance(this->world()); }
    /// The hint arrow placement; `how` gives this scene's difference, if any.
    void placeHintArrow(float pX, float pY, ArrowPlacement how = {}) {
        shell::placeHintArrow(this->world(), pX, pY, how);
    }
};

}  // namespace shell
