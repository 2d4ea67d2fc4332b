#pragma once
// The reader of a projection result: the byte stream the projection engine delivers for one
// view (header, body instances with their edges, section fills), decoded in place and handed
// record by record to an output interface.
//
// The stream, little-endian and unpadded: 8 reserved bytes; the source drawing-view id (u64);
// the label (wide string: u32 count, UTF-16 units); camera eye and target (points) and up
// vector; an image-present byte and, when nonzero, the image path, point 1 and point 2; the
// body blocks, ended by the body id 0xFFFFFFFFFFFFFFFF; then body hatch records to the last
// byte. Points and vectors are the geometry library's release-0.95 form through
// tybr::BufferFiler; a curve is a u32 geometry-kind code (15 or 14: none) and, for a listed
// kind, that form.
//
// Every count is checked against the bytes that remain before anything is sized to it: a count
// that cannot fit, a curve the geometry library refuses or data that ends inside a field fails
// the read. The reader then hands on nothing more: a body whose edges were being read is still
// closed by endBodyInstance, but the record that failed is dropped, and status() answers why.
#include "db/TyrnErrorStatus.h"
#include "output/TyHvDrawingViewOutput.h"
#include "viewutil/TyHvBuffer.h"

#include <cstdint>

namespace tybr::DVO {

class ResultReader {
public:
    // Reads the header at once. `pOutput` may be null when only the header is wanted.
    ResultReader(const void* pData, uint64_t size, DrawingViewOutputInterface* pOutput);
    ResultReader(const ResultReader&) = delete;
    ResultReader& operator=(const ResultReader&) = delete;

    uint64_t sourceDrawingViewId() const { return mSourceDrawingViewId; }
    const TyString& label() const { return mLabel; }
    const TyGePoint3d& eye() const { return mEye; }
    const TyGePoint3d& target() const { return mTarget; }
    const TyGeVector3d& upVector() const { return mUpVector; }
    const ImageInfo& imageInfo() const { return mImageInfo; }

    // Reads every body and body hatch after the header into the output interface; meant to be
    // called once per reader. The current records are process-wide, so one readAll runs at a
    // time in the whole process: a readAll started from inside another one fails at once
    // (eInvalidOpenState) and makes no call.
    void readAll();

    // eOk while the stream has been sound; else the first failure: eEndOfFile when the data
    // ended inside a field (also a missing end-of-bodies mark), eInvalidInput for a count that
    // cannot fit or a damaged curve, eWrongObjectType for a curve of another kind than its code,
    // eOutOfMemory when memory ran out (the record being read is dropped).
    Tyrn::ErrorStatus status() const { return mBuffer.status(); }

    // Test reset: drops the process-wide current records (they are made again on first use).
    static void resetCurrentRecords();

    // The records and kept curves every reading shares, opaque here.
    struct CurrentRecords;

private:
    void readHeader();
    void readBodies(CurrentRecords& current);
    bool readBodyBlock(uint64_t bodyId, BodyInstanceInfo& body);
    void readEdges(CurrentRecords& current);
    bool readEdgeRecord(CurrentRecords& current);
    void readHatches(BodyHatch& hatch);

    Buffer mBuffer;
    DrawingViewOutputInterface* mpOutput;
    uint64_t mSourceDrawingViewId = 0;
    TyString mLabel;
    TyGePoint3d mEye;
    TyGePoint3d mTarget;
    TyGeVector3d mUpVector;
    ImageInfo mImageInfo;
};

// The typed readers of the stream, also used for the body configuration file. Each reads one
// field at the cursor and answers the buffer; a failure shows in Buffer::status() with the
// cursor at the end. A count that cannot fit empties the target instead of sizing it.

// A 3D curve: kind code and fields. Kind 15 sets `pCurve` to null; an unlisted kind reads no
// more and leaves it untouched; a listed kind sets it to a new curve (the caller owns it) when
// the curve reads whole. `pCurve` is not deleted: callers pass null or a pointer they keep.
Buffer& readCurve3d(Buffer& buffer, TyGeCurve3d*& pCurve);
// A 2D curve, by the same rules with kind 14 for none.
Buffer& readCurve2d(Buffer& buffer, TyGeCurve2d*& pCurve);
// The compact 4x4 matrix: masks A and B (u16 each), then a double for each entry, in row
// order, whose bits are clear in both; a set bit of A gives 1.0 (-1.0 with B's bit), of B alone
// 0.0. The matrix changes only when it reads whole.
Buffer& readCompactMatrix3d(Buffer& buffer, TyGeMatrix3d& matrix);
Buffer& readWideString(Buffer& buffer, TyString& text);
Buffer& readUInt64Vector(Buffer& buffer, TyArray<uint64_t>& values);
Buffer& readThreadInfo(Buffer& buffer, ThreadInfo& thread);
// The record is first emptied; on failure it keeps the boundaries read so far.
Buffer& readBodyHatch(Buffer& buffer, BodyHatch& hatch);
Buffer& readBufferPoint3d(Buffer& buffer, TyGePoint3d& point);
Buffer& readBufferVector3d(Buffer& buffer, TyGeVector3d& vector);

}
