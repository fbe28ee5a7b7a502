#include "frontend/rate_us.h"

#include "engine/core/button.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "engine/core/platform.h"

namespace frontend {

void RateUs::operations(eng::Operations<RateUs>& ops) { ops.add("BtnYes", &RateUs::BtnYes).add("BtnNo", &RateUs::BtnNo); }

void RateUs::fields(eng::Fields<RateUs>& f) {
    f.add("rateUsBox", &RateUs::rateUsBox).add("nextBtn", &RateUs::nextBtn).add("rateUsLink", &RateUs::rateUsLink);
}

void RateUs::giveNextBack() {
    nextBtn->setActive(true);
    if (auto* b = nextBtn->behaviour<eng::Button>()) b->setEnabled(true);
}

// "rated" is stored first: a device without a store app must not ask again either.
void RateUs::BtnYes() {
    world().prefs().set(eng::settings::rated, 1);
    world().platform().openLink("market://details?id=" + rateUsLink);
    giveNextBack();
    rateUsBox->setActive(false);
}

void RateUs::BtnNo() {
    rateUsBox->setActive(false);
    giveNextBack();
}

}  // namespace frontend
