#pragma once
// The default scenario's pick of a view curve: the user picks the hole's circle in the projected
// view, and the host prints the edge path the curve's identity names.
#include "TyHostStep.h"

class TyDbDatabase;

TyHostStep tyHostPrintProjectedCircleEdgePath(TyDbDatabase* pDatabase);
