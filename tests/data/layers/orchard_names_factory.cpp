// Compiled with the include root of orchard/ only (CMakeLists.txt): must not find this.
#include "factory/packing.h"
