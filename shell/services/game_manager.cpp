#include "shell/services/game_manager.h"

namespace shell {

GameManager& GameManager::Instance() {
    if (!instance) instance = new GameManager();
    return *instance;
}

}  // namespace shell
