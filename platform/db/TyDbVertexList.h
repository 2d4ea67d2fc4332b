#pragma once
// The vertices a polyline owns as entities of their own (the 2D and the 3D polyline), one list
// for both: held by the polyline while it is outside a database, added with it and then named by
// id; erased vertices stay in the list and are passed over. The list files as the count and the
// owned ids, in both forms; the readers read into a list of their own, which the polyline takes
// once its whole record was read. A walk over the vertices goes over a snapshot of the list.
#include "TyDbCurveFiling.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"

#include <cstdint>
#include <utility>
#include <vector>

// One vertex: its id once it is in a database; the vertex itself while the polyline holds it
// outside one.
template <class Vertex>
struct TyDbVertexEntry {
    TyDbObjectId mId;
    Vertex* mpHeld = nullptr;

    bool isErased() const { return !mpHeld && mId.isErased(); }
};

template <class Vertex>
class TyDbVertexList {
public:
    using Entry = TyDbVertexEntry<Vertex>;

    TyDbVertexList() = default;
    ~TyDbVertexList() { deleteHeld(); }
    TyDbVertexList(const TyDbVertexList&) = delete;
    TyDbVertexList& operator=(const TyDbVertexList&) = delete;

    const std::vector<Entry>& entries() const { return mEntries; }

    // A vertex the polyline holds while it is outside a database.
    void hold(Vertex* pVertex) { mEntries.push_back({TyDbObjectId(), pVertex}); }

    // Appends the vertex to the write-enabled polyline: it takes the polyline's common properties
    // and the polyline becomes its owner, added to the polyline's database (left open for write,
    // vertexId its id) or held outside one (vertexId null). eNullEntityPointer; eAlreadyInDb for
    // a vertex that has an owner or is in a database.
    Tyrn::ErrorStatus append(TyDbEntity& polyline, TyDbObjectId& vertexId, Vertex* pVertex)
    {
        if (!pVertex)
            return Tyrn::eNullEntityPointer;
        if (pVertex->database() || !pVertex->ownerId().isNull())
            return Tyrn::eAlreadyInDb;
        polyline.assertWriteEnabled();
        pVertex->setPropertiesFrom(&polyline, false);
        if (!polyline.database()) {
            vertexId.setNull();
            hold(pVertex);
            return Tyrn::eOk;
        }
        if (const Tyrn::ErrorStatus es = polyline.database()->addTyDbObject(vertexId, pVertex); es != Tyrn::eOk)
            return es;
        pVertex->setOwnerId(polyline.objectId());
        mEntries.push_back({vertexId, nullptr});
        return Tyrn::eOk;
    }

    // Calls `read` with every vertex that is held or opens for read.
    template <class Read>
    void readEach(Read read) const
    {
        for (const Entry& entry : mEntries) {
            if (entry.mpHeld) {
                read(*entry.mpHeld);
                continue;
            }
            accessTyDbObjectForRead<Vertex> pVertex(entry.mId);
            if (pVertex.statusCode() == Tyrn::eOk)
                read(*pVertex);
        }
    }

    // Calls `change` with every vertex that is held or not erased, opened for write; a vertex that
    // does not open stops the walk with its open status, those before it staying changed.
    template <class Change>
    Tyrn::ErrorStatus changeEach(Change change) const
    {
        for (const Entry& entry : mEntries) {
            if (entry.mpHeld) {
                change(*entry.mpHeld);
                continue;
            }
            if (entry.isErased())
                continue;
            accessTyDbObjectForWrite<Vertex> pVertex(entry.mId);
            if (pVertex.statusCode() != Tyrn::eOk)
                return pVertex.statusCode();
            change(*pVertex);
        }
        return Tyrn::eOk;
    }

    // The polyline now in a database: the vertices it held are added to it, owned by the
    // polyline, in order (a vertex without a layer takes the polyline's common properties).
    Tyrn::ErrorStatus addHeldTo(TyDbEntity& polyline)
    {
        for (Entry& entry : mEntries) {
            if (!entry.mpHeld)
                continue;
            Vertex* pVertex = entry.mpHeld;
            if (pVertex->layerId().isNull())
                pVertex->setPropertiesFrom(&polyline, false);
            if (const Tyrn::ErrorStatus es = polyline.database()->addTyDbObject(entry.mId, pVertex); es != Tyrn::eOk)
                return es;
            entry.mpHeld = nullptr;
            pVertex->setOwnerId(polyline.objectId());
            pVertex->close();
        }
        return Tyrn::eOk;
    }

    // The vertices in the database erased or unerased with their polyline.
    Tyrn::ErrorStatus eraseEach(bool erasing) const
    {
        for (const Entry& entry : mEntries) {
            if (entry.mId.isNull() || entry.mId.isErased() == erasing)
                continue;
            accessTyDbObjectForWrite<Vertex> pVertex(entry.mId, true);
            if (pVertex.statusCode() != Tyrn::eOk)
                return pVertex.statusCode();
            if (const Tyrn::ErrorStatus es = pVertex->erase(erasing); es != Tyrn::eOk)
                return es;
        }
        return Tyrn::eOk;
    }

    void dwgOut(TyDbDwgFiler* pFiler) const
    {
        pFiler->writeInt32(int32_t(mEntries.size()));
        for (const Entry& entry : mEntries)
            pFiler->writeHardOwnershipId(TyDbHardOwnershipId(entry.mId));
    }

    // The count, checked against what the filer holds, then the ids.
    static Tyrn::ErrorStatus dwgIn(TyDbDwgFiler* pFiler, std::vector<Entry>& read)
    {
        int32_t count = 0;
        if (const Tyrn::ErrorStatus es = tydbDwgInCount(pFiler, 1, count); es != Tyrn::eOk)
            return es;
        for (int32_t i = 0; i < count; ++i) {
            TyDbHardOwnershipId vertexId;
            if (const Tyrn::ErrorStatus es = pFiler->readHardOwnershipId(&vertexId); es != Tyrn::eOk)
                return es;
            read.push_back({vertexId, nullptr});
        }
        return Tyrn::eOk;
    }

    void dxfOut(TyDbDxfFiler* pFiler) const
    {
        pFiler->writeInt32(kCountGroup, int32_t(mEntries.size()));
        for (const Entry& entry : mEntries)
            pFiler->writeObjectId(kVertexGroup, entry.mId);
    }

    // The count, refused above what a text record can reasonably hold, then the ids.
    static Tyrn::ErrorStatus dxfIn(TyDbDxfFiler* pFiler, std::vector<Entry>& read)
    {
        int32_t count = 0;
        if (const Tyrn::ErrorStatus es = tydbDxfInCount(pFiler, kCountGroup, kMaxDxfCount, count); es != Tyrn::eOk)
            return es;
        for (int32_t i = 0; i < count; ++i) {
            TyDbObjectId vertexId;
            if (const Tyrn::ErrorStatus es = tydbDxfInId(pFiler, kVertexGroup, vertexId); es != Tyrn::eOk)
                return es;
            read.push_back({vertexId, nullptr});
        }
        return Tyrn::eOk;
    }

    // The list a reader read takes the place of this one; the vertices held are deleted.
    void replace(std::vector<Entry>& read)
    {
        deleteHeld();
        mEntries.swap(read);
    }

private:
    static constexpr int kCountGroup = 90;
    static constexpr int kVertexGroup = TyDb::kDxfHardOwnershipId;
    static constexpr int32_t kMaxDxfCount = 1 << 24;

    void deleteHeld()
    {
        for (Entry& entry : mEntries) {
            delete entry.mpHeld;
            entry.mpHeld = nullptr;
        }
    }

    std::vector<Entry> mEntries;
};

// A walk over a snapshot of a vertex list in order, passing over erased vertices.
template <class Vertex>
class TyDbVertexWalk {
public:
    explicit TyDbVertexWalk(const TyDbVertexList<Vertex>& list) : mEntries(list.entries()) { start(); }

    void start()
    {
        mIndex = 0;
        skipErased();
    }
    bool done() const { return mIndex >= mEntries.size(); }
    void step()
    {
        if (done())
            return;
        ++mIndex;
        skipErased();
    }
    TyDbObjectId objectId() const { return done() ? TyDbObjectId() : mEntries[mIndex].mId; }

    // A held vertex is given as it is; one in the database is opened. eInvalidInput when done.
    Tyrn::ErrorStatus getVertex(Vertex*& pVertex, TyDb::OpenMode mode, bool openErased) const
    {
        pVertex = nullptr;
        if (done())
            return Tyrn::eInvalidInput;
        const TyDbVertexEntry<Vertex>& entry = mEntries[mIndex];
        if (entry.mpHeld) {
            pVertex = entry.mpHeld;
            return Tyrn::eOk;
        }
        return tydbOpenObject(pVertex, entry.mId, mode, openErased);
    }

private:
    void skipErased()
    {
        while (mIndex < mEntries.size() && mEntries[mIndex].isErased())
            ++mIndex;
    }

    std::vector<TyDbVertexEntry<Vertex>> mEntries;
    size_t mIndex = 0;
};
