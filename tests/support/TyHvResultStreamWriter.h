#pragma once
// A writer of projection-result streams for tests, fixtures and benchmarks: the fields of the
// stream in their order, as the projection engine writes them, with no check of its own, so
// that a test can also write what no engine would (damaged counts, unknown kinds, cut-off data).
// Points, vectors and curves take the geometry library's release-0.95 form.
#include "ge/TyGeCurve2d.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGeStatus.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"
#include "win/TyWinTypes.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class TyHvResultStreamWriter {
public:
    struct Header {
        uint64_t sourceDrawingViewId = 0;
        TyString label;
        TyGePoint3d eye;
        TyGePoint3d target;
        TyGeVector3d upVector;
        bool imagePresent = false;
        TyString imagePath;
        TyGePoint3d imagePoint1;
        TyGePoint3d imagePoint2;
    };
    struct Body {
        uint64_t bodyId = 0;
        std::optional<GUID> guid;   // absent: the GUID-absent byte is 1
        TyGeMatrix3d transform;
        TyArray<uint64_t> occPath;
        uint8_t flags = 0;
    };
    struct Thread {
        uint32_t faceId = 0;
        std::vector<std::pair<uint32_t, uint32_t>> pairs;
        TyGePoint3d axisPoint;
        TyGeVector3d axisDirection;
    };
    // The curves are the caller's; a null curve is written as "none".
    struct Edge {
        int32_t index = 0;
        uint8_t engineType = 0;
        uint32_t featureId = 0;
        uint32_t featureBits = 0;
        const TyGeCurve3d* pFullCurve = nullptr;
        Thread thread;   // written for engine types 2 to 4 only
        std::vector<std::pair<const TyGeCurve3d*, bool>> segments;
    };
    struct Boundary {
        TyGeVector3d normal{1.0, 0.0, 0.0};
        std::vector<std::vector<std::vector<const TyGeCurve2d*>>> regions;   // regions of loops of curves
    };
    struct Hatch {
        uint64_t bodyId = 0;
        std::vector<Boundary> boundaries;
    };

    static constexpr uint64_t kEndOfBodies = UINT64_MAX;
    static constexpr int32_t kEndOfEdges = INT32_MIN;

    // Whole parts of the stream.
    TyHvResultStreamWriter& header(const Header& header);
    TyHvResultStreamWriter& body(const Body& body);   // the body block without its edges
    TyHvResultStreamWriter& edge(const Edge& edge);
    // The end-of-edges record: index 0x80000000, then the fixed fields, full curve and (types 2
    // to 4) thread of `edge`, no segment count.
    TyHvResultStreamWriter& endOfEdges(const Edge& edge);
    // The end-of-edges record of an edge of engine type 0 without full curve.
    TyHvResultStreamWriter& endOfEdges();
    TyHvResultStreamWriter& endOfBodies();
    TyHvResultStreamWriter& hatch(const Hatch& hatch);

    // Single fields.
    TyHvResultStreamWriter& u8(uint8_t value);
    TyHvResultStreamWriter& u16(uint16_t value);
    TyHvResultStreamWriter& u32(uint32_t value);
    TyHvResultStreamWriter& u64(uint64_t value);
    TyHvResultStreamWriter& f64(double value);
    TyHvResultStreamWriter& wideString(const TyString& text);
    TyHvResultStreamWriter& uint64List(const TyArray<uint64_t>& values);
    TyHvResultStreamWriter& point(const TyGePoint3d& point);
    TyHvResultStreamWriter& vector(const TyGeVector3d& vector);
    // A 3D curve: its geometry-kind code and fields; null writes kind 15.
    TyHvResultStreamWriter& curve3d(const TyGeCurve3d* pCurve);
    // A 2D curve; null writes kind 14.
    TyHvResultStreamWriter& curve2d(const TyGeCurve2d* pCurve);
    // The compact form of a matrix: entries of +1, -1 and 0 by the masks, the others as doubles.
    TyHvResultStreamWriter& compactMatrix(const TyGeMatrix3d& matrix);

    const std::vector<uint8_t>& bytes() const { return mBytes; }
    size_t size() const { return mBytes.size(); }
    // Rewrites the 4 bytes at `offset`, to damage a count already written.
    void patchUInt32(size_t offset, uint32_t value);
    // 0, or the first failure of the geometry library to write a value or curve it was given
    // (a mistake of the caller: the stream then lacks that value).
    Tyrn::ErrorStatus status() const { return mStatus; }

private:
    void keep(Tyrn::ErrorStatus es);
    void append(const void* pBytes, size_t count);

    std::vector<uint8_t> mBytes;
    Tyrn::ErrorStatus mStatus = Tyrn::ErrorStatus(0);
};
