// Compiled with the include root of shell/ only (CMakeLists.txt): must not find this.
#include "frontend/rate_us.h"
