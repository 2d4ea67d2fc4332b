#pragma once
// A recording stand-in of the cloud service host for tests: it keeps every call, in order, with
// its arguments, and answers what the test set beforehand. Statuses answer 2 (not applicable),
// flags false and numbers 0 until a test sets them, as a host that knows nothing would.
#include "db/TyDbExtents.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "viewutil/ITyLumbraServiceHost.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TyHvRecordingLumbraServiceHost : public ITyLumbraServiceHost {
public:
    // One call: the operation's name and its arguments, sorted by kind, each kind in the order
    // of the operation's parameters. Pointers (databases, extents, curve sets, request lists)
    // are kept as addresses; integers of every width as 64-bit values; output arguments as the
    // caller passed them in.
    struct Call {
        std::string operation;
        std::vector<const void*> pointers;
        std::vector<TyDbObjectId> ids;
        std::vector<int64_t> integers;
        std::vector<double> doubles;
        std::vector<bool> flags;
        std::vector<TyString> texts;
        std::vector<std::string> narrowTexts;
        std::vector<TyArray<uint64_t>> paths;
        std::vector<TyGePoint3d> points;
        std::vector<TyGeVector3d> vectors;
        std::vector<TyGeMatrix3d> matrices;
    };

    // What the operations answer. An unset optional leaves that output as the caller passed it;
    // an unset curve maker leaves the caller's curve pointer alone.
    struct Answers {
        Tyrn::ErrorStatus querySubentIds = Tyrn::eNotApplicable;
        uint64_t bodyId = 0;
        TyArray<uint64_t> subentIndices;
        std::optional<TyArray<uint64_t>> occurrencePath;
        Tyrn::ErrorStatus edgeCurve = Tyrn::eNotApplicable;
        std::function<TyGeCurve3d*()> makeEdgeCurve;
        Tyrn::ErrorStatus renderShadedImage = Tyrn::eNotApplicable;
        TyString imagePath;
        // The extents renderShadedImage fills; unset, they stay as the caller passed them.
        std::optional<TyDbExtents> imageExtents;
        int32_t cutBodyId = 0;
        int64_t transactionId = 0;
        std::optional<TyString> transactionText;
        Tyrn::ErrorStatus silhouetteCurve = Tyrn::eNotApplicable;
        std::function<TyGeCurve3d*()> makeSilhouetteCurve;
        int32_t viewEdgeId = 0;
        std::string sourceKey;
        std::optional<TyDbObjectId> tableStyleId;
        int32_t documentKind = 0;
        bool showBackEdgeBends = false;
        bool templateDocument = false;
        std::optional<int32_t> linearPrecision;
        std::optional<int32_t> angularPrecision;
        std::optional<int32_t> linearFormat;
        std::string partsListJson;
        bool selection = false;
        TyArray<TyDbObjectId> selectedIds;
    };

    TyHvRecordingLumbraServiceHost() = default;
    TyHvRecordingLumbraServiceHost(const TyHvRecordingLumbraServiceHost&) = delete;
    TyHvRecordingLumbraServiceHost& operator=(const TyHvRecordingLumbraServiceHost&) = delete;
    virtual ~TyHvRecordingLumbraServiceHost() = default;

    Answers answers;

    const std::vector<Call>& calls() const { return mCalls; }
    // The calls of one operation, in order.
    std::vector<Call> callsOf(const std::string& operation) const;

    Tyrn::ErrorStatus querySubentIds(const TyString& sourceKey, int32_t index, uint64_t& bodyId,
                                     TyArray<uint64_t>& subentIndices, TyArray<uint64_t>& occurrencePath,
                                     uint64_t viewId) override;
    Tyrn::ErrorStatus getEdgeCurve(const TyString& sourceKey, int32_t index, TyGeCurve3d*& pCurve,
                                   TyArray<uint64_t>& occurrencePath, uint64_t viewId) override;
    Tyrn::ErrorStatus renderShadedImage(const TyDbObjectId& viewId, const TyString& sourceKey, const TyGePoint3d& eye,
                                        const TyGePoint3d& target, const TyGeVector3d& up, double viewScale,
                                        TyString& imagePath, const TyArray<TyArray<TyGeCurve3d*>>& curveSets,
                                        const TyArray<TyGeVector3d>& viewDirections, TyDbExtents& extents, bool flag,
                                        double parentRotation) override;
    int32_t getCutBodyId(const std::string& bodyFilePath, double unitFactor, int32_t currentCutBodyId,
                         const TyGeMatrix3d& transform, const TyArray<uint64_t>& ids, uint64_t viewId) override;
    void beginTransaction(const TyString& name, TyString& text, int64_t& transactionId) override;
    void commitTransaction(int64_t transactionId) override;
    void abortTransaction(int64_t transactionId) override;
    Tyrn::ErrorStatus getSilhouetteCurve(const TyString& sourceKey, int32_t index, const TyGePoint3d& eye,
                                         const TyGePoint3d& target, const TyArray<uint64_t>& occurrencePath,
                                         uint64_t viewId, int32_t silhouette, TyGeCurve3d*& pCurve, double unitFactor,
                                         int32_t& viewEdgeId, int32_t& auxiliary) override;
    std::string resolveSourceKey() override;
    void onRefTableEvaluated(const TyDbObjectId& tableId, const TyString& listName, int32_t tableType,
                             bool flag) override;
    void onRefTableCreated(TyDbDatabase* pDb, int32_t tableType, TyDbObjectId& tableStyleId) override;
    int32_t documentKind() override;
    bool showBackEdgeBends() override;
    bool isTemplateDocument() override;
    void getDisplayPrecision(int32_t& linearPrecision, int32_t& angularPrecision, bool& flag1, bool& flag2,
                             bool& flag3, int32_t& linearFormat) override;
    std::string getPartsListJson(const std::vector<PartsListRequest>& requests) override;
    bool getSelection(TyArray<TyDbObjectId>& ids) override;

private:
    Call& record(const char* operation);

    std::vector<Call> mCalls;
};
