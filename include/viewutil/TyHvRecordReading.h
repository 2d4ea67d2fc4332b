#pragma once
// The one toolkit through which every reader of the module's filed records takes its groups and
// checks the counts it reads before it trusts them.
#include "db/TyResbuf.h"
#include "db/TyrnErrorStatus.h"

#include <cstdint>

class TyDbDwgFiler;
class TyDbDxfFiler;

// Reads the next group, which must carry `groupCode`. A failed read answers its status; a group
// of another code is pushed back, so that the caller's caller can still see it, and answers
// eBadDxfSequence.
Tyrn::ErrorStatus tyhvReadDxfGroup(TyDbDxfFiler* pFiler, int groupCode, resbuf& item);

// Whether the binary filer can tell how much it still holds: only a filer with a position can.
// Any other answers 0 bytes left, which means "unknown", not "nothing".
bool tyhvKnowsWhatIsLeft(TyDbDwgFiler* pFiler);

// A count read from a record sizes nothing until it is checked. Negative is eNegativeCount.
// Every element of a count takes at least one byte (in text filing one item), so a count above
// what the filer still holds is damage, eEndOfFile; a count equal to it fits. A filer that cannot
// tell what is left lets every other count pass: the element reads then fail at its end.
// The binary check also makes its refusal the filer's status, so that the first error sticks;
// the text check only answers it. Only a text filer that keeps its items in memory can tell.
Tyrn::ErrorStatus tyhvCheckDwgCount(TyDbDwgFiler* pFiler, int64_t count);
Tyrn::ErrorStatus tyhvCheckDxfCount(TyDbDxfFiler* pFiler, int64_t count);
