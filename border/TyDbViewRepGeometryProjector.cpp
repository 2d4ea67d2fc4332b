#include "border/TyDbViewRepGeometryProjector.h"

TyDbViewRepGeometryProjector::TyDbViewRepGeometryProjector() = default;

TyDbViewRepGeometryProjector::~TyDbViewRepGeometryProjector() = default;
