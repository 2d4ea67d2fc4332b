#pragma once
// The element of a 3D source that a projected view curve shows: a model edge, a silhouette of a
// face, or a vertex, named by its kind.
#include <cstdint>

// Not built yet: the host geometry references it holds copies of (edge, face and vertex
// references with their compound object ids) and its indices and run-time class; the stand-in
// host has no geometry references, so a reference holds its kind alone and stays empty.
class TyDbSourceEdgeRef {
public:
    enum Type : int32_t {
        kEmpty = 0,
        kEdge = 1,
        kFace = 2,
        kVertex = 3,
    };

    Type type() const { return mType; }
    void reset() { mType = kEmpty; }
    bool isEmpty() const { return mType == kEmpty; }

private:
    Type mType = kEmpty;
};
