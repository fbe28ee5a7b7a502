/*
 * Moves the one "ShelfSparkle" burst to just above the tapped bottle before playing it, so the
 * bottles can share it.
 */
#include "frontend/shelf_bottle.h"

#include "engine/core/world.h"
#include "shell/scene/scene_objects.h"

namespace frontend {

void ShelfBottle::OnMouseDown() {
    eng::Object& burst = world().require("ShelfSparkle");
    eng::Vec3 at = object().position();
    burst.setPosition({at.x, at.y + 0.2f, at.z});
    shell::playParticles(world(), "ShelfSparkle");
    shell::playSound(world(), "madethis");
}

}  // namespace frontend
