#include "ge/TyGeCurve3d.h"
#include "ge/TyGeEntity3d.h"

TyGeEntity3d::~TyGeEntity3d() = default;

TyGeCurve3d::~TyGeCurve3d() = default;
