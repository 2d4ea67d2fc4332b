// The filed forms of the body-occurrence snapshot: binary and text, in the current form and in
// the form of drawings older than version 30, and the value chain of a source's round-trip
// section. Readers read into locals and take an element only when all of it was read.
#include "sources/TyDbViewRepModelSpaceBodyOccurrenceSnapshot.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "output/TyHvGeDbFiling.h"
#include "viewutil/TyDbViewRepUtilFiling.h"
#include "viewutil/TyDbViewRepUtilSwitches.h"
#include "viewutil/TyHvRecordLists.h"
#include "viewutil/TyHvRecordReading.h"

namespace {

// Written ahead of the fields they belong to. Of these, only the segment's version steers a
// reader: in the older form it tells which of two flags says whether an object id follows. The
// others are read to get past them.
constexpr uint16_t kSegmentVersion = 1;
constexpr uint16_t kOccurrenceVersion = 0;
constexpr uint16_t kPathVersion = 0;
constexpr uint16_t kRecordVersion = 0;
constexpr uint16_t kXRefFileVersion = 0;
// Compared with the number of the drawing version: 29 still takes the older form, 30 the current
// one.
constexpr int kFirstCurrentDrawing = 30;
constexpr int kMatrixEntryGroup = TyDb::kDxfReal;

// A file of a drawing version below 30, whose records carry a flag beside each optional id.
bool isOlderDrawing(const TyDb::FilerType filerType, TyDb::TyDbDwgVersion version)
{
    // The filer type is part of the test, so an undo filer gets the current form whatever version
    // it reports. Writer and reader must both ask this, or their fields would differ.
    return filerType == TyDb::kFileFiler && int(version) < kFirstCurrentDrawing;
}

bool isOlderDrawing(const TyDbDwgFiler* pFiler)
{
    TyDb::MaintenanceReleaseVersion maintenance;
    return isOlderDrawing(pFiler->filerType(), pFiler->dwgVersion(maintenance));
}

bool isOlderDrawing(const TyDbDxfFiler* pFiler)
{
    TyDb::MaintenanceReleaseVersion maintenance;
    return isOlderDrawing(pFiler->filerType(), pFiler->dwgVersion(maintenance));
}

// On failure the caller's id stays as it was. The binary readers here ignore this status and look
// at the filer's, or at that of a later read, before they take anything.
Tyrn::ErrorStatus readDwgSoftId(TyDbDwgFiler* pFiler, TyDbObjectId& id)
{
    TyDbSoftPointerId read;
    if (const Tyrn::ErrorStatus es = pFiler->readSoftPointerId(&read); es != Tyrn::eOk)
        return es;
    id = read;
    return Tyrn::eOk;
}

// Handles travel as text in the text form. Text that does not parse gives eInvalidInput, and the
// caller's handle changes only after a successful parse.
Tyrn::ErrorStatus readDxfHandle(TyDbDxfFiler* pFiler, TyDbHandle& handle)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, TyDb::kDxfHandle, item); es != Tyrn::eOk)
        return es;
    TyDbHandle parsed;
    if (!TyDbHandle::parse(item.resval.rstring, parsed))
        return Tyrn::eInvalidInput;
    handle = parsed;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus readDxfText(TyDbDxfFiler* pFiler, int groupCode, TyString& text)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    text = TyString(item.resval.rstring);
    return Tyrn::eOk;
}

// ----- Round-trip chain

// Appends a made entry after the chain's last one; eOutOfMemory when none could be made.
Tyrn::ErrorStatus appendEntry(resbuf*& pLast, resbuf* pEntry)
{
    // A failed tyutBuildList arrives here as null, so callers can pass its result straight in.
    // pLast must point to an existing entry, as the new one is hung on its rbnext.
    if (!pEntry)
        return Tyrn::eOutOfMemory;
    pLast->rbnext = pEntry;
    pLast = pEntry;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus appendInt32(resbuf*& pLast, int32_t value)
{
    return appendEntry(pLast, tyutBuildList(TyDb::kDxfInt32, value, 0));
}

bool isOfGroup(const resbuf* pEntry, int groupCode)
{
    return pEntry && pEntry->restype == groupCode;
}

// The group-90 value due, moving past it; 0 without moving when it is missing.
int32_t takeInt32OrZero(resbuf*& pCurrent)
{
    if (!isOfGroup(pCurrent, TyDb::kDxfInt32))
        return 0;
    const int32_t value = pCurrent->resval.rlong;
    pCurrent = pCurrent->rbnext;
    return value;
}

// Round-trip elements sized by a count from the drawing: the list ends with the chain.
template <class Element>
void takeRoundTripElements(resbuf*& pCurrent, std::vector<Element>& elements)
{
    // A missing, zero or negative count yields no elements. Each element moves pCurrent past the
    // entries it takes, so the next begins where it stopped. With a count of 5 and a chain that
    // runs out after the second element, two are kept.
    const int32_t count = takeInt32OrZero(pCurrent);
    for (int32_t i = 0; i < count && pCurrent; ++i) {
        Element element;
        element.roundTripIn(pCurrent);
        elements.push_back(std::move(element));
    }
}

}

// ----- Path segment
//
// In model space the context is an external-reference block, filed as an id; undo records, which
// also keep cloud-design snapshots whose contexts are segment ids, carry the value as it is.

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyPathSegment::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    // dwgInFields must take the same steps under the same conditions, since the binary form holds
    // no field names to find the place by.
    pFiler->writeUInt16(kSegmentVersion);
    pFiler->writeHandle(handle);
    // The older form holds a null id, the context flag, the context id and a second flag that is
    // false. For version 1, written here, dwgInFields goes by the first flag; the second counts
    // for version 0 only.
    if (isOlderDrawing(pFiler)) {
        pFiler->writeSoftPointerId(TyDbObjectId());
        pFiler->writeBool(hasContext());
        pFiler->writeSoftPointerId(contextObjectId());
        pFiler->writeBool(false);
    } else if (pFiler->filerType() == TyDb::kUndoFiler) {
        pFiler->writeUInt64(contextId);
    } else {
        pFiler->writeSoftPointerId(contextObjectId());
    }
    // Here the object id depends on the context: a segment with a context is filed without its
    // object id and reads back with a null one.
    if (!hasContext())
        pFiler->writeSoftPointerId(objectId);
    return pFiler->filerStatus();
}

// Reads into locals and changes the segment only once the filer reports no error. The context
// comes before the object id because it, or its flag, decides whether an object id follows at all.
Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyPathSegment::dwgInFields(TyDbDwgFiler* pFiler)
{
    uint16_t version = 0;
    TyDbHandle readHandle;
    TyDbObjectId context;
    TyDbObjectId object;
    pFiler->readUInt16(&version);
    pFiler->readHandle(&readHandle);
    bool objectFollows = true;
    if (isOlderDrawing(pFiler)) {
        TyDbObjectId skipped;
        bool contextFlag = false;
        bool secondFlag = false;
        // Consumes the id that the writer fills with null; its value is not used, but leaving it
        // unread would shift the later fields.
        readDwgSoftId(pFiler, skipped);
        pFiler->readBool(&contextFlag);
        readDwgSoftId(pFiler, context);
        pFiler->readBool(&secondFlag);
        // The flag that counts depends on the segment's version: with version 1 and the flags
        // true, false no object id follows; with version 0 the same flags mean that one does.
        objectFollows = !(version == 0 ? secondFlag : contextFlag);
    } else if (pFiler->filerType() == TyDb::kUndoFiler) {
        uint64_t value = 0;
        pFiler->readUInt64(&value);
        // The undo form carries the raw 64-bit value, so zero, and not a flag, stands for no
        // context.
        context.setFromOldId(int64_t(value));
        objectFollows = value == 0;
    } else {
        readDwgSoftId(pFiler, context);
        objectFollows = context.isNull();
    }
    if (objectFollows)
        readDwgSoftId(pFiler, object);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    handle = readHandle;
    setContextObjectId(context);
    objectId = object;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyPathSegment::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writeInt32(TyDb::kDxfInt32, kSegmentVersion);
    pFiler->writeHandle(TyDb::kDxfHandle, handle);
    if (isOlderDrawing(pFiler)) {
        pFiler->writeObjectId(TyDb::kDxfSoftPointerId, TyDbObjectId());
        pFiler->writeBool(TyDb::kDxfBool, hasContext());
        pFiler->writeObjectId(TyDb::kDxfSoftPointerId, contextObjectId());
        pFiler->writeBool(TyDb::kDxfBool, false);
    } else if (pFiler->filerType() == TyDb::kUndoFiler) {
        pFiler->writeInt64(TyDb::kDxfInt64, int64_t(contextId));
    } else {
        pFiler->writeObjectId(TyDb::kDxfSoftPointerId, contextObjectId());
    }
    if (!hasContext())
        pFiler->writeObjectId(TyDb::kDxfSoftPointerId, objectId);
    return pFiler->filerStatus();
}

// Unlike the binary reader, this one checks each read on the spot: the first that fails ends the
// reading with its status, and the segment keeps its former values.
Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyPathSegment::dxfInFields(TyDbDxfFiler* pFiler)
{
    int32_t version = 0;
    TyDbHandle readHandle;
    TyDbObjectId context;
    TyDbObjectId object;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, version); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = readDxfHandle(pFiler, readHandle); es != Tyrn::eOk)
        return es;
    bool objectFollows = true;
    if (isOlderDrawing(pFiler)) {
        TyDbObjectId skipped;
        bool contextFlag = false;
        bool secondFlag = false;
        if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, TyDb::kDxfSoftPointerId, skipped); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = tyhvReadDxfBool(pFiler, TyDb::kDxfBool, contextFlag); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, TyDb::kDxfSoftPointerId, context); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = tyhvReadDxfBool(pFiler, TyDb::kDxfBool, secondFlag); es != Tyrn::eOk)
            return es;
        // Same choice as in dwgInFields; the two must change together, along with kSegmentVersion.
        objectFollows = !(version == 0 ? secondFlag : contextFlag);
    } else if (pFiler->filerType() == TyDb::kUndoFiler) {
        resbuf item{};
        if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, TyDb::kDxfInt64, item); es != Tyrn::eOk)
            return es;
        context.setFromOldId(item.resval.mnInt64);
        objectFollows = context.isNull();
    } else {
        if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, TyDb::kDxfSoftPointerId, context); es != Tyrn::eOk)
            return es;
        objectFollows = context.isNull();
    }
    // Without this condition the reader would ask for a soft-pointer group that the writer left
    // out, and run into whatever follows the segment.
    if (objectFollows) {
        if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, TyDb::kDxfSoftPointerId, object); es != Tyrn::eOk)
            return es;
    }
    handle = readHandle;
    setContextObjectId(context);
    objectId = object;
    return Tyrn::eOk;
}

// The context travels as its low 32 bits, as older readers expect, and then whole in a group 160.
Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyPathSegment::roundTripOut(resbuf*& pLast) const
{
    // The chain for a context of 4294967301 and a valid object reads: 1, handle, 1, 5, 4294967301,
    // 1, object name. Each optional part has a 0 or 1 ahead of it, so a segment with neither is 1,
    // handle, 0, 0.
    if (const Tyrn::ErrorStatus es = appendInt32(pLast, kSegmentVersion); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::appendHandleResbuf(pLast, handle); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = appendInt32(pLast, hasContext() ? 1 : 0); es != Tyrn::eOk)
        return es;
    if (hasContext()) {
        if (const Tyrn::ErrorStatus es = appendInt32(pLast, int32_t(uint32_t(contextId))); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = appendEntry(pLast, tyutBuildList(TyDb::kDxfInt64, int64_t(contextId), 0));
            es != Tyrn::eOk)
            return es;
    }
    // Judged by the id alone: here a segment can carry both a context and an object, whereas the
    // filer forms write the object only when there is no context.
    const bool hasObject = objectId.isValid();
    if (const Tyrn::ErrorStatus es = appendInt32(pLast, hasObject ? 1 : 0); es != Tyrn::eOk)
        return es;
    if (!hasObject)
        return Tyrn::eOk;
    TyDbAdsName name;
    tydbGetAdsName(name, objectId);
    return appendEntry(pLast, tyutBuildList(TyDb::kDxfSoftOwnershipId, name, 0));
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyPathSegment::roundTripIn(resbuf*& pCurrent)
{
    if (isOfGroup(pCurrent, TyDb::kDxfInt32))
        pCurrent = pCurrent->rbnext;
    TyDbViewRepUtil::readHandleFromResbuf(pCurrent, handle);
    if (takeInt32OrZero(pCurrent) != 0) {
        // Going through uint32_t keeps the high half zero: a stored -1 becomes 4294967295 and is
        // not sign-extended to 64 bits. This short value stands only if no 64-bit entry follows;
        // otherwise the whole one replaces it.
        contextId = uint32_t(takeInt32OrZero(pCurrent));
        if (isOfGroup(pCurrent, TyDb::kDxfInt64)) {
            contextId = uint64_t(pCurrent->resval.mnInt64);
            pCurrent = pCurrent->rbnext;
        }
    }
    // The flag is consumed first in either case; an entry of another group after it is left for
    // the next reader, and the object id stays unchanged.
    if (takeInt32OrZero(pCurrent) != 0 && isOfGroup(pCurrent, TyDb::kDxfSoftOwnershipId)) {
        tydbGetObjectId(objectId, pCurrent->resval.rlname);
        pCurrent = pCurrent->rbnext;
    }
    return Tyrn::eOk;
}

// ----- Body record

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyRecord::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    // Handle, version GUID and block definition id are common to both forms and come first. The
    // current form's reader asks isXRef on what it has read up to that point, so these fields must
    // stay ahead of the body id.
    pFiler->writeUInt16(kRecordVersion);
    pFiler->writeHandle(mBodyHandle);
    TyDbViewRepUtil::dwgOutGuid(pFiler, mBodyVerGuid);
    pFiler->writeSoftPointerId(mBlockDefObjId);
    if (isOlderDrawing(pFiler))
        return dwgOutFieldsDowngrade(pFiler);
    if (!isXRef())
        pFiler->writeSoftPointerId(mBodyObjId);
    // The material goes only into undo records and the round-trip chain; a drawing file of either
    // form does not hold it in these fields.
    if (pFiler->filerType() == TyDb::kUndoFiler)
        pFiler->writeString(mVisualMaterialID);
    return pFiler->filerStatus();
}

// The older form files the answer of isXRef as a flag. It has no material to consider, as it is
// chosen for file filers only, never for undo.
Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyRecord::dwgOutFieldsDowngrade(TyDbDwgFiler* pFiler) const
{
    pFiler->writeBool(isXRef());
    if (!isXRef())
        pFiler->writeSoftPointerId(mBodyObjId);
    return pFiler->filerStatus();
}

// Fills a fresh record and moves it over this one only on success, so a failed read leaves the
// record as it was.
Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyRecord::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbViewRepModelSpaceBodyRecord read;
    uint16_t version = 0;
    pFiler->readUInt16(&version);
    pFiler->readHandle(&read.mBodyHandle);
    TyDbViewRepUtil::dwgInGuid(pFiler, read.mBodyVerGuid);
    readDwgSoftId(pFiler, read.mBlockDefObjId);
    const Tyrn::ErrorStatus es = isOlderDrawing(pFiler) ? read.dwgInFieldsMigrate(pFiler) : read.dwgInBodyAndMaterial(pFiler);
    if (es != Tyrn::eOk)
        return es;
    *this = std::move(read);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyRecord::dwgInBodyAndMaterial(TyDbDwgFiler* pFiler)
{
    // Relies on the fields read before this call. The answer must equal the one isXRef gave when
    // writing, or the body id would be sought where none was filed.
    if (!isXRef())
        readDwgSoftId(pFiler, mBodyObjId);
    if (pFiler->filerType() == TyDb::kUndoFiler)
        pFiler->readString(mVisualMaterialID);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyRecord::dwgInFieldsMigrate(TyDbDwgFiler* pFiler)
{
    // Goes by the filed flag and not by isXRef. With the flag set there is no body id to take, and
    // mBodyObjId keeps its default.
    bool inXRef = false;
    pFiler->readBool(&inXRef);
    if (!inXRef)
        readDwgSoftId(pFiler, mBodyObjId);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyRecord::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writeInt32(TyDb::kDxfInt32, kRecordVersion);
    pFiler->writeHandle(TyDb::kDxfHandle, mBodyHandle);
    TyDbViewRepUtil::dxfOutGuid(pFiler, mBodyVerGuid);
    pFiler->writeObjectId(TyDb::kDxfSoftPointerId, mBlockDefObjId);
    if (isOlderDrawing(pFiler))
        return dxfOutFieldsDowngrade(pFiler);
    if (!isXRef())
        pFiler->writeObjectId(TyDb::kDxfSoftPointerId, mBodyObjId);
    if (pFiler->filerType() == TyDb::kUndoFiler)
        pFiler->writeString(TyDb::kDxfText, mVisualMaterialID);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyRecord::dxfOutFieldsDowngrade(TyDbDxfFiler* pFiler) const
{
    pFiler->writeBool(TyDb::kDxfBool, isXRef());
    if (!isXRef())
        pFiler->writeObjectId(TyDb::kDxfSoftPointerId, mBodyObjId);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyRecord::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbViewRepModelSpaceBodyRecord read;
    int32_t version = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, version); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = readDxfHandle(pFiler, read.mBodyHandle); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::dxfInGuid(pFiler, read.mBodyVerGuid); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, TyDb::kDxfSoftPointerId, read.mBlockDefObjId);
        es != Tyrn::eOk)
        return es;
    const Tyrn::ErrorStatus es = isOlderDrawing(pFiler) ? read.dxfInFieldsMigrate(pFiler) : read.dxfInBodyAndMaterial(pFiler);
    if (es != Tyrn::eOk)
        return es;
    *this = std::move(read);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyRecord::dxfInBodyAndMaterial(TyDbDxfFiler* pFiler)
{
    if (!isXRef()) {
        if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, TyDb::kDxfSoftPointerId, mBodyObjId); es != Tyrn::eOk)
            return es;
    }
    // Outside undo the record ends with the body id; asking for a text group there would run into
    // whatever follows the record.
    if (pFiler->filerType() != TyDb::kUndoFiler)
        return Tyrn::eOk;
    return readDxfText(pFiler, TyDb::kDxfText, mVisualMaterialID);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyRecord::dxfInFieldsMigrate(TyDbDxfFiler* pFiler)
{
    bool inXRef = false;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfBool(pFiler, TyDb::kDxfBool, inXRef); es != Tyrn::eOk)
        return es;
    if (inXRef)
        return Tyrn::eOk;
    return tyhvReadDxfObjectId(pFiler, TyDb::kDxfSoftPointerId, mBodyObjId);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyRecord::roundTripOut(resbuf*& pLast) const
{
    // The chain carries version, handle, GUID and material, but neither the block definition id
    // nor the body id; roundTripIn therefore leaves those two as they were.
    if (const Tyrn::ErrorStatus es = appendInt32(pLast, kRecordVersion); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::appendHandleResbuf(pLast, mBodyHandle); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::appendGuidResbufs(pLast, mBodyVerGuid); es != Tyrn::eOk)
        return es;
    return appendEntry(pLast, tyutBuildList(TyDb::kDxfText, static_cast<const char16_t*>(mVisualMaterialID), 0));
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyRecord::roundTripIn(resbuf*& pCurrent)
{
    if (isOfGroup(pCurrent, TyDb::kDxfInt32))
        pCurrent = pCurrent->rbnext;
    TyDbViewRepUtil::readHandleFromResbuf(pCurrent, mBodyHandle);
    TyDbViewRepUtil::readGuidFromResbufs(pCurrent, mBodyVerGuid);
    if (isOfGroup(pCurrent, TyDb::kDxfText)) {
        mVisualMaterialID = TyString(pCurrent->resval.rstring);
        pCurrent = pCurrent->rbnext;
    }
    return Tyrn::eOk;
}

// ----- Occurrence

Tyrn::ErrorStatus TyDbViewRepModelSpaceOccurrence::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    pFiler->writeUInt16(kOccurrenceVersion);
    pFiler->writeUInt16(kPathVersion);
    tyhvDwgOutList(pFiler, mBodyPath);
    pFiler->writeInt32(mBodyRecordIndex);
    return TyHvGeDbFiling::dwgOutMatrix(pFiler, mTransform);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceOccurrence::dwgInFields(TyDbDwgFiler* pFiler)
{
    uint16_t version = 0;
    pFiler->readUInt16(&version);
    // Overwrites the first version: neither value is used, but both must be consumed to reach the
    // path.
    pFiler->readUInt16(&version);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    TyDbViewRepModelSpaceBodyPath path;
    if (const Tyrn::ErrorStatus es = tyhvDwgInList(pFiler, path); es != Tyrn::eOk)
        return es;
    int32_t index = -1;
    TyGeMatrix3d transform;
    if (const Tyrn::ErrorStatus es = pFiler->readInt32(&index); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = TyHvGeDbFiling::dwgInMatrix(pFiler, transform); es != Tyrn::eOk)
        return es;
    // The members are set only after path, index and matrix were all read, so an earlier failure
    // leaves the occurrence as it was.
    mBodyPath.swap(path);
    mBodyRecordIndex = index;
    // The body's object id is not filed. Clearing it keeps an id from before the read from
    // standing beside an index that came from the filer.
    mBodyObjId.setNull();
    mTransform = transform;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceOccurrence::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writeInt32(TyDb::kDxfInt32, kOccurrenceVersion);
    pFiler->writeInt32(TyDb::kDxfInt32, kPathVersion);
    tyhvDxfOutList(pFiler, mBodyPath);
    pFiler->writeInt32(TyDb::kDxfInt32, mBodyRecordIndex);
    return TyHvGeDbFiling::dxfOutMatrix(pFiler, mTransform);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceOccurrence::dxfInFields(TyDbDxfFiler* pFiler)
{
    int32_t version = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, version); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, version); es != Tyrn::eOk)
        return es;
    TyDbViewRepModelSpaceBodyPath path;
    if (const Tyrn::ErrorStatus es = tyhvDxfInList(pFiler, path); es != Tyrn::eOk)
        return es;
    int32_t index = -1;
    TyGeMatrix3d transform;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, index); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = TyHvGeDbFiling::dxfInMatrix(pFiler, transform); es != Tyrn::eOk)
        return es;
    mBodyPath.swap(path);
    mBodyRecordIndex = index;
    mBodyObjId.setNull();
    mTransform = transform;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceOccurrence::roundTripOut(resbuf*& pLast) const
{
    if (const Tyrn::ErrorStatus es = appendInt32(pLast, kOccurrenceVersion); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = appendInt32(pLast, kPathVersion); es != Tyrn::eOk)
        return es;
    // The chain states the path's length itself, as takeRoundTripElements expects it. A path of
    // two segments gives 0, 0, 2, the two segments, the record index and then the matrix values.
    if (const Tyrn::ErrorStatus es = appendInt32(pLast, int32_t(mBodyPath.size())); es != Tyrn::eOk)
        return es;
    for (const TyDbViewRepModelSpaceBodyPathSegment& segment : mBodyPath)
        if (const Tyrn::ErrorStatus es = segment.roundTripOut(pLast); es != Tyrn::eOk)
            return es;
    if (const Tyrn::ErrorStatus es = appendInt32(pLast, mBodyRecordIndex); es != Tyrn::eOk)
        return es;
    // One entry per matrix value, row by row; roundTripIn walks the same nesting, so the order of
    // the loops is part of the format.
    for (const auto& row : mTransform.entry)
        for (const double value : row)
            if (const Tyrn::ErrorStatus es = appendEntry(pLast, tyutBuildList(kMatrixEntryGroup, value, 0)); es != Tyrn::eOk)
                return es;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceOccurrence::roundTripIn(resbuf*& pCurrent)
{
    // Both versions must be in the chain: the count behind them is of the same group, so with one
    // missing it would be skipped as a version.
    if (isOfGroup(pCurrent, TyDb::kDxfInt32))
        pCurrent = pCurrent->rbnext;
    if (isOfGroup(pCurrent, TyDb::kDxfInt32))
        pCurrent = pCurrent->rbnext;
    takeRoundTripElements(pCurrent, mBodyPath);
    mBodyRecordIndex = takeInt32OrZero(pCurrent);
    for (auto& row : mTransform.entry)
        for (double& value : row) {
            // The matrix has no count, so the first entry of another group, or the end of the
            // chain, ends it. If that comes after five values, those five are replaced and the
            // rest keep what mTransform held.
            if (!isOfGroup(pCurrent, kMatrixEntryGroup))
                return Tyrn::eOk;
            value = pCurrent->resval.rreal;
            pCurrent = pCurrent->rbnext;
        }
    return Tyrn::eOk;
}

// ----- External-reference file record

Tyrn::ErrorStatus TyDbViewRepModelSpaceXRefFileRecord::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    // This record has filer forms only; the snapshot's round-trip chain does not include it. Older
    // and current drawings get the same fields.
    pFiler->writeUInt16(kXRefFileVersion);
    pFiler->writeSoftPointerId(xrefBlockId);
    pFiler->writeString(pathName);
    return TyDbViewRepUtil::dwgOutGuid(pFiler, versionGuid);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceXRefFileRecord::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbViewRepModelSpaceXRefFileRecord read;
    uint16_t version = 0;
    pFiler->readUInt16(&version);
    readDwgSoftId(pFiler, read.xrefBlockId);
    pFiler->readString(read.pathName);
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::dwgInGuid(pFiler, read.versionGuid); es != Tyrn::eOk)
        return es;
    *this = std::move(read);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceXRefFileRecord::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writeInt32(TyDb::kDxfInt32, kXRefFileVersion);
    pFiler->writeObjectId(TyDb::kDxfSoftPointerId, xrefBlockId);
    // The path has its own group code, not kDxfText, and dxfInFields must ask for the same one.
    pFiler->writeString(TyDb::kDxfXRefPath, pathName);
    return TyDbViewRepUtil::dxfOutGuid(pFiler, versionGuid);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceXRefFileRecord::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbViewRepModelSpaceXRefFileRecord read;
    int32_t version = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, version); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, TyDb::kDxfSoftPointerId, read.xrefBlockId); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = readDxfText(pFiler, TyDb::kDxfXRefPath, read.pathName); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::dxfInGuid(pFiler, read.versionGuid); es != Tyrn::eOk)
        return es;
    *this = std::move(read);
    return Tyrn::eOk;
}

// ----- Snapshot

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyOccurrenceSnapshot::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    // The version is a member and no constant, so a snapshot read from a filer is filed again
    // under the version it came with.
    pFiler->writeUInt16(mVersion);
    tyhvDwgOutList(pFiler, mOccurrences);
    tyhvDwgOutList(pFiler, mBodyRecords);
    return tyhvDwgOutList(pFiler, mXRefFiles);
}

// The order of the three lists is fixed by the writer. A failure in the last list also discards
// the two read before it, and the snapshot keeps its former content.
Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyOccurrenceSnapshot::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbViewRepModelSpaceBodyOccurrenceSnapshot read;
    if (const Tyrn::ErrorStatus es = pFiler->readUInt16(&read.mVersion); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvDwgInList(pFiler, read.mOccurrences); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvDwgInList(pFiler, read.mBodyRecords); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvDwgInList(pFiler, read.mXRefFiles); es != Tyrn::eOk)
        return es;
    *this = std::move(read);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyOccurrenceSnapshot::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writeInt32(TyDb::kDxfInt32, mVersion);
    tyhvDxfOutList(pFiler, mOccurrences);
    tyhvDxfOutList(pFiler, mBodyRecords);
    return tyhvDxfOutList(pFiler, mXRefFiles);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyOccurrenceSnapshot::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbViewRepModelSpaceBodyOccurrenceSnapshot read;
    int32_t version = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, version); es != Tyrn::eOk)
        return es;
    read.mVersion = uint16_t(version);
    if (const Tyrn::ErrorStatus es = tyhvDxfInList(pFiler, read.mOccurrences); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvDxfInList(pFiler, read.mBodyRecords); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvDxfInList(pFiler, read.mXRefFiles); es != Tyrn::eOk)
        return es;
    *this = std::move(read);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyOccurrenceSnapshot::roundTripOut(resbuf*& pLast) const
{
    // Each list is preceded by its size: two occurrences and one body record give version, 2, both
    // occurrences, 1, the record. mXRefFiles is not part of the chain. An error part-way leaves
    // the entries appended so far in place.
    if (const Tyrn::ErrorStatus es = appendInt32(pLast, mVersion); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = appendInt32(pLast, int32_t(mOccurrences.size())); es != Tyrn::eOk)
        return es;
    for (const TyDbViewRepModelSpaceOccurrence& occurrence : mOccurrences)
        if (const Tyrn::ErrorStatus es = occurrence.roundTripOut(pLast); es != Tyrn::eOk)
            return es;
    if (const Tyrn::ErrorStatus es = appendInt32(pLast, int32_t(mBodyRecords.size())); es != Tyrn::eOk)
        return es;
    for (const TyDbViewRepModelSpaceBodyRecord& record : mBodyRecords)
        if (const Tyrn::ErrorStatus es = record.roundTripOut(pLast); es != Tyrn::eOk)
            return es;
    return Tyrn::eOk;
}

// The section's version item is skipped: a snapshot read from a section keeps its own version.
Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyOccurrenceSnapshot::roundTripIn(resbuf*& pCurrent)
{
    if (isOfGroup(pCurrent, TyDb::kDxfInt32))
        pCurrent = pCurrent->rbnext;
    // Fills the snapshot directly, with no local copy, and adds to the lists it already has, so it
    // should start out empty. The order must be that of roundTripOut; mXRefFiles is left alone.
    takeRoundTripElements(pCurrent, mOccurrences);
    takeRoundTripElements(pCurrent, mBodyRecords);
    return Tyrn::eOk;
}
