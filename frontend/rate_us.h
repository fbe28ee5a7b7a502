#pragma once
// The rate-us box of the leaf-separation scene. Its yes button reaches `BtnYes` through the
// parental gate (scenes/frontend/rateus.json), since it leaves the game for the store.

#include <string>

#include "engine/core/behaviour.h"

namespace frontend {

class RateUs : public eng::Script<RateUs> {
public:
    eng::ObjectRef rateUsBox;
    eng::ObjectRef nextBtn;
    std::string rateUsLink;  ///< the game's id in the store

    static void operations(eng::Operations<RateUs>& ops);
    static void fields(eng::Fields<RateUs>& f);

    void BtnYes();
    void BtnNo();

private:
    void giveNextBack();
};

}  // namespace frontend
