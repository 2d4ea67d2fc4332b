#pragma once
// The curve and point entities of a view's geometry block from its previous regeneration, held
// open for write and pooled by exact class, so that a regeneration reuses them (and their ids)
// instead of erasing and creating entities; whatever is not reused is erased at the end.
#include "db/TyDb.h"
#include "pal/TyArray.h"

#include <new>

class TyDb3dPolyline;
class TyDbArc;
class TyDbBlockTableRecord;
class TyDbCircle;
class TyDbDatabase;
class TyDbEllipse;
class TyDbLine;
class TyDbObjectId;
class TyDbPoint;
class TyDbSpline;
class TyRxClass;

class TyDbViewRepEntityPool {
public:
    TyDbViewRepEntityPool();
    // Pooled entities still held are closed, not erased: erasing is eraseLeftovers' decision.
    ~TyDbViewRepEntityPool();
    TyDbViewRepEntityPool(const TyDbViewRepEntityPool&) = delete;
    TyDbViewRepEntityPool& operator=(const TyDbViewRepEntityPool&) = delete;

    // Pools every curve and point entity of the block that opens for write, and erases every
    // other entity except the persistent-id holders and provisional-id managers, with the
    // drawing's locked layers unlocked meanwhile. A pooled entity keeps the visibility it has
    // (a polyline is made visible, its vertices with it): whoever takes one gives it the
    // visibility it needs, so that one that has it already is not written. False without a
    // block. When memory runs out, std::bad_alloc leaves with every entity closed or pooled.
    bool fill(TyDbBlockTableRecord* pBlock);
    // Makes visible, erases and closes every entity left, class by class, with the locked
    // layers unlocked.
    void eraseLeftovers();
    bool isEmpty() const;
    // The entities pooled and not yet taken, of every class.
    int count() const;

    // An entity taken out of its pool until it is handed on: on every other way out, an
    // exception's too, it goes back to the pool, which reuses it, erases it as a leftover or
    // closes it, so that no taken entity is left open. Going back allocates nothing: the pool
    // keeps the room the entity was taken from.
    template <class T> class Taken {
    public:
        Taken(TyArray<T*>& pool, T* pEntity) : mPool(pool), mpEntity(pEntity) {}
        ~Taken()
        {
            if (mpEntity)
                mPool.append(mpEntity);
        }
        Taken(const Taken&) = delete;
        Taken& operator=(const Taken&) = delete;

        explicit operator bool() const { return mpEntity != nullptr; }
        T* operator->() const { return mpEntity; }
        T* get() const { return mpEntity; }
        // The entity is used: it is the caller's to close.
        T* release()
        {
            T* pEntity = mpEntity;
            mpEntity = nullptr;
            return pEntity;
        }

    private:
        TyArray<T*>& mPool;
        T* mpEntity;
    };

    // The last entity pooled of the class, taken out of the pool (still open for write, with
    // the visibility it had); none when the pool of that class is empty.
    Taken<TyDbLine> takeLine() { return take(mLines); }
    Taken<TyDbCircle> takeCircle() { return take(mCircles); }
    Taken<TyDbArc> takeArc() { return take(mArcs); }
    Taken<TyDbEllipse> takeEllipse() { return take(mEllipses); }
    Taken<TyDbSpline> takeSpline() { return take(mSplines); }
    Taken<TyDb3dPolyline> takePolyline() { return take(mPolylines); }
    Taken<TyDbPoint> takePoint() { return take(mPoints); }

private:
    template <class T> static Taken<T> take(TyArray<T*>& pool)
    {
        if (pool.isEmpty())
            return Taken<T>(pool, nullptr);
        T* pEntity = pool.last();
        pool.removeLast();
        return Taken<T>(pool, pEntity);
    }
    // Opens and pools the entity of the id when its exact class is one of the pooled ones;
    // true when it is, opened or not.
    bool pool(const TyDbObjectId& id, const TyRxClass* pClass);

    TyDbDatabase* mpDatabase = nullptr;
    TyArray<TyDbLine*> mLines;
    TyArray<TyDbCircle*> mCircles;
    TyArray<TyDbArc*> mArcs;
    TyArray<TyDbEllipse*> mEllipses;
    TyArray<TyDbSpline*> mSplines;
    TyArray<TyDb3dPolyline*> mPolylines;
    TyArray<TyDbPoint*> mPoints;
};

// Makes visible, erases and closes every entity of one pool and empties it: an erasure taken
// back shows the entity as every pooled entity was shown before it was reused. An entity that
// cannot be erased because memory ran out is still closed, and stays in the block.
template <class T> void eraseUnusedPoolEntities(TyArray<T*>& pool)
{
    for (T* pEntity : pool) {
        try {
            if (pEntity->visibility() != TyDb::kVisible)
                pEntity->setVisibility(TyDb::kVisible, true);
            pEntity->erase();
        } catch (const std::bad_alloc&) {
        }
        pEntity->close();
    }
    pool.removeAll();
}
