#pragma once
// Reading the group-code items of the model-documentation records: the next item of an expected
// group, or eBadDxfSequence with the item pushed back.
#include "db/TyDbDxfFiler.h"
#include "db/TyResbuf.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyString.h"

Tyrn::ErrorStatus tymdDxfInItem(TyDbDxfFiler* pFiler, int groupCode, resbuf& item);
Tyrn::ErrorStatus tymdDxfInPoint(TyDbDxfFiler* pFiler, int groupCode, TyGePoint3d& point);
Tyrn::ErrorStatus tymdDxfInVector(TyDbDxfFiler* pFiler, int groupCode, TyGeVector3d& vector);
Tyrn::ErrorStatus tymdDxfInDouble(TyDbDxfFiler* pFiler, int groupCode, double& value);
Tyrn::ErrorStatus tymdDxfInString(TyDbDxfFiler* pFiler, int groupCode, TyString& text);
