#pragma once
// Builds model space the way a user fills it for model-space views: solids (boxes that track their
// revisions) in blocks, block references nested to any depth, and drawings attached as external
// references whose own model space holds solids. Every object is added and closed; the builder
// owns the referenced drawings it made and keeps them alive as long as itself. A step the host
// refuses throws std::runtime_error naming it, which fails the test.
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectId.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"

#include <memory>
#include <vector>

class TyHvModelSpaceBuilder {
public:
    explicit TyHvModelSpaceBuilder(TyDbDatabase* pDatabase) : mpDatabase(pDatabase) {}

    TyDbDatabase* database() const { return mpDatabase; }
    TyDbObjectId modelSpace() const { return mpDatabase->modelSpaceId(); }

    // A new block of the drawing (or of another one, such as a referenced drawing).
    TyDbObjectId addBlock(const char16_t* name, TyDbDatabase* pDatabase = nullptr) const;
    // A 3D solid, the box of the corners, appended to the block; it tracks its revisions (it has
    // a revision GUID) unless told not to.
    TyDbObjectId addSolid(TyDbObjectId blockId, const TyGePoint3d& minPoint, const TyGePoint3d& maxPoint,
                          bool tracksRevisions = true) const;
    // A reference to `blockId` appended to the owner block, placed by the transform.
    TyDbObjectId addReference(TyDbObjectId ownerBlockId, TyDbObjectId blockId,
                              const TyGeMatrix3d& transform = TyGeMatrix3d::kIdentity) const;
    // Another drawing, kept by the builder, attached under a block of that name with the path:
    // resolved, unresolved, or not loaded (no drawing kept).
    enum class Attachment { resolved, unresolved, notLoaded };
    struct Xref {
        TyDbObjectId blockId;
        TyDbDatabase* pDatabase;
    };
    Xref attachXref(const char16_t* blockName, const char16_t* pathName,
                    Attachment attachment = Attachment::resolved);
    // Moves an entity (a reference or a solid) by the offset.
    void move(TyDbObjectId entityId, const TyGeVector3d& offset) const;

    // The nested assembly: a block "PART" holding one solid (the box (0,0,0)-(1,2,3)), referenced
    // three times from model space (at x = 0, 10 and 20) and once from inside a block "GROUP",
    // itself referenced twice from model space (at y = 100 and 200): five occurrences of one body.
    struct NestedAssembly {
        TyDbObjectId partBlock;
        TyDbObjectId solid;
        TyDbObjectId groupBlock;
        TyDbObjectId partInGroup;
        std::vector<TyDbObjectId> partReferences;
        std::vector<TyDbObjectId> groupReferences;
    };
    NestedAssembly addNestedAssembly() const;

private:
    TyDbDatabase* mpDatabase;
    std::vector<std::unique_ptr<TyDbDatabase>> mXrefDatabases;
};
