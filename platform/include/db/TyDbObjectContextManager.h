#pragma once
// A database's object contexts: the manager answers each collection of contexts by its name,
// and the one collection the stand-in keeps is the annotation scales, whose scales live in the
// drawing's scale list (a dictionary in the named-objects dictionary), filed with the drawing.
#include "TyHostExport.h"
#include "db/TyDb.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

#include <vector>

class TyDbAnnotationScale;
class TyDbDatabase;
class TyDbObjectContextCollection;
class TyDbObjectContextCollectionIterator;

// The name under which the manager answers the annotation-scale collection.
inline constexpr const char16_t* kTyDbAnnotationScalesCollection = u"TYDB_ANNOTATIONSCALES";
// The key of the scale list in the named-objects dictionary.
inline constexpr const char16_t* kTyDbScaleListDictionary = u"TYDB_SCALELIST";

class TYHOST_EXPORT TyDbObjectContextManager {
public:
    explicit TyDbObjectContextManager(TyDbDatabase* pDatabase);
    ~TyDbObjectContextManager();
    TyDbObjectContextManager(const TyDbObjectContextManager&) = delete;
    TyDbObjectContextManager& operator=(const TyDbObjectContextManager&) = delete;

    // The collection of that name, owned by the manager; null for a name it keeps none under.
    TyDbObjectContextCollection* contextCollection(const char16_t* collectionName) const;

private:
    TyDbObjectContextCollection* mpAnnotationScales;
};

// The annotation scales of one database, in the order they were added.
class TYHOST_EXPORT TyDbObjectContextCollection {
public:
    explicit TyDbObjectContextCollection(TyDbDatabase* pDatabase);
    TyDbObjectContextCollection(const TyDbObjectContextCollection&) = delete;
    TyDbObjectContextCollection& operator=(const TyDbObjectContextCollection&) = delete;

    const char16_t* name() const;

    // Adds a new scale to the drawing's scale list (made when the drawing has none) and leaves it
    // open for write: close it when done. eNullObjectPointer; eAlreadyInDb for a scale in a
    // database; eInvalidInput for a scale without a name; eDuplicateRecordName for a name a
    // scale of the collection has (ASCII case folded); eNoDatabase when the drawing has no
    // named-objects dictionary; the open status of the dictionary or the scale list. The scale
    // then stays the caller's.
    Tyrn::ErrorStatus addContext(TyDbAnnotationScale* pScale, TyDbObjectId& scaleId);
    Tyrn::ErrorStatus addContext(TyDbAnnotationScale* pScale);
    bool hasContext(const char16_t* scaleName) const;
    // eKeyNotFound when no scale of the collection has the name.
    Tyrn::ErrorStatus getContext(const char16_t* scaleName, TyDbObjectId& scaleId) const;

    // The scales in collection order, erased ones left out; the caller deletes the iterator.
    // Null when the drawing has no scale list.
    TyDbObjectContextCollectionIterator* newIterator() const;

private:
    // The scale list's id; null when the drawing has none.
    TyDbObjectId scaleListId() const;
    Tyrn::ErrorStatus makeScaleList(TyDbObjectId& listId);
    // The ids of the scales that are not erased, in collection order.
    std::vector<TyDbObjectId> scaleIds() const;

    TyDbDatabase* mpDatabase;
};

// Walks a collection over a snapshot taken when it was made.
class TYHOST_EXPORT TyDbObjectContextCollectionIterator {
public:
    explicit TyDbObjectContextCollectionIterator(std::vector<TyDbObjectId> scaleIds);

    void start();
    bool done() const;
    bool next();
    // Null when done.
    TyDbObjectId contextId() const;
    // Opens the current scale; eInvalidIndex when done, the open status otherwise.
    Tyrn::ErrorStatus getContext(TyDbAnnotationScale*& pScale, TyDb::OpenMode mode) const;

private:
    std::vector<TyDbObjectId> mScaleIds;
    size_t mIndex = 0;
};
