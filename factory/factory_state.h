#pragma once
// What the behaviours of one factory scene share, and the rate-us counter of the leaf
// separation. A World-owned service (World::service<T>()), made on first use; each scene that
// uses a field sets it at its own start. Nothing in it is stored on the device. Main thread only.

namespace factory {

struct FactoryState {
    /// Olives in a batch of the washing and oil-extraction scenes (3 there).
    int mudcount = 0;
    /// Capping scene: false while the capping lever is the step, true once the stamping lever is.
    bool LiverBtnz = false;
    /// Washing scene: the first of the two belt runs has ended.
    bool CheckProcess = false;
    /// Times the rate-us check has run on this device; copied from and to the preference
    /// "rateUsCheck" by the leaf-separation scene.
    int currentaddnumber = 0;
};

}  // namespace factory
