#pragma once
// The curve and point entities of a view's geometry block from its previous regeneration, held
// open for write and pooled by exact class, so that a regeneration reuses them (and their ids)
// instead of erasing and creating entities; whatever is not reused is erased at the end.
#include "pal/TyArray.h"

#include <new>

class TyDb3dPolyline;
class TyDbArc;
class TyDbBlockTableRecord;
class TyDbCircle;
class TyDbDatabase;
class TyDbEllipse;
class TyDbEntity;
class TyDbLine;
class TyDbPoint;
class TyDbSpline;

class TyDbViewRepEntityPool {
public:
    TyDbViewRepEntityPool();
    // Pooled entities still held are closed, not erased: erasing is eraseLeftovers' decision.
    ~TyDbViewRepEntityPool();
    TyDbViewRepEntityPool(const TyDbViewRepEntityPool&) = delete;
    TyDbViewRepEntityPool& operator=(const TyDbViewRepEntityPool&) = delete;

    // Pools every curve and point entity of the block that opens for write, made visible, and
    // erases every other entity except the persistent-id holders and provisional-id managers,
    // with the drawing's locked layers unlocked meanwhile. False without a block. When memory
    // runs out, std::bad_alloc leaves with every entity closed or pooled.
    bool fill(TyDbBlockTableRecord* pBlock);
    // Erases and closes every entity left, class by class, with the locked layers unlocked.
    void eraseLeftovers();
    bool isEmpty() const;
    // The entities pooled and not yet taken, of every class.
    int count() const;

    // The last entity pooled of the class, taken out of the pool (still open for write); null
    // when the pool of that class is empty.
    TyDbLine* takeLine() { return take(mLines); }
    TyDbCircle* takeCircle() { return take(mCircles); }
    TyDbArc* takeArc() { return take(mArcs); }
    TyDbEllipse* takeEllipse() { return take(mEllipses); }
    TyDbSpline* takeSpline() { return take(mSplines); }
    TyDb3dPolyline* takePolyline() { return take(mPolylines); }
    TyDbPoint* takePoint() { return take(mPoints); }
    // Puts back an entity taken but not used (one whose new geometry was refused), so that it
    // is reused or erased like any other left in the pool.
    void putBack(TyDbEllipse* pEllipse) { mEllipses.append(pEllipse); }
    void putBack(TyDbSpline* pSpline) { mSplines.append(pSpline); }

private:
    template <class T> static T* take(TyArray<T*>& pool)
    {
        if (pool.isEmpty())
            return nullptr;
        T* pEntity = pool.last();
        pool.removeLast();
        return pEntity;
    }
    // Pools the entity when its exact class is one of the pooled ones.
    bool pool(TyDbEntity* pEntity);
    // pool, closing the entity when memory runs out before it is pooled (the failure goes on).
    bool poolOrClose(TyDbEntity* pEntity);

    TyDbDatabase* mpDatabase = nullptr;
    TyArray<TyDbLine*> mLines;
    TyArray<TyDbCircle*> mCircles;
    TyArray<TyDbArc*> mArcs;
    TyArray<TyDbEllipse*> mEllipses;
    TyArray<TyDbSpline*> mSplines;
    TyArray<TyDb3dPolyline*> mPolylines;
    TyArray<TyDbPoint*> mPoints;
};

// Erases and closes every entity of one pool and empties it. An entity that cannot be erased
// because memory ran out is still closed, and stays in the block.
template <class T> void eraseUnusedPoolEntities(TyArray<T*>& pool)
{
    for (T* pEntity : pool) {
        try {
            pEntity->erase();
        } catch (const std::bad_alloc&) {
        }
        pEntity->close();
    }
    pool.removeAll();
}
