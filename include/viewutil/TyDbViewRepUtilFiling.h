#pragma once
// TyDbViewRepUtil's one on-disk form of GUIDs, unsigned 64-bit values and lists of them, in
// binary and group-code filing, and the small conversions that travel with them: handles and
// 64-bit values, 64-bit values and decimal text, and the merge and sort of object-id arrays.
#include "TyHvExport.h"
#include "db/TyDbHandle.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"
#include "win/TyWinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class TyDbDwgFiler;
class TyDbDxfFiler;

namespace TyDbViewRepUtil {

// A 64-bit value takes the form of the filer's drawing format version, asked anew for every
// value: up to 27 the high and then the low 32-bit half (binary UInt32 twice, groups 91 and
// 92), from 28 one 64-bit value (binary UInt64, group 160). A GUID is Data1, Data2, Data3 and
// the eight bytes of Data4 in every version (groups 90, 70, 70 and eight times 280); a list is
// its element count (binary UInt32, group 90) followed by its elements.
//
// The writers answer the filer's status once everything is written.
Tyrn::ErrorStatus dwgOutGuid(TyDbDwgFiler* pFiler, const GUID& guid);
Tyrn::ErrorStatus dwgOutUInt64(TyDbDwgFiler* pFiler, const uint64_t& value);
Tyrn::ErrorStatus dwgOutUInt64Vector(TyDbDwgFiler* pFiler, const std::vector<uint64_t>& values);
Tyrn::ErrorStatus dxfOutGuid(TyDbDxfFiler* pFiler, const GUID& guid);
Tyrn::ErrorStatus dxfOutUInt64(TyDbDxfFiler* pFiler, const uint64_t& value);
Tyrn::ErrorStatus dxfOutUInt64Vector(TyDbDxfFiler* pFiler, const std::vector<uint64_t>& values);

// The binary readers answer the filer's status, so a failure anywhere is reported once the filer
// recorded it. The GUID takes its fields in order up to the first failed read; the 64-bit value
// is stored only when all of it was read. The list's content is replaced by the elements read
// before the first failed one; a count larger than what the filer still holds (where the filer
// can tell) is damage: the filer's status becomes eEndOfFile and the list is left empty.
Tyrn::ErrorStatus dwgInGuid(TyDbDwgFiler* pFiler, GUID& guid);
Tyrn::ErrorStatus dwgInUInt64(TyDbDwgFiler* pFiler, uint64_t& value);
Tyrn::ErrorStatus dwgInUInt64Vector(TyDbDwgFiler* pFiler, std::vector<uint64_t>& values);

// The group-code readers end at the first item that fails to read, with that read's status, or
// that has another group code than the one due, with eBadDxfSequence: that item is pushed back
// for the caller's next read. Otherwise they answer the filer's status. The GUID keeps the
// fields read before the failing item; the 64-bit value is stored only after its last group.
// The list is left as it was when its count group fails or holds a negative count
// (eNegativeCount); once the elements start, it holds those read before the failing one.
Tyrn::ErrorStatus dxfInGuid(TyDbDxfFiler* pFiler, GUID& guid);
Tyrn::ErrorStatus dxfInUInt64(TyDbDxfFiler* pFiler, uint64_t& value);
Tyrn::ErrorStatus dxfInUInt64Vector(TyDbDxfFiler* pFiler, std::vector<uint64_t>& values);

// The handle's value: high half times 2^32 plus low half; and back, unchanged.
TYHV_EXPORT uint64_t handle2UInt64(const TyDbHandle& handle);
TYHV_EXPORT TyDbHandle UInt642Handle(uint64_t value);

// The decimal text of the value's low 32 bits taken as a signed number, with a minus sign when
// bit 31 is set; the empty string for 0. Every value from 0 to 2,147,483,647 comes back
// unchanged through tyHvStringToUInt64.
TYHV_EXPORT std::u16string uInt64ToTyHvString(uint64_t value);
// The text read as a signed decimal number as the C library's wide-text conversion reads it
// (leading white space, an optional sign, the digits up to the first other character; 0 without
// digits; the nearest limit outside the signed 32-bit range), widened with its sign: "-1" gives
// the largest unsigned 64-bit value. The empty string gives 0.
TYHV_EXPORT uint64_t tyHvStringToUInt64(const std::u16string& text);
// The unsigned decimal text of the whole value (up to 20 digits); the empty string for 0.
TyString uInt64ToTyString(uint64_t value);

// `first`, then every id of `second` that `first` does not hold, in order; ids repeated within
// `second` come as often as they occur there.
TyDbObjectIdArray mergeObjectIds(const TyDbObjectIdArray& first, const TyDbObjectIdArray& second);
// Ascending order of the ids' handles. An array already in that order, a null array and one of
// fewer than two ids are left untouched; otherwise the order of ids with equal handles is not
// kept.
TYHV_EXPORT void sortObjectIdArray(TyDbObjectIdArray* pIds);

}
