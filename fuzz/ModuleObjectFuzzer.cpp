// Fuzz target of one module object's filing. The first byte chooses the class among the classes
// the module's registration pass registers, the second the form (even: the binary filer's
// tagged data, odd: group-code text), the rest is the object's record, read into a new object of
// the drawing. A record the object accepts must write in both forms and read back from each
// into the object, writing the same binary record again. Then that record is read once more
// with one allocation of the platform heap failing, chosen by the input: the read fails (by a
// status or the allocation's exception) with the object as it was, or reads the same record.
// Nothing may crash or leak.
#include "ModuleFuzzSupport.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObject.h"
#include "pal/TyHeap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace Malloc = Korvella::Quillon::PAL::Malloc;

namespace {

// The object's binary record, as the file filer writes it.
std::vector<uint8_t> binaryOf(TyDbObject& object)
{
    TyDbMemoryDwgFiler filer(object.database());
    if (object.dwgOutFields(&filer) != Tyrn::eOk)
        __builtin_trap();
    return std::vector<uint8_t>(filer.data(), filer.data() + filer.size());
}

TyString textOf(TyDbObject& object)
{
    TyDbMemoryDxfFiler filer(object.database());
    if (object.dxfOutFields(&filer) != Tyrn::eOk)
        __builtin_trap();
    return filer.toText();
}

Tyrn::ErrorStatus readBinary(TyDbObject& object, const uint8_t* pBytes, size_t count)
{
    TyDbMemoryDwgFiler filer(object.database());
    filer.setData(pBytes, count);
    return object.dwgInFields(&filer);
}

Tyrn::ErrorStatus readText(TyDbObject& object, const TyString& text)
{
    TyDbMemoryDxfFiler filer(object.database());
    const Tyrn::ErrorStatus es = filer.fromText(text);
    if (es != Tyrn::eOk)
        return es;
    return object.dxfInFields(&filer);
}

// What the object accepted writes in both forms and reads back from each as it was.
void checkRoundTrip(TyDbObject& object, const std::vector<uint8_t>& expected)
{
    const TyString text = textOf(object);
    if (readBinary(object, expected.data(), expected.size()) != Tyrn::eOk || binaryOf(object) != expected)
        __builtin_trap();
    if (readText(object, text) != Tyrn::eOk || binaryOf(object) != expected)
        __builtin_trap();
}

// A read of the object's own record with the n-th heap allocation failing leaves it as it was.
void checkFailingRead(TyDbObject& object, const std::vector<uint8_t>& expected, uint64_t n)
{
    Malloc::tyFailAllocationAt(n);
    try {
        readBinary(object, expected.data(), expected.size());
    } catch (const std::bad_alloc&) {
    }
    Malloc::tyFailAllocationAt(0);
    if (binaryOf(object) != expected)
        __builtin_trap();
}

struct ObjectCloser {
    void operator()(TyDbObject* pObject) const { pObject->close(); }
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    const std::vector<const TyRxClass*>& classes = TyHvModuleFuzz::filedClasses();
    if (size < 2 || classes.empty())
        return 0;
    const TyRxClass* pClass = classes[pData[0] % classes.size()];
    const bool asText = (pData[1] & 1) != 0;
    const uint8_t* pRecord = pData + 2;
    const size_t recordSize = size - 2;

    TyDbDatabase database;
    TyDbObject* pNew = static_cast<TyDbObject*>(pClass->create());
    TyDbObjectId id;
    if (database.addTyDbObject(id, pNew) != Tyrn::eOk) {
        delete pNew;
        return 0;
    }
    const std::unique_ptr<TyDbObject, ObjectCloser> pObject(pNew);
    const Tyrn::ErrorStatus es =
        asText ? readText(*pObject,
                          TyString::fromUtf8(std::string_view(reinterpret_cast<const char*>(pRecord), recordSize)))
               : readBinary(*pObject, pRecord, recordSize);
    if (es != Tyrn::eOk)
        return 0;
    const std::vector<uint8_t> expected = binaryOf(*pObject);
    checkRoundTrip(*pObject, expected);

    const uint64_t before = Malloc::tyAllocationCount();
    readBinary(*pObject, expected.data(), expected.size());
    const uint64_t allocations = Malloc::tyAllocationCount() - before;
    if (allocations == 0)
        return 0;
    uint64_t choice = 0;
    for (size_t i = 0; i < size; ++i)
        choice = choice * 131 + pData[i];
    checkFailingRead(*pObject, expected, choice % allocations + 1);
    return 0;
}
