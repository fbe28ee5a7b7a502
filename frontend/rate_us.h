#pragma once
// The rate-us box of the leaf-separation scene. Its yes button reaches `BtnYes` through the
// parental gate (scenes/frontend/rateus.json), since it leaves the game for the store: the
// store app where the device has one, else the store's https page (frontend/store_link.h).
// With neither, "Rate it" is hidden and "Not now" stands alone in the middle.

#include <string>

#include "engine/core/behaviour.h"

namespace frontend {

class RateUs : public eng::Script<RateUs> {
public:
    eng::ObjectRef rateUsBox;
    eng::ObjectRef nextBtn;
    std::string rateUsLink;  ///< the game's id in the store
    std::string webPage;  ///< the game's https page in the store, for a browser

    static void operations(eng::Operations<RateUs>& ops);
    static void fields(eng::Fields<RateUs>& f);

    void Start() override;
    void BtnYes();
    void BtnNo();

private:
    void giveNextBack();
};

}  // namespace frontend
