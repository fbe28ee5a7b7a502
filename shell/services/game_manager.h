#pragma once
// The game state that outlives a scene script: counters and flags that several behaviours of
// one scene share, the once-per-run guard of the advertising start-up and the rate-us counter.
// A plain object, not a scene object: scene loads do not touch it, and it lives from its first
// use to the end of its World (a World-owned service). Nothing in it is stored on the device;
// each scene that uses a field sets it at its own start. Main thread only.

namespace eng {
class World;
}

namespace shell {

class GameManager {
public:
    /// The game state of `world`, made on first use and destroyed with the World.
    static GameManager& Instance(eng::World& world);

    /// True until the title screen has started the advertising manager in this World.
    bool Ads_Intialize = true;

    /// Step counter of the current scene: planting spot or trees watered (orchard), olives in
    /// a batch (washing and oil extraction).
    int mudcount = 0;
    /// Tree 1, 2 or 3 has been watered (orchard); the watering can's hint arrows follow them.
    bool tree1 = false;
    bool tree2 = false;
    bool tree3 = false;
    /// Capping scene: false while the capping lever is the step, true once the stamping lever is.
    bool LiverBtnz = false;
    /// Washing scene: the first of the two belt runs has ended.
    bool CheckProcess = false;
    /// Times the rate-us check has run on this device; copied from and to the preference
    /// "rateUsCheck" by the leaf-separation scene.
    int currentaddnumber = 0;
};

}  // namespace shell
