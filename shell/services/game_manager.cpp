/*
 * Hands out the one GameManager that the world's services hold.
 */
#include "shell/services/game_manager.h"

#include "engine/core/world.h"

namespace shell {

GameManager& GameManager::Instance(eng::World& world) { return world.service<GameManager>(); }

}  // namespace shell
