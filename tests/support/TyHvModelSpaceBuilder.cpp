/*
 * Fills a drawing with blocks, box solids, block references and attached drawings for tests. Every
 * object is made in memory, handed to its owner in the database and closed, after which it is
 * known by its id alone. Blocks come first, as solids and references are appended to a block by
 * its id. A refused step throws, and what earlier steps added stays in the drawing.
 */
#include "TyHvModelSpaceBuilder.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRevisionGuid.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace {
// Declared ahead because addBlock uses it before its definition.
void check(Tyrn::ErrorStatus es, const char* what);
}

TyDbObjectId TyHvModelSpaceBuilder::addBlock(const char16_t* name, TyDbDatabase* pDatabase) const
{
    // Without a database of the caller's, the block goes into the builder's own.
    TyDbDatabase* pTarget = pDatabase ? pDatabase : mpDatabase;
    TyDbObjectPointer<TyDbBlockTable> pTable(pTarget->blockTableId(), TyDb::kForWrite);
    check(pTable.openStatus(), "opening the block table");
    auto pBlock = std::make_unique<TyDbBlockTableRecord>();
    pBlock->setName(name);
    TyDbObjectId id;
    // If add is refused, the exception leaves pBlock as owner and the record is deleted; release
    // comes only after success.
    check(pTable->add(id, pBlock.get()), "adding a block");
    pBlock.release()->close();
    return id;
}

namespace {
// A step the host refused stops the building: the test fails with what was refused.
void check(Tyrn::ErrorStatus es, const char* what)
{
    if (es != Tyrn::eOk)
        throw std::runtime_error(std::string("model-space builder: ") + what + " answered " + std::to_string(int(es)));
}

// The entity is the block's once appended; until then it is deleted with a refusal.
TyDbObjectId append(TyDbObjectId blockId, TyDbEntity* pEntity)
{
    // Takes ownership before anything can throw, so the entity is not leaked when the block cannot
    // be opened.
    std::unique_ptr<TyDbEntity> pNew(pEntity);
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    check(pBlock.openStatus(), "opening a block");
    TyDbObjectId id;
    check(pBlock->appendTyDbEntity(id, pNew.get()), "appending an entity");
    pNew.release()->close();
    return id;
}
}

TyDbObjectId TyHvModelSpaceBuilder::addSolid(TyDbObjectId blockId, const TyGePoint3d& minPoint,
                                             const TyGePoint3d& maxPoint, bool tracksRevisions) const
{
    auto pSolid = std::make_unique<TyDb3dSolid>();
    check(pSolid->setBodyBox(minPoint, maxPoint), "setting a solid's box");
    // The raw pointer is passed on because append becomes its owner at once.
    const TyDbObjectId id = append(blockId, pSolid.release());
    if (!tracksRevisions)
        return id;
    // append has closed the solid, so it is opened again by id to switch the tracking on.
    TyDbObjectPointer<TyDb3dSolid> pOpen(id, TyDb::kForWrite);
    auto* pRevision = TyDbRevisionGuidPE::cast(pOpen->queryX(TyDbRevisionGuidPE::desc()));
    check(pRevision->enable(pOpen, true), "tracking a solid's revisions");
    return id;
}

TyDbObjectId TyHvModelSpaceBuilder::addReference(TyDbObjectId ownerBlockId, TyDbObjectId blockId,
                                                 const TyGeMatrix3d& transform) const
{
    auto pReference = std::make_unique<TyDbBlockReference>(TyGePoint3d::kOrigin, blockId);
    check(pReference->setBlockTransform(transform), "placing a reference");
    return append(ownerBlockId, pReference.release());
}

TyHvModelSpaceBuilder::Xref TyHvModelSpaceBuilder::attachXref(const char16_t* blockName, const char16_t* pathName,
                                                              Attachment attachment)
{
    TyDbDatabase* pXref = nullptr;
    // A drawing that is not loaded gets no database, and the Xref returned then holds a null
    // pointer. Otherwise the builder owns the database, and the pointer returned is valid only as
    // long as the builder keeps it.
    if (attachment != Attachment::notLoaded) {
        mXrefDatabases.push_back(std::make_unique<TyDbDatabase>());
        pXref = mXrefDatabases.back().get();
    }
    const TyDbObjectId blockId = addBlock(blockName);
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    // A database may be attached and still be marked as not resolved: the flag is true for
    // Attachment::resolved alone.
    check(pBlock->attachXrefDatabase(pXref, attachment == Attachment::resolved), "attaching a drawing");
    check(pBlock->setPathName(pathName), "setting a reference's path");
    return {blockId, pXref};
}

// The offset is added to wherever the entity is now, so repeated moves add up.
void TyHvModelSpaceBuilder::move(TyDbObjectId entityId, const TyGeVector3d& offset) const
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForWrite);
    check(pEntity.openStatus(), "opening an entity to move");
    check(pEntity->transformBy(TyGeMatrix3d::translation(offset)), "moving an entity");
}

// The one solid shows up five times in model space: three times through direct references to PART,
// at x 0, 10 and 20, and twice through the references to GROUP, at y 100 and 200, each reaching it
// by way of partInGroup. The box is 1 wide in x, so the direct copies do not touch.
TyHvModelSpaceBuilder::NestedAssembly TyHvModelSpaceBuilder::addNestedAssembly() const
{
    NestedAssembly assembly;
    assembly.partBlock = addBlock(u"PART");
    assembly.solid = addSolid(assembly.partBlock, TyGePoint3d(0, 0, 0), TyGePoint3d(1, 2, 3));
    for (double x : {0.0, 10.0, 20.0})
        assembly.partReferences.push_back(
            addReference(modelSpace(), assembly.partBlock, TyGeMatrix3d::translation(TyGeVector3d(x, 0, 0))));
    assembly.groupBlock = addBlock(u"GROUP");
    assembly.partInGroup = addReference(assembly.groupBlock, assembly.partBlock);
    for (double y : {100.0, 200.0})
        assembly.groupReferences.push_back(
            addReference(modelSpace(), assembly.groupBlock, TyGeMatrix3d::translation(TyGeVector3d(0, y, 0))));
    return assembly;
}
