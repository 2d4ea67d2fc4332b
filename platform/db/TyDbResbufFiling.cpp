/*
 * Writes and reads linked chains of typed values through the binary and the group-code filers. A
 * node's group code decides which member of its value is used and how it is filed, so the binary
 * reader must learn the code before it can read the value. The binary form starts with a count;
 * the text form has none and is read until the filer's end. Chains being read are held by an owner
 * until complete, and the caller's pointer is set only then.
 */
#include "TyDbResbufFiling.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "pal/TyHeap.h"

#include <cstring>

namespace {

// Sends one value in the form its group code calls for. Failures found here are also set on the
// filer, because the chain writer drops this result and answers with the filer's status at the
// end.
Tyrn::ErrorStatus writeValue(TyDbDwgFiler* pFiler, const resbuf& node)
{
    const TyResval& value = node.resval;
    switch (tydbGroupCodeToType(node.restype)) {
    case TyDb::kDwgReal:
        return pFiler->writeDouble(value.rreal);
    case TyDb::kDwg3Real:
        pFiler->writeDouble(value.rpoint[0]);
        pFiler->writeDouble(value.rpoint[1]);
        return pFiler->writeDouble(value.rpoint[2]);
    case TyDb::kDwgInt16:
        return pFiler->writeInt16(value.rint);
    case TyDb::kDwgInt8:
        return pFiler->writeInt8(int8_t(value.rint));
    case TyDb::kDwgBool:
        // Any non-zero value is written as true, so a 5 comes back from the reader as 1.
        return pFiler->writeBool(value.rint != 0);
    case TyDb::kDwgInt32:
        return pFiler->writeInt32(value.rlong);
    case TyDb::kDwgInt64:
        return pFiler->writeInt64(value.mnInt64);
    case TyDb::kDwgText:
        return pFiler->writeString(TyString(value.rstring));
    case TyDb::kDwgBChunk:
        return pFiler->writeBinaryChunk(value.rbinary.clen, value.rbinary.buf);
    case TyDb::kDwgHandle: {
        // A handle travels in the node as text and is parsed to its binary form here; text that
        // does not parse fails the filer.
        TyDbHandle handle;
        if (!TyDbHandle::parse(value.rstring, handle)) {
            pFiler->setFilerStatus(Tyrn::eInvalidInput);
            return pFiler->filerStatus();
        }
        return pFiler->writeHandle(handle);
    }
    // The four id kinds leave the switch together, as they share the conversion from the node's
    // two-part name below; the second switch then picks the write for the kind.
    case TyDb::kDwgSoftPointerId:
    case TyDb::kDwgHardPointerId:
    case TyDb::kDwgSoftOwnershipId:
    case TyDb::kDwgHardOwnershipId:
        break;
    default:
        pFiler->setFilerStatus(Tyrn::eInvalidInput);
        return pFiler->filerStatus();
    }
    TyDbObjectId id;
    tydbGetObjectId(id, value.rlname);
    switch (tydbGroupCodeToType(node.restype)) {
    case TyDb::kDwgSoftPointerId:
        return pFiler->writeSoftPointerId(id);
    case TyDb::kDwgHardPointerId:
        return pFiler->writeHardPointerId(id);
    case TyDb::kDwgSoftOwnershipId:
        return pFiler->writeSoftOwnershipId(id);
    default:
        return pFiler->writeHardOwnershipId(id);
    }
}

// Reads an id of one of the four reference kinds and stores it in the node as a name pair. The
// last branch takes hard ownership for granted, so callers must pass no other kind.
Tyrn::ErrorStatus readIdValue(TyDbDwgFiler* pFiler, TyDb::DwgDataType type, TyResval& value)
{
    TyDbObjectId id;
    Tyrn::ErrorStatus es = Tyrn::eOk;
    if (type == TyDb::kDwgSoftPointerId) {
        // Each read call fills an id type of its own, which is then reduced to the plain id.
        TyDbSoftPointerId read;
        es = pFiler->readSoftPointerId(&read);
        id = read;
    } else if (type == TyDb::kDwgHardPointerId) {
        TyDbHardPointerId read;
        es = pFiler->readHardPointerId(&read);
        id = read;
    } else if (type == TyDb::kDwgSoftOwnershipId) {
        TyDbSoftOwnershipId read;
        es = pFiler->readSoftOwnershipId(&read);
        id = read;
    } else {
        TyDbHardOwnershipId read;
        es = pFiler->readHardOwnershipId(&read);
        id = read;
    }
    tydbGetAdsName(value.rlname, id);
    return es;
}

// Reads the value of a node whose group code is set; strings and chunks land on the heap,
// owned by the node.
Tyrn::ErrorStatus readValue(TyDbDwgFiler* pFiler, resbuf& node)
{
    TyResval& value = node.resval;
    const TyDb::DwgDataType type = tydbGroupCodeToType(node.restype);
    switch (type) {
    case TyDb::kDwgReal:
        return pFiler->readDouble(&value.rreal);
    case TyDb::kDwg3Real:
        pFiler->readDouble(&value.rpoint[0]);
        pFiler->readDouble(&value.rpoint[1]);
        return pFiler->readDouble(&value.rpoint[2]);
    case TyDb::kDwgInt16:
        return pFiler->readInt16(&value.rint);
    case TyDb::kDwgInt8: {
        // The filer delivers a single byte while the node keeps a wider integer, so it is read
        // aside and widened with its sign: a byte of 0xFF becomes -1.
        int8_t small = 0;
        const Tyrn::ErrorStatus es = pFiler->readInt8(&small);
        value.rint = small;
        return es;
    }
    case TyDb::kDwgBool: {
        bool flag = false;
        const Tyrn::ErrorStatus es = pFiler->readBool(&flag);
        value.rint = flag ? 1 : 0;
        return es;
    }
    case TyDb::kDwgInt32:
        return pFiler->readInt32(&value.rlong);
    case TyDb::kDwgInt64:
        return pFiler->readInt64(&value.mnInt64);
    case TyDb::kDwgText: {
        TyString text;
        if (const Tyrn::ErrorStatus es = pFiler->readString(text); es != Tyrn::eOk)
            return es;
        // The node needs a copy on the heap, as the local string goes at the end of this block.
        value.rstring = tyutNewString(text.constPtr());
        return value.rstring ? Tyrn::eOk : Tyrn::eOutOfMemory;
    }
    case TyDb::kDwgBChunk:
        return pFiler->readBinaryChunk(&value.rbinary);
    case TyDb::kDwgHandle: {
        TyDbHandle handle;
        if (const Tyrn::ErrorStatus es = pFiler->readHandle(&handle); es != Tyrn::eOk)
            return es;
        char16_t text[20];
        // The handle is turned back into text, the form from which writeValue parses it.
        handle.getIntoAsciiBuffer(text, 20);
        value.rstring = tyutNewString(text);
        return value.rstring ? Tyrn::eOk : Tyrn::eOutOfMemory;
    }
    case TyDb::kDwgSoftPointerId:
    case TyDb::kDwgHardPointerId:
    case TyDb::kDwgSoftOwnershipId:
    case TyDb::kDwgHardOwnershipId:
        return readIdValue(pFiler, type, value);
    default:
        return Tyrn::eFilerError;
    }
}

}

// Counts by walking the whole chain; a null chain has length 0.
int tydbChainLength(const resbuf* pChain)
{
    int length = 0;
    for (; pChain; pChain = pChain->rbnext)
        ++length;
    return length;
}

Tyrn::ErrorStatus tydbDwgOutChain(TyDbDwgFiler* pFiler, const resbuf* pChain)
{
    // The count goes ahead of the items, so the chain is walked twice. A null chain is written as
    // a bare 0, which reads back as a null chain.
    pFiler->writeUInt32(uint32_t(tydbChainLength(pChain)));
    for (const resbuf* pNode = pChain; pNode; pNode = pNode->rbnext) {
        pFiler->writeInt16(pNode->restype);
        writeValue(pFiler, *pNode);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus tydbDwgInChain(TyDbDwgFiler* pFiler, resbuf*& pRead)
{
    pRead = nullptr;
    uint32_t count = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readUInt32(&count); es != Tyrn::eOk)
        return es;
    // Each item takes more than one byte of what is left: a larger count is damage.
    if (count > pFiler->bytesLeft()) {
        // With 100 bytes left, a count of 5000 stops here, before a single node is allocated.
        pFiler->setFilerStatus(Tyrn::eEndOfFile);
        return pFiler->filerStatus();
    }
    TyDbOwnedChain chain;
    resbuf* pLast = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        int16_t code = 0;
        if (const Tyrn::ErrorStatus es = pFiler->readInt16(&code); es != Tyrn::eOk)
            break;
        // The code is checked before a node is made for it, since without a known kind there is no
        // telling how many bytes its value takes.
        if (tydbGroupCodeToType(code) == TyDb::kDwgNotRecognized) {
            pFiler->setFilerStatus(Tyrn::eFilerError);
            break;
        }
        resbuf* pNode = tyutNewRb(code);
        if (!pNode) {
            pFiler->setFilerStatus(Tyrn::eOutOfMemory);
            break;
        }
        // The node joins the chain before its value is read, so that the owner releases it too if
        // the read fails. Keeping the last node makes each append one step, whatever the length.
        if (pLast)
            pLast->rbnext = pNode;
        else
            chain.reset(pNode);
        pLast = pNode;
        if (readValue(pFiler, *pNode) != Tyrn::eOk)
            break;
    }
    // Leaving here lets the owner release whatever nodes were read.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    pRead = chain.release();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tydbDxfOutChain(TyDbDxfFiler* pFiler, const resbuf* pChain)
{
    for (const resbuf* pNode = pChain; pNode; pNode = pNode->rbnext)
        pFiler->writeItem(*pNode);
    return pFiler->filerStatus();
}

// The item read is only lent by the filer, so a new node of the same group code receives a copy of
// its value.
Tyrn::ErrorStatus tydbDxfInNode(TyDbDxfFiler* pFiler, resbuf*& pNode)
{
    pNode = nullptr;
    resbuf lent{};
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&lent); es != Tyrn::eOk)
        return es;
    // Owned from the start, so that the node is released when its value cannot be copied.
    TyDbOwnedChain own(tyutNewRb(lent.restype));
    if (!own || !tyutCopyRbValue(own.get(), &lent))
        return Tyrn::eOutOfMemory;
    pNode = own.release();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus tydbDxfInRemainingItems(TyDbDxfFiler* pFiler, TyDbOwnedChain& chain)
{
    TyDbOwnedChain read;
    resbuf* pLast = nullptr;
    while (!pFiler->atEOF()) {
        resbuf* pNode = nullptr;
        if (const Tyrn::ErrorStatus es = tydbDxfInNode(pFiler, pNode); es != Tyrn::eOk)
            return es;
        if (pLast)
            pLast->rbnext = pNode;
        else
            read.reset(pNode);
        pLast = pNode;
    }
    // The caller's chain is replaced only once everything was read; what it held before is
    // released by this assignment, and a failure above leaves it untouched.
    chain = std::move(read);
    return Tyrn::eOk;
}
