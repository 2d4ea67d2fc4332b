// Scale-factor constants.
#include "ge/TyGeScale3d.h"

const TyGeScale3d TyGeScale3d::kIdentity(1.0, 1.0, 1.0);
