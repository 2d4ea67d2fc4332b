// The files the projection engine reads for model-space and cloud-design views: the occurrence
// information of what changed since the views were generated, and for model space one body file
// per body to project.
#include "sources/TyDbViewRepModelSpaceViewMgr.h"

#include "TyHvOccurrenceSnapshotDiff.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "geoment/TyGeomentBodyFile.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "sources/TyHvExchangeRecords.h"
#include "sources/TyMemLumbraSource.h"
#include "viewutil/TyHvBuffer.h"
#include "win/TyWinFiles.h"
#include "win/TyWinPaths.h"
#include "win/TyWinStdio.h"

#include <cstdio>

namespace {

// Writes the whole buffer as the file, replacing any earlier one; false when it cannot.
bool writeWholeFile(const TyString& path, const tybr::Buffer& buffer)
{
    FILE* pFile = _wfopen(path, u"wb");
    if (!pFile)
        return false;
    const size_t size = size_t(buffer.size());
    const bool written = std::fwrite(buffer.data(), 1, size, pFile) == size;
    const bool closed = std::fclose(pFile) == 0;
    return written && closed;
}

// The occurrence information as the whole file; a list that could not be written whole is
// taken away again, so that the engine never reads half of one.
Tyrn::ErrorStatus writeManifest(const TyString& path, const tybr::DWGOccurrenceInfo& info)
{
    tybr::Buffer buffer;
    tybr::writeOccurrenceInfo(buffer, info);
    if (writeWholeFile(path, buffer))
        return Tyrn::eOk;
    DeleteFileW(path);
    return Tyrn::eFileAccessErr;
}

TyString bodyFileName(const GUID& guid)
{
    return TyString::format(u"Halvorn_Body_{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}.sab", guid.Data1,
                            guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                            guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
}

}

TyDbViewRepModelSpaceNullGuidBodyMgr* TyDbViewRepModelSpaceViewMgr::getNullGuidBodyMgr()
{
    if (!mpNullGuidBodyMgr)
        mpNullGuidBodyMgr = std::make_unique<TyDbViewRepModelSpaceNullGuidBodyMgr>();
    return mpNullGuidBodyMgr.get();
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::dumpToSAB(bool force, const TyDbObjectIdArray& bodyIds, int saveVersion)
{
    const TyString folder = getDirectoryEndsWithBackSlash();
    if (folder.isEmpty())
        return Tyrn::eInvalidInput;
    const TyDbViewRepModelSpaceBodyOccurrenceSnapshot* pCurrent = getOccurrenceSnapshot();
    TyDbViewRepModelSpaceNullGuidBodyMgr* pNullGuids = getNullGuidBodyMgr();
    pNullGuids->purge(pCurrent->getBodyRecords());
    TyDbViewRepModelSpaceBodyRecordList records = pCurrent->getBodyRecords();
    for (TyDbViewRepModelSpaceBodyRecord& record : records) {
        if (isMissingGuid(record.bodyVerGuid()))
            record.setBodyVerGuid(pNullGuids->getGuid(record));
    }
    TyDbViewRepModelSpaceBodyOccurrenceSnapshot stored;
    TyDbViewRepSourceMgrUtil::getModelSpaceViewSnapshot(mpDb, stored);
    OccurrenceSnapshotDiff diff;
    compareSnapshots(stored, *pCurrent, diff);
    tybr::DWGOccurrenceInfo info;
    std::set<int32_t> bodyIndices;
    if (const Tyrn::ErrorStatus es = buildOccurrenceInfo(diff, mpDb, records, stored.getBodyRecords(), force, bodyIds,
                                                         info, bodyIndices);
        es != Tyrn::eOk)
        return es;
    // The engine must never find the last dump's list beside this dump's bodies.
    const TyString manifest = manifestFilePath();
    DeleteFileW(manifest);
    for (const int32_t index : bodyIndices) {
        const TyDbViewRepModelSpaceBodyRecord& record = records[size_t(index)];
        if (const Tyrn::ErrorStatus es = bodyOut(folder, record, bodyIds.contains(record.bodyObjId()), saveVersion);
            es != Tyrn::eOk)
            return es;
    }
    return writeManifest(manifest, info);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::dumpLumbraToSAB(bool force)
{
    if (getDirectoryEndsWithBackSlash().isEmpty())
        return Tyrn::eInvalidInput;
    TyMemLumbraSource* pSource = activeLumbraSource();
    if (!pSource)
        return Tyrn::eNotApplicable;
    const TyDbViewRepModelSpaceBodyOccurrenceSnapshot* pCurrent = pSource->getLumbraOccurrenceSnapshot(mpDb);
    if (!pCurrent)
        return Tyrn::eNotApplicable;
    TyDbViewRepModelSpaceBodyOccurrenceSnapshot stored;
    if (const TyDbViewRepModelSpaceBodyOccurrenceSnapshot* pStored =
            TyDbViewRepSourceMgrUtil::getLumbraViewSnapshot(pSource->getLumbraSourceId()))
        stored = *pStored;
    OccurrenceSnapshotDiff diff;
    compareSnapshots(stored, *pCurrent, diff);
    // A design names its bodies by entity id and GUID as read; there are no bodies to write.
    tybr::DWGOccurrenceInfo info;
    std::set<int32_t> bodyIndices;
    if (const Tyrn::ErrorStatus es = buildOccurrenceInfo(diff, mpDb, pCurrent->getBodyRecords(),
                                                         stored.getBodyRecords(), force, {}, info, bodyIndices);
        es != Tyrn::eOk)
        return es;
    const TyString manifest = lumbraManifestFilePath();
    DeleteFileW(manifest);
    return writeManifest(manifest, info);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::bodyOut(const TyString& folder,
                                                        const TyDbViewRepModelSpaceBodyRecord& record, bool forced,
                                                        int saveVersion)
{
    TyDbObjectPointer<TyDbEntity> pBody(record.bodyObjId(), TyDb::kForRead);
    if (pBody.openStatus() != Tyrn::eOk)
        return pBody.openStatus();
    const TyString path = folder + bodyFileName(record.bodyVerGuid());
    if (!forced && PathFileExistsW(path))
        return Tyrn::eOk;
    return tydbSaveBodyWithoutCopying(pBody.object(), path, false, true, saveVersion);
}
