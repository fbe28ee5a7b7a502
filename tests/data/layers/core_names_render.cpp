// Compiled with the include root of engine/core only (CMakeLists.txt): must not find this.
#include "engine/render/scene_renderer.h"
