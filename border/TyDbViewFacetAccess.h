#pragma once
// How the drawing-view properties reach their data: the shared steps (the view behind a border,
// the edit lock, the source's capabilities, the view record fetched from and handed back to the
// user-interface side) and the value getter and setter of each property.
#include "db/TyDbObjectId.h"
#include "rx/TyRxObject.h"
#include "rx/TyRxValue.h"

#include <cstdint>
#include <memory>

class TyDbObject;
class TyDbViewRepInfo;

namespace TyHvViewFacetAccess {

// The view behind a border: 46 for no object or one that is no border; 0 with the id left null
// for a border without viewport; 2 when the viewport names no view.
Tyrn::ErrorStatus viewRepIdFromViewBorder(const TyRxObject* pObject, TyDbObjectId& viewId);
// Whether the user-interface side lets the view of the object be edited now.
bool isViewPropertyEditLocked(const TyRxObject* pObject);
bool brontuleSourceHasFlag(const TyDbObjectId& viewId, uint32_t flag);
// The record of the view behind the object, filled by the events interface; source flag 1 and
// view type 0 ask for nothing.
Tyrn::ErrorStatus fetchViewRepInfo(const TyRxObject* pObject, std::unique_ptr<TyDbViewRepInfo>& pInfo,
                                   uint32_t requiredSourceFlag, int32_t requiredViewType);
Tyrn::ErrorStatus fetchViewRepInfoOfView(const TyDbObjectId& viewId, std::unique_ptr<TyDbViewRepInfo>& pInfo,
                                         uint32_t requiredSourceFlag, int32_t requiredViewType);
Tyrn::ErrorStatus fetchDetailViewRepInfo(const TyDbObjectId& viewId, std::unique_ptr<TyDbViewRepInfo>& pInfo);
// Hands the record to the events interface, the edited object opened for read meanwhile.
void handBackViewRepInfo(TyRxObject* pObject, std::unique_ptr<TyDbViewRepInfo> pInfo);

// While it lives, the edited object that the host holds open for write is open for read only,
// so that the steps below, which open it for read, can; at its end the object is open for write
// again. An object not open for write is left as it is.
class EditedObjectReadable {
public:
    explicit EditedObjectReadable(TyRxObject* pObject);
    ~EditedObjectReadable();
    EditedObjectReadable(const EditedObjectReadable&) = delete;
    EditedObjectReadable& operator=(const EditedObjectReadable&) = delete;

private:
    TyDbObject* mpDowngraded = nullptr;
};

// Getters and setters of the view properties but the scale ones.
Tyrn::ErrorStatus getInsertionPointX(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus setInsertionPointX(TyRxObject* pObject, const TyRxValue& value);
Tyrn::ErrorStatus getInsertionPointY(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus setInsertionPointY(TyRxObject* pObject, const TyRxValue& value);
Tyrn::ErrorStatus getInsertionPointZ(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getHeight(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getWidth(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getSource(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getName(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getPath(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getViewType(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getProjectionAngle(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getViewAlignment(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus setViewAlignment(TyRxObject* pObject, const TyRxValue& value);
Tyrn::ErrorStatus getRotation(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus setRotation(TyRxObject* pObject, const TyRxValue& value);
Tyrn::ErrorStatus getViewStyle(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getShadeResolution(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getTangentEdges(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getTangentEdgesForeshortened(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getInterferenceEdges(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getSheetMetalBendExtents(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getThreadFeatures(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getPresentationTrails(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getInheritSectioncut(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus setInheritSectioncut(TyRxObject* pObject, const TyRxValue& value);
Tyrn::ErrorStatus getJustification(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getSectionProjection(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus setSectionProjection(TyRxObject* pObject, const TyRxValue& value);
Tyrn::ErrorStatus getSectionDepth(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus setSectionDepth(TyRxObject* pObject, const TyRxValue& value);
Tyrn::ErrorStatus getSectionDistance(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus setSectionDistance(TyRxObject* pObject, const TyRxValue& value);
Tyrn::ErrorStatus getDetailBoundaryShape(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus setDetailBoundaryShape(TyRxObject* pObject, const TyRxValue& value);
Tyrn::ErrorStatus getDetailIdentifier(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus setDetailIdentifier(TyRxObject* pObject, const TyRxValue& value);
Tyrn::ErrorStatus getStartIdentifier(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus setStartIdentifier(TyRxObject* pObject, const TyRxValue& value);
Tyrn::ErrorStatus getEndIdentifier(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getShowViewLabel(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus setShowViewLabel(TyRxObject* pObject, const TyRxValue& value);
Tyrn::ErrorStatus getLabelPosition(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus setLabelPosition(TyRxObject* pObject, const TyRxValue& value);
Tyrn::ErrorStatus getModelEdge(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus setModelEdge(TyRxObject* pObject, const TyRxValue& value);
Tyrn::ErrorStatus getShowHatching(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus setShowHatching(TyRxObject* pObject, const TyRxValue& value);
Tyrn::ErrorStatus getLinetype(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getHiddenLineCalculation(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getDesignView(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getPositionalRepresentation(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getLevelOfDetailRepresentation(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getFamilyMember(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getWeldmentState(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getPreparationName(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getSheetMetalState(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getPresentationView(const TyRxObject* pObject, TyRxValue& value);

// The scale properties.
Tyrn::ErrorStatus getStandardScale(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus setStandardScale(TyRxObject* pObject, const TyRxValue& value);
Tyrn::ErrorStatus getStandardScaleViewLabel(const TyRxObject* pObject, TyRxValue& value);
Tyrn::ErrorStatus getCustomScale(const TyRxObject* pObject, TyRxValue& value);

}
