#pragma once
// The cloud service host: the services a sibling module of the cloud-design environment gives
// the module in cloud-design documents (transactions, sub-entity geometry of cloud bodies,
// cut-body ids, shaded images, parts-list JSON, source keys, display precision, document
// settings), and the listener through which it reports document events back. The order of the
// operations and the data member that follows them are the interface's layout and never change.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"

#include <cstdint>
#include <string>
#include <vector>

class TyDbDatabase;
class TyDbExtents;
class TyGeCurve3d;
// Not built yet: the parts-list request record (a parts-list type and a UTF-8 source key).
struct PartsListRequest;

// What the host reports about the current document.
class ILumbraDocEventListener {
public:
    // The working folder of the current document changed to `folder`.
    virtual void onDocumentFolderChanged(const TyString& folder) = 0;
    virtual ~ILumbraDocEventListener() = default;
};

// Ids of sub-entities, bodies and external views are unsigned 64-bit, transaction ids signed
// 64-bit; an occurrence path is the sequence of occurrence ids from the root of the cloud design
// down. The reservedN slots are operations of the host that the module never calls; they keep
// the called ones at their positions.
class ITyLumbraServiceHost {
public:
    virtual void reserved1() {}
    virtual void reserved2() {}
    // The body and the projected sub-entities behind an external persistent id of a body of
    // the view known as `viewId`; `occurrencePath` goes in and may come back changed.
    virtual Tyrn::ErrorStatus querySubentIds(const TyString& sourceKey, int32_t index, uint64_t& bodyId,
                                             TyArray<uint64_t>& subentIndices, TyArray<uint64_t>& occurrencePath,
                                             uint64_t viewId) = 0;
    // The model curve of a cloud edge in the design's units; the caller owns the curve.
    virtual Tyrn::ErrorStatus getEdgeCurve(const TyString& sourceKey, int32_t index, TyGeCurve3d*& pCurve,
                                           TyArray<uint64_t>& occurrencePath, uint64_t viewId) = 0;
    virtual void reserved5() {}
    // Renders the shaded image of a cloud-sourced view into an image file and names it in
    // `imagePath`. The curve sets and view directions are those of the view's cut ancestry.
    virtual Tyrn::ErrorStatus renderShadedImage(const TyDbObjectId& viewId, const TyString& sourceKey,
                                                const TyGePoint3d& eye, const TyGePoint3d& target,
                                                const TyGeVector3d& up, double viewScale, TyString& imagePath,
                                                const TyArray<TyArray<TyGeCurve3d*>>& curveSets,
                                                const TyArray<TyGeVector3d>& viewDirections, TyDbExtents& extents,
                                                bool flag, double parentRotation) = 0;
    virtual void reserved7() {}
    virtual void reserved8() {}
    virtual void reserved9() {}
    // The cut-body id of the body whose solid-model file is `bodyFilePath` (UTF-8); `ids` is the
    // body's occurrence path followed, when not empty, by the body id with its upper 32 bits set
    // and by `currentCutBodyId`.
    virtual int32_t getCutBodyId(const std::string& bodyFilePath, double unitFactor, int32_t currentCutBodyId,
                                 const TyGeMatrix3d& transform, const TyArray<uint64_t>& ids, uint64_t viewId) = 0;
    virtual void reserved11() {}
    virtual void reserved12() {}
    // Opens a host transaction and fills its id; `text` goes in and may come back changed.
    virtual void beginTransaction(const TyString& name, TyString& text, int64_t& transactionId) = 0;
    virtual void commitTransaction(int64_t transactionId) = 0;
    virtual void abortTransaction(int64_t transactionId) = 0;
    virtual void reserved16() {}
    // The silhouette curve of a face of a cloud body for the camera given, with its view edge id;
    // `auxiliary` is a further answer the module does not read.
    virtual Tyrn::ErrorStatus getSilhouetteCurve(const TyString& sourceKey, int32_t index, const TyGePoint3d& eye,
                                                 const TyGePoint3d& target, const TyArray<uint64_t>& occurrencePath,
                                                 uint64_t viewId, int32_t silhouette, TyGeCurve3d*& pCurve,
                                                 double unitFactor, int32_t& viewEdgeId, int32_t& auxiliary) = 0;
    // The key of the cloud design the current document shows, as UTF-8 text.
    virtual std::string resolveSourceKey() = 0;
    virtual void reserved19() {}
    virtual void reserved20() {}
    virtual void reserved21() {}
    virtual void reserved22() {}
    virtual void reserved23() {}
    // Table type 0 reference table, 1 parts list, 2 bend table.
    virtual void onRefTableEvaluated(const TyDbObjectId& tableId, const TyString& listName, int32_t tableType,
                                     bool flag) = 0;
    virtual void reserved25() {}
    virtual void reserved26() {}
    virtual void reserved27() {}
    virtual void reserved28() {}
    virtual void reserved29() {}
    virtual void reserved30() {}
    virtual void reserved31() {}
    virtual void reserved32() {}
    virtual void reserved33() {}
    virtual void reserved34() {}
    virtual void reserved35() {}
    virtual void reserved36() {}
    // A reference table is being created; `tableStyleId` comes preset to the database's current
    // table style and may be replaced.
    virtual void onRefTableCreated(TyDbDatabase* pDb, int32_t tableType, TyDbObjectId& tableStyleId) = 0;
    virtual void reserved38() {}
    virtual void reserved39() {}
    virtual int32_t documentKind() = 0;
    virtual void reserved41() {}
    virtual bool showBackEdgeBends() = 0;
    virtual void reserved43() {}
    virtual bool isTemplateDocument() = 0;
    // Numbers of decimal places of lengths and angles and the linear format code; the callers
    // preset them and do not read the three flags.
    virtual void getDisplayPrecision(int32_t& linearPrecision, int32_t& angularPrecision, bool& flag1, bool& flag2,
                                     bool& flag3, int32_t& linearFormat) = 0;
    virtual void reserved46() {}
    virtual void reserved47() {}
    virtual void reserved48() {}
    // The parts-list JSON (UTF-8) of the requested lists.
    virtual std::string getPartsListJson(const std::vector<PartsListRequest>& requests) = 0;
    // The objects the user is working on.
    virtual bool getSelection(TyArray<TyDbObjectId>& ids) = 0;

    // Written by TyDbViewRepUtil::setTyLumbraServiceHost; the host reports document events to it.
    ILumbraDocEventListener* listener = nullptr;

protected:
    // The module never deletes a host: its installer owns it.
    ~ITyLumbraServiceHost() = default;
};
