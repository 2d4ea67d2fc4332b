/*
 * Reads and writes the small pieces that entity data is built from: class versions, single values,
 * counts, positions and pairs of angles. Each text value goes through readGroup, which takes the
 * next item and checks its group code, so values must be read in the order they were written.
 * Position readers check the version before they touch the point. Position and count readers work
 * on a local first, so a failure leaves the caller's variable as it was.
 */
#include "TyDbCurveFiling.h"

#include "db/TyDb.h"
#include "db/TyResbuf.h"

namespace {

Tyrn::ErrorStatus readGroup(TyDbDxfFiler* pFiler, int groupCode, resbuf& item)
{
    // Cleared first, so that nothing from an earlier read can be taken for a value of this one.
    item = resbuf{};
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    // An item of another group has been consumed all the same and is not put back here, so a
    // caller cannot simply try again with a second group code.
    return item.restype == groupCode ? Tyrn::eOk : Tyrn::eBadDxfSequence;
}

Tyrn::ErrorStatus checkedVersion(int16_t version)
{
    // With the current version at 1, a 2 gives eMakeMeProxy, a 0 or a negative number gives
    // eInvalidInput, and only 1 goes on.
    if (version > kTyDbCurveClassVersion)
        return Tyrn::eMakeMeProxy;
    return version < 1 ? Tyrn::eInvalidInput : Tyrn::eOk;
}

}

Tyrn::ErrorStatus tydbDwgInClassVersion(TyDbDwgFiler* pFiler)
{
    int16_t version = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readInt16(&version); es != Tyrn::eOk)
        return es;
    return checkedVersion(version);
}

Tyrn::ErrorStatus tydbDwgOutClassVersion(TyDbDwgFiler* pFiler)
{
    return pFiler->writeInt16(kTyDbCurveClassVersion);
}

Tyrn::ErrorStatus tydbDxfInSubclass(TyDbDxfFiler* pFiler, const char16_t* subclassName)
{
    if (pFiler->atSubclassData(subclassName))
        return Tyrn::eOk;
    // A missing marker and a failed read look alike at this point, so the filer's status is asked
    // first to keep a real read error from being reported as a missing field.
    return pFiler->filerStatus() != Tyrn::eOk ? pFiler->filerStatus() : Tyrn::eMissingDxfField;
}

Tyrn::ErrorStatus tydbDxfInClassVersion(TyDbDxfFiler* pFiler, const char16_t* subclassName)
{
    if (const Tyrn::ErrorStatus es = tydbDxfInSubclass(pFiler, subclassName); es != Tyrn::eOk)
        return es;
    int16_t version = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt16(pFiler, kTyDbCurveVersionGroup, version); es != Tyrn::eOk)
        return es;
    return checkedVersion(version);
}

Tyrn::ErrorStatus tydbDxfOutClassVersion(TyDbDxfFiler* pFiler, const char16_t* subclassName)
{
    // The marker has to precede the version, because tydbDxfInClassVersion looks for them in that
    // order.
    pFiler->writeSubclassData(subclassName);
    return pFiler->writeInt16(kTyDbCurveVersionGroup, kTyDbCurveClassVersion);
}

Tyrn::ErrorStatus tydbDxfInPoint(TyDbDxfFiler* pFiler, int groupCode, TyGePoint3d& point)
{
    resbuf item;
    if (const Tyrn::ErrorStatus es = readGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    point.set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tydbDxfInVector(TyDbDxfFiler* pFiler, int groupCode, TyGeVector3d& vector)
{
    resbuf item;
    if (const Tyrn::ErrorStatus es = readGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    vector.set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tydbDxfInDouble(TyDbDxfFiler* pFiler, int groupCode, double& value)
{
    resbuf item;
    if (const Tyrn::ErrorStatus es = readGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    value = item.resval.rreal;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tydbDxfInInt16(TyDbDxfFiler* pFiler, int groupCode, int16_t& value)
{
    resbuf item;
    if (const Tyrn::ErrorStatus es = readGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    value = item.resval.rint;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tydbDxfInInt32(TyDbDxfFiler* pFiler, int groupCode, int32_t& value)
{
    resbuf item;
    if (const Tyrn::ErrorStatus es = readGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    value = item.resval.rlong;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tydbDxfInInt64(TyDbDxfFiler* pFiler, int groupCode, int64_t& value)
{
    resbuf item;
    if (const Tyrn::ErrorStatus es = readGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    value = item.resval.mnInt64;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tydbDxfInBool(TyDbDxfFiler* pFiler, int groupCode, bool& value)
{
    resbuf item;
    if (const Tyrn::ErrorStatus es = readGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    // The flag travels as a 16-bit integer, and any value other than 0 counts as true.
    value = item.resval.rint != 0;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tydbDxfInHandle(TyDbDxfFiler* pFiler, int groupCode, TyDbHandle& handle)
{
    resbuf item;
    if (const Tyrn::ErrorStatus es = readGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    // The null test guards the parse. Missing text and text that is not a handle both end as
    // eInvalidInput.
    if (!item.resval.rstring || !TyDbHandle::parse(item.resval.rstring, handle))
        return Tyrn::eInvalidInput;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tydbDxfInString(TyDbDxfFiler* pFiler, int groupCode, TyString& text)
{
    resbuf item;
    if (const Tyrn::ErrorStatus es = readGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    // Here a null string is read as empty text, not as an error as in the handle reader.
    text = TyString(item.resval.rstring ? item.resval.rstring : u"");
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tydbDxfInId(TyDbDxfFiler* pFiler, int groupCode, TyDbObjectId& id)
{
    resbuf item;
    if (const Tyrn::ErrorStatus es = readGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    tydbGetObjectId(id, item.resval.rlname);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tydbDwgInCount(TyDbDwgFiler* pFiler, size_t minBytesPerItem, int32_t& count)
{
    int32_t read = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readInt32(&read); es != Tyrn::eOk)
        return es;
    // Bounds the count by what the data could hold before a caller sizes anything by it: with 100
    // bytes left and at least 24 per item, 4 is accepted and 5 refused. The sign is tested first,
    // as a negative number cast to size_t becomes huge. minBytesPerItem must not be 0, since it is
    // the divisor.
    if (read < 0 || size_t(read) > pFiler->bytesLeft() / minBytesPerItem)
        return Tyrn::eInvalidInput;
    count = read;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tydbDxfInCount(TyDbDxfFiler* pFiler, int groupCode, int32_t limit, int32_t& count)
{
    int32_t read = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt32(pFiler, groupCode, read); es != Tyrn::eOk)
        return es;
    // The limit comes from the caller and is itself allowed: a limit of 10 accepts 10 and refuses
    // 11.
    if (read < 0 || read > limit)
        return Tyrn::eInvalidInput;
    count = read;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tydbDwgOutPosition(TyDbDwgFiler* pFiler, const TyGePoint3d& position)
{
    tydbDwgOutClassVersion(pFiler);
    pFiler->writePoint3d(position);
    // Neither write's own result is looked at; the filer's status answers for both.
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus tydbDwgInPosition(TyDbDwgFiler* pFiler, TyGePoint3d& position)
{
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    // Read into a local so that a failure halfway cannot leave a partly changed position with the
    // caller.
    TyGePoint3d read;
    if (const Tyrn::ErrorStatus es = pFiler->readPoint3d(&read); es != Tyrn::eOk)
        return es;
    position = read;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tydbDxfOutPosition(TyDbDxfFiler* pFiler, const char16_t* subclassName, const TyGePoint3d& position)
{
    tydbDxfOutClassVersion(pFiler, subclassName);
    pFiler->writePoint3d(TyDb::kDxfXCoord, position);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus tydbDxfInPosition(TyDbDxfFiler* pFiler, const char16_t* subclassName, TyGePoint3d& position)
{
    // The marker and version are consumed here, which leaves the filer at the point that
    // tydbDxfOutPosition writes next.
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, subclassName); es != Tyrn::eOk)
        return es;
    TyGePoint3d read;
    if (const Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, TyDb::kDxfXCoord, read); es != Tyrn::eOk)
        return es;
    position = read;
    return Tyrn::eOk;
}

void tydbDwgOutAngles(TyDbDwgFiler* pFiler, double startAngle, double endAngle)
{
    pFiler->writeDouble(startAngle);
    pFiler->writeDouble(endAngle);
}

// Nothing is returned, so the caller has to check the filer's status before relying on either
// angle.
void tydbDwgInAngles(TyDbDwgFiler* pFiler, double& startAngle, double& endAngle)
{
    pFiler->readDouble(&startAngle);
    pFiler->readDouble(&endAngle);
}

// The start is written before the end because tydbDxfInAngles expects the groups in that order.
void tydbDxfOutAngles(TyDbDxfFiler* pFiler, int startGroup, int endGroup, double startAngle, double endAngle)
{
    pFiler->writeDouble(startGroup, startAngle);
    pFiler->writeDouble(endGroup, endAngle);
}

Tyrn::ErrorStatus tydbDxfInAngles(TyDbDxfFiler* pFiler, int startGroup, int endGroup, double& startAngle,
                                  double& endAngle)
{
    // Both angles go straight into the caller's variables: if the end group fails, startAngle has
    // already been replaced.
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, startGroup, startAngle); es != Tyrn::eOk)
        return es;
    return tydbDxfInDouble(pFiler, endGroup, endAngle);
}
