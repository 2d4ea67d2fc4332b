#pragma once
// The one toolkit through which every reader of the module's filed records takes its groups and
// checks the counts it reads before it trusts them.
#include "db/TyDbObjectId.h"
#include "db/TyResbuf.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

#include <cstdint>

class TyDbDwgFiler;
class TyDbDxfFiler;
class TyDbObject;

// Reads the next group, which must carry `groupCode`. A failed read answers its status; a group
// of another code is pushed back, so that the caller's caller can still see it, and answers
// eBadDxfSequence.
Tyrn::ErrorStatus tyhvReadDxfGroup(TyDbDxfFiler* pFiler, int groupCode, resbuf& item);
// Each reads the next group as tyhvReadDxfGroup does and takes its value, as the group's kind
// holds it: the target is set only on success. An id comes bound in the filer's database.
Tyrn::ErrorStatus tyhvReadDxfInt32(TyDbDxfFiler* pFiler, int groupCode, int32_t& value);
Tyrn::ErrorStatus tyhvReadDxfUInt32(TyDbDxfFiler* pFiler, int groupCode, uint32_t& value);
Tyrn::ErrorStatus tyhvReadDxfUInt8(TyDbDxfFiler* pFiler, int groupCode, uint8_t& value);
Tyrn::ErrorStatus tyhvReadDxfBool(TyDbDxfFiler* pFiler, int groupCode, bool& value);
Tyrn::ErrorStatus tyhvReadDxfObjectId(TyDbDxfFiler* pFiler, int groupCode, TyDbObjectId& value);
// Takes the subclass marker of `subclassName`, as TyDbDxfFiler::atSubclassData does. A filer
// that failed answers its own status; a record without the marker, eMissingDxfField.
Tyrn::ErrorStatus tyhvReadDxfSubclass(TyDbDxfFiler* pFiler, const char16_t* subclassName);

// A text the module files in a text group must read back from one: a group's text ends at its
// first NUL character, and the text form's UTF-8 has no form for a surrogate without its pair,
// so a text holding either is not stored (the binary filers refuse both on read too).
bool tyhvTextGroupCanHold(const TyString& text);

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

// A round-trip section of an object, read in two steps so that a reader can make all it takes
// from the section before anything changes: tyhvReadRoundTripSection copies the section's value
// list (freed with tyutRelRb; null for an empty section) and finds its entry, changing nothing;
// eKeyNotFound when the object holds no such section. tyhvRemoveRoundTripSection then takes the
// entry out of the object's extension dictionary and erases it.
Tyrn::ErrorStatus tyhvReadRoundTripSection(const TyDbObject* pObject, const char16_t* sectionName, resbuf*& pChain,
                                           TyDbObjectId& sectionId);
Tyrn::ErrorStatus tyhvRemoveRoundTripSection(const TyDbObject* pObject, const TyDbObjectId& sectionId);
