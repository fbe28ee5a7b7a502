#pragma once
// The truck scene "drivig", on "DrivingFactory": the loading bar, then three baskets that slide
// in one by one for the child to drag into the truck's door ("door", truckLoad), the tap that
// closes the door, the ten-second drive to the factory with the camera following, the praise
// and the Next button, which loads the next scene of the chain.

#include <string>

#include "shell/scene/loading_bar.h"
#include "shell/scene/scene_script.h"

namespace orchard {

class driving : public shell::SceneScript<driving>, public shell::LoadingBar {
public:
    /// The basket brought in last: the one that becomes draggable when its move ends.
    std::string name1;

    static void operations(eng::Operations<driving>& ops);
    static void fields(eng::Fields<driving>& f);

    void Start() override;
    void Update() override;

    /// Slides the basket `name` to the loading spot (-3.22, -2.29); `Add_drag` follows when it
    /// arrives. Called by the loading bar's end and by truckLoad for the next basket.
    void aajabasket(const std::string& name);
    void Add_drag();
    /// The tap on the door once the three baskets are aboard: it closes and the truck drives.
    void doorBtn();
    void StopTire();
    void aajaNext();
    void nextBtn();

private:
    void loadingDone();
};

}  // namespace orchard
