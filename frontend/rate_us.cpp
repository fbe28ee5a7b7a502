/*
 * Offers a way to the store page and gives the Next button back whichever answer is chosen. Start
 * fits the box to whether a link exists, and BtnYes works the link out again when tapped. Only the
 * yes answer is remembered.
 */
#include "frontend/rate_us.h"

#include "engine/core/button.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "frontend/store_link.h"
#include "shell/scene/scene_objects.h"

namespace frontend {

void RateUs::operations(eng::Operations<RateUs>& ops) {
    ops.add("BtnYes", &RateUs::BtnYes).add("BtnNo", &RateUs::BtnNo);
}

void RateUs::fields(eng::Fields<RateUs>& f) {
    f.add("rateUsBox", &RateUs::rateUsBox)
        .add("nextBtn", &RateUs::nextBtn)
        .add("rateUsLink", &RateUs::rateUsLink)
        .add("webPage", &RateUs::webPage);
}

void RateUs::Start() {
    if (!storeLink(world(), rateUsLink, webPage).empty()) return;
    if (eng::Object* yes = shell::findUnder(world(), *rateUsBox, "RateUsYes")) yes->setActive(false);
    // Zero x centres the button that is left, and its height is kept.
    if (eng::Object* no = shell::findUnder(world(), *rateUsBox, "RateUsNo"))
        no->setLocalPosition({0, no->localPosition().y, 0});
}

void RateUs::giveNextBack() {
    nextBtn->setActive(true);
    // Next needs both: an active object and an enabled button.
    if (auto* b = nextBtn->behaviour<eng::Button>()) b->setEnabled(true);
}

// "rated" is stored first: a device without a store app must not ask again either.
void RateUs::BtnYes() {
    world().prefs().set(eng::settings::rated, 1);
    // An empty link opens nothing, yet the box still closes.
    if (std::string link = storeLink(world(), rateUsLink, webPage); !link.empty()) world().platform().openLink(link);
    giveNextBack();
    rateUsBox->setActive(false);
}

void RateUs::BtnNo() {
    rateUsBox->setActive(false);
    giveNextBack();
}

}  // namespace frontend
