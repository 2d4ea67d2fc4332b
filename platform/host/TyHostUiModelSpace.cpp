// TyHostUi.pmod's model-space view: the user-interface side picks objects of the drawing's own
// model space, has the module keep them in a selection set and make a view of them from the
// engine's result, asks whether the view is out of date, has the module write what the engine
// reads and reads the occurrence list back as the engine would, and hands the engine's new result
// back to regenerate the view. It reaches the module only through what the module exports.
#include "TyHostUi.h"

#include "TyHostExport.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbObjectPointer.h"
#include "pal/TyPal.h"
#include "sources/TyDbViewRepModelSpaceSource.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepModelSpaceViewSelSet.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepHelper.h"
#include "viewrep/TyDbViewRepHiddenLineData.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/TyDbViewRepUtilViewports.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Both making and looking up the view go through this name: fillRecord puts the view on this
// layout and modelSpaceViewOf searches no other, so a model-space view elsewhere in the drawing is
// not found.
constexpr const char16_t* kLayoutName = u"Layout1";
const TyGePoint3d kSheetCenter(330, 240, 0);

// A file that cannot be opened gives the same empty vector as an empty file. The exported
// functions that take a result path turn that into eFileNotFound, and ListReader fails on it at
// its first value.
std::vector<uint8_t> fileBytes(const TyString& path)
{
    std::ifstream file(tyToPosixPath(path), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TyDbObjectId layoutOf(TyDbDatabase& database)
{
    return tydbLayoutManager()->findLayoutNamed(kLayoutName, &database);
}

// The first view of model space on "Layout1"; null when there is none.
TyDbObjectId modelSpaceViewOf(TyDbDatabase& database)
{
    TyDbObjectPointer<TyDbLayout> pLayout(layoutOf(database), TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectIdArray viewIds;
    if (TyDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(pLayout->getBlockTableRecordId(), viewIds) != Tyrn::eOk)
        return TyDbObjectId();
    // Views that cannot be opened are passed over. With several model-space views on the layout
    // the first in the returned order wins, so reading, the out-of-date question and the steps
    // after an update all concern that one.
    for (const TyDbObjectId& viewId : viewIds) {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() == Tyrn::eOk && pView->sourceType() == TyDbViewRep::kModelSpaceSource)
            return viewId;
    }
    return TyDbObjectId();
}

TyDbViewRepModelSpaceViewMgr* managerOf(TyDbDatabase& database)
{
    return TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(&database, true, TyString());
}

// The model-space source the view will share, with a new selection set of the objects; the
// selection set's handle, 0 when the module refused.
uint64_t newSelectionSet(TyDbDatabase& database, const TyDbObjectIdArray& ids)
{
    TyDbViewRepInfo info;
    info.setDatabase(&database);
    info.setSourceType(TyDbViewRep::kModelSpaceSource);
    TyDbObjectId sourceId;
    if (TyDbViewRepSourceMgrUtil::createViewRepSource(&info, sourceId) != Tyrn::eOk)
        return 0;
    // The source is closed again when this function returns, so it is no longer open for write
    // when the caller goes on to create the view.
    TyDbObjectPointer<TyDbViewRepModelSpaceSource> pSource(sourceId, TyDb::kForWrite);
    if (pSource.openStatus() != Tyrn::eOk)
        return 0;
    const TyDbObjectId selSetId = pSource->addSelSet(ids);
    return selSetId.isNull() ? 0 : selSetId.handle().value();
}

// Ties the view to its objects only through the selection set's handle, so newSelectionSet has to
// succeed first. The projection result is not set here; the caller adds it.
void fillRecord(TyDbDatabase& database, uint64_t selSetHandle, TyDbViewRepInfo& info)
{
    info.setDatabase(&database);
    info.setLayoutId(layoutOf(database));
    info.setViewRepName(u"Model");
    info.setSourceType(TyDbViewRep::kModelSpaceSource);
    info.setSelSetId(selSetHandle);
    info.setProjectionType(TyDbViewRepStandard::kThirdAngleProjection);
    info.setViewType(TyDbViewRep::kBaseView);
    info.setViewOrientType(TyDbViewRep::kFront);
    info.setLabel(u"Model");
    info.setLabelVisibility(true);
    info.setCenter(kSheetCenter);
    info.setScale(1.0);
    info.setViewStyleType(TyDbViewRep::kHiddenEdgesStyle1);
}

// What the engine reads of the occurrence-information file, little-endian without padding: the
// unit flag, the body records (GUID field, handle, two points), the occurrence records (path,
// body handle, GUID field, compact transform, change code).
class ListReader {
public:
    // Keeps a reference, not a copy: the bytes must outlive the reader.
    explicit ListReader(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}

    // True only when every record parses and the last one ends exactly at the end of the bytes. On
    // false the list may already be partly filled, so the caller passes a local one and copies it
    // out on success.
    bool read(TyHostUi::OccurrenceList& list)
    {
        uint32_t unit = 0;
        uint32_t bodies = 0;
        if (!value(unit) || !value(bodies))
            return false;
        for (uint32_t i = 0; i < bodies; ++i) {
            // After the GUID field come 56 bytes: 8 for the handle and 6 * 8 for the two points of
            // three doubles each.
            if (!guidField() || !skip(8 + 6 * 8))
                return false;
        }
        uint32_t occurrences = 0;
        if (!value(occurrences))
            return false;
        // The counts are the file's own, so occurrenceCount can be larger than the number of
        // entries stored; whoever walks the array must also stop at kMaxListedOccurrences.
        list.bodyCount = int32_t(bodies);
        list.occurrenceCount = int32_t(occurrences);
        for (uint32_t i = 0; i < occurrences; ++i) {
            TyHostUi::ListedOccurrence listed;
            if (!occurrence(listed))
                return false;
            // Records past the array's end are still parsed, because their length varies and the
            // end check below needs the true position.
            if (i < uint32_t(TyHostUi::kMaxListedOccurrences))
                list.occurrences[i] = listed;
        }
        return mAt == mBytes.size();
    }

private:
    bool occurrence(TyHostUi::ListedOccurrence& listed)
    {
        uint32_t pathLength = 0;
        // Dividing the remaining bytes avoids an overflowing pathLength * 8 and refuses an absurd
        // length before the loop: with 20 bytes left, at most 2 handles are accepted.
        if (!value(pathLength) || pathLength > (mBytes.size() - mAt) / 8)
            return false;
        listed.pathLength = int32_t(pathLength);
        for (uint32_t i = 0; i < pathLength; ++i) {
            uint64_t handle = 0;
            if (!value(handle))
                return false;
            // Only the first two handles are kept, while pathLength stays the full length: a path
            // of 3 reports 3 with two handles.
            if (i < 2)
                listed.pathHandles[i] = handle;
        }
        uint16_t ones = 0;
        uint16_t zeros = 0;
        if (!skip(8) || !guidField() || !value(ones) || !value(zeros))
            return false;
        // Each mask bit marks one of the 16 matrix entries as a one or a zero that is not written
        // out; the others follow as doubles. An identity has 4 ones and 12 zeros, so nothing
        // follows; a move along all three axes typically has 4 ones and 9 zeros, so 3 doubles or
        // 24 bytes follow.
        const int written = 16 - __builtin_popcount(unsigned(ones | zeros));
        return skip(size_t(written) * 8) && value(listed.changeCode);
    }

    // One flag byte, then 16 GUID bytes unless the flag is 1, so the field takes 1 or 17 bytes.
    bool guidField()
    {
        uint8_t isNull = 0;
        return value(isNull) && (isNull == 1 || skip(16));
    }

    // Copies with memcpy because the fields are unpadded and may lie unaligned. The bytes are
    // taken in the machine's own order, which must therefore be little-endian. On failure neither
    // out nor the position changes.
    template <class T> bool value(T& out)
    {
        if (mBytes.size() - mAt < sizeof(T))
            return false;
        std::memcpy(&out, mBytes.data() + mAt, sizeof(T));
        mAt += sizeof(T);
        return true;
    }

    bool skip(size_t size)
    {
        if (mBytes.size() - mAt < size)
            return false;
        mAt += size;
        return true;
    }

    const std::vector<uint8_t>& mBytes;
    // Never exceeds mBytes.size(), since value and skip check before they advance; the unsigned
    // subtractions above rely on this not to wrap.
    size_t mAt = 0;
};

}

extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiMakeModelSpaceView(TyDbDatabase* pDatabase, const uint64_t* pHandles,
                                                                      int32_t count, const char16_t* resultPath)
{
    if (!pDatabase || !pHandles || count <= 0 || !resultPath)
        return Tyrn::eInvalidInput;
    // The handles are resolved and the result file is read before anything is created, so an
    // unknown handle or an unreadable file ends the call before a source or selection set is made.
    TyDbObjectIdArray ids;
    for (int32_t i = 0; i < count; ++i) {
        TyDbObjectId id;
        if (Tyrn::ErrorStatus es = pDatabase->getTyDbObjectId(id, false, TyDbHandle(pHandles[i])); es != Tyrn::eOk)
            return es;
        ids.append(id);
    }
    const std::vector<uint8_t> bytes = fileBytes(TyString(resultPath));
    if (bytes.empty())
        return Tyrn::eFileNotFound;
    const uint64_t selSetHandle = newSelectionSet(*pDatabase, ids);
    if (selSetHandle == 0)
        return Tyrn::eNotApplicable;
    // The result is built on the buffer and info gets the result's address, so both locals are
    // kept until createViewRep has returned.
    TyDbViewRepHiddenLineData result(bytes.data(), bytes.size());
    TyDbViewRepInfo info;
    fillRecord(*pDatabase, selSetHandle, info);
    info.setViewRepHiddenLineData(&result);
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = TyDbViewRepHelper::createViewRep(&info, viewId); es != Tyrn::eOk)
        return es;
    // The snapshot comes last because it needs the new view's id. Its status is the call's result,
    // so an error here can come back although the view already exists.
    return managerOf(*pDatabase)->updateModelSpaceViewSnapshot({viewId});
}

extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiReadModelSpaceView(TyDbDatabase* pDatabase,
                                                                      TyHostUi::ModelSpaceViewContents* pContents)
{
    if (!pDatabase || !pContents)
        return Tyrn::eInvalidInput;
    const TyDbObjectId viewId = modelSpaceViewOf(*pDatabase);
    if (viewId.isNull())
        return Tyrn::eNotApplicable;
    // Filled locally and copied out at the end, so the caller's structure is untouched on an error
    // return.
    TyHostUi::ModelSpaceViewContents contents;
    {
        // The inner block closes the view and its blocks before the selection set is queried.
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return pView.openStatus();
        contents.sourceType = pView->sourceType();
        TyDbObjectPointer<TyDbBlockReference> pViewBlock(pView->viewBlockReference(), TyDb::kForRead);
        // If the view block cannot be opened, the null id makes this open fail too, and curveCount
        // becomes 0, the same as for an empty block.
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(
            pViewBlock.openStatus() == Tyrn::eOk ? pViewBlock->blockTableRecord() : TyDbObjectId(), TyDb::kForRead);
        contents.curveCount = pBlock.openStatus() == Tyrn::eOk ? int32_t(pBlock->entityIds().length()) : 0;
    }
    TyDbObjectIdArray selected;
    TyDbViewRepModelSpaceViewSelSet::getSelectedObjIdsForView(viewId, &selected);
    std::vector<uint64_t> handles;
    for (const TyDbObjectId& id : selected)
        handles.push_back(id.handle().value());
    // Sorting makes the output independent of the order in which the selection set returns its
    // objects.
    std::sort(handles.begin(), handles.end());
    contents.selectedCount = int32_t(handles.size());
    // selectedCount holds the full number, but only the kMaxSelectedObjects lowest handles fit in
    // the array.
    std::copy_n(handles.begin(), std::min<size_t>(handles.size(), TyHostUi::kMaxSelectedObjects),
                contents.selectedHandles);
    *pContents = contents;
    return Tyrn::eOk;
}

extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiIsModelSpaceViewOutOfDate(TyDbDatabase* pDatabase, bool* pOutOfDate)
{
    if (!pDatabase || !pOutOfDate)
        return Tyrn::eInvalidInput;
    const TyDbObjectId viewId = modelSpaceViewOf(*pDatabase);
    if (viewId.isNull())
        return Tyrn::eNotApplicable;
    *pOutOfDate = managerOf(*pDatabase)->isModelSpaceViewDirty(viewId, false);
    return Tyrn::eOk;
}

extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiDumpModelSpace(TyDbDatabase* pDatabase, TyHostUi::OccurrenceList* pList)
{
    if (!pDatabase || !pList)
        return Tyrn::eInvalidInput;
    TyDbViewRepModelSpaceViewMgr* pManager = managerOf(*pDatabase);
    // The dump has to succeed before the manifest is read, since the list is parsed from the file
    // the manager names.
    if (Tyrn::ErrorStatus es = pManager->dumpToSAB(false, {}, 0); es != Tyrn::eOk)
        return es;
    TyHostUi::OccurrenceList list;
    // The temporary byte vector lives until the end of this whole expression, long enough for
    // read. A missing, truncated or overlong file all end in eFileAccessErr.
    if (!ListReader(fileBytes(pManager->manifestFilePath())).read(list))
        return Tyrn::eFileAccessErr;
    *pList = list;
    return Tyrn::eOk;
}

// The regeneration leaves the view's main viewport off for whoever shows the view again, as for
// the plate's views.
extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiUpdateModelSpaceView(TyDbDatabase* pDatabase,
                                                                        const char16_t* resultPath)
{
    if (!pDatabase || !resultPath)
        return Tyrn::eInvalidInput;
    const std::vector<uint8_t> bytes = fileBytes(TyString(resultPath));
    if (bytes.empty())
        return Tyrn::eFileNotFound;
    TyDbViewRepHiddenLineData result(bytes.data(), bytes.size());
    // No view is named here, only the result and the layout; the view to switch on is looked up
    // afterwards. If there is none, opening its null id fails and that status is returned.
    if (Tyrn::ErrorStatus es = TyDbViewRepHelper::updateViewRep(&result, layoutOf(*pDatabase)); es != Tyrn::eOk)
        return es;
    const TyDbObjectId viewId = modelSpaceViewOf(*pDatabase);
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    TyDbViewRepUtil::setViewportOn(pView->viewportId(), true);
    // Closed explicitly, as the pointer would otherwise hold the view open for read while the
    // manager takes the snapshot.
    pView.close();
    return managerOf(*pDatabase)->updateModelSpaceViewSnapshot({viewId});
}
