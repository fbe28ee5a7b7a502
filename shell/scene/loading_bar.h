#pragma once
// The loading bar that covers a scene change or a full-screen advertisement. A scene script
// that runs one inherits LoadingBar next to its SceneScript base, so that the scene data sets
// the fields by their names, and adds them to its field table:
//
//   class driving : public shell::SceneScript<driving>, public shell::LoadingBar {
//   public:
//       static void fields(eng::Fields<driving>& f) { shell::LoadingBar::addFields(f); }
//       void Start() override { resetLoadingBar(); runLoadingBar(); ... }
//       void Update() override {
//           SceneScript::Update();
//           if (stepLoadingBar(deltaTime())) loadingDone();  // the scene's completion action
//       }
//   };
//
// The bar fills from the left in about 3.3 s and completes once, on the first frame whose
// starting width is above 1, whatever the frame time. It runs once per scene.

#include "engine/core/operations.h"

namespace shell {

struct LoadingBar {
    /// The panel that covers the screen; inactive in the scene data.
    eng::ObjectRef Loading;
    /// The bar's fill: a clipped sprite.
    eng::ObjectRef fill;
    /// True while the bar is filling.
    bool isok = false;

    template <class T>
    static void addFields(eng::Fields<T>& f) {
        f.template add<eng::ObjectRef>("Loading", &T::Loading)
            .template add<eng::ObjectRef>("fill", &T::fill)
            .template add<bool>("isok", &T::isok);
    }

    /// Scene start: the clip becomes (0, 0, 0, 1), so nothing of the bar is drawn.
    void resetLoadingBar();
    /// Shows the panel and starts filling.
    void runLoadingBar();
    /// Every frame, after the orientation: while filling, widens the clip by 0.3 x `dt` as long
    /// as its width is at most 1. True on the one frame the bar completes; the caller then
    /// runs its completion action.
    bool stepLoadingBar(float dt);
};

}  // namespace shell
