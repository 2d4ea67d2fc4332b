#pragma once
// Checks that an object reads a filed record whole or not at all: every cut of a binary record
// and a group filer failing at each of its reads are refused, the failing filer with its own
// status, and leave the object's records byte for byte as they were; the whole record is taken.
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace TyHvWholeRecord {

// A group filer (of the kind asked for) whose k-th read fails with eFilerError, as a filer over a
// failing medium does.
class FailingDxfFiler : public TyDbMemoryDxfFiler {
public:
    FailingDxfFiler(TyDbDatabase* pDatabase, int failingRead, TyDb::FilerType type = TyDb::kFileFiler)
        : TyDbMemoryDxfFiler(pDatabase, type), mReadsLeft(failingRead)
    {
    }
    Tyrn::ErrorStatus readItem(resbuf* pItem) override
    {
        if (mReadsLeft-- == 0) {
            setFilerStatus(Tyrn::eFilerError);
            return Tyrn::eFilerError;
        }
        return TyDbMemoryDxfFiler::readItem(pItem);
    }

private:
    int mReadsLeft;
};

inline std::vector<uint8_t> binaryRecordOf(const TyDbObject* pObject)
{
    TyDbMemoryDwgFiler filer(pObject->database());
    EXPECT_EQ(pObject->dwgOutFields(&filer), Tyrn::eOk);
    return std::vector<uint8_t>(filer.data(), filer.data() + filer.size());
}

inline TyString textRecordOf(const TyDbObject* pObject)
{
    TyDbMemoryDxfFiler filer(pObject->database());
    EXPECT_EQ(pObject->dxfOutFields(&filer), Tyrn::eOk);
    return filer.toText();
}

// Reads every cut of `record` into `pTarget` (write-enabled), then the whole record. A cut the
// filer noticed is answered with the filer's status; one a count check refused first with that
// check's status.
inline void expectEveryCutRefused(TyDbObject* pTarget, const std::vector<uint8_t>& record)
{
    const std::vector<uint8_t> before = binaryRecordOf(pTarget);
    for (size_t cut = 0; cut < record.size(); ++cut) {
        SCOPED_TRACE(cut);
        TyDbMemoryDwgFiler filer(pTarget->database());
        filer.setData(record.data(), cut);
        const Tyrn::ErrorStatus es = pTarget->dwgInFields(&filer);
        EXPECT_NE(es, Tyrn::eOk);
        if (filer.filerStatus() != Tyrn::eOk) {
            EXPECT_EQ(es, filer.filerStatus());
        }
        ASSERT_EQ(binaryRecordOf(pTarget), before);
    }
    TyDbMemoryDwgFiler whole(pTarget->database());
    whole.setData(record.data(), record.size());
    EXPECT_EQ(pTarget->dwgInFields(&whole), Tyrn::eOk);
    EXPECT_NE(binaryRecordOf(pTarget), before);
}

// Reads `record` into `pTarget` (write-enabled) through a filer failing at its first read, its
// second, and so on until the whole record is read.
inline void expectEveryFailingReadAnswered(TyDbObject* pTarget, const TyString& record)
{
    const TyString before = textRecordOf(pTarget);
    for (int failing = 0;; ++failing) {
        SCOPED_TRACE(failing);
        FailingDxfFiler filer(pTarget->database(), failing);
        ASSERT_EQ(filer.fromText(record), Tyrn::eOk);
        const Tyrn::ErrorStatus es = pTarget->dxfInFields(&filer);
        if (es == Tyrn::eOk) {
            EXPECT_NE(textRecordOf(pTarget), before);
            return;
        }
        EXPECT_EQ(es, Tyrn::eFilerError);
        ASSERT_EQ(textRecordOf(pTarget), before);
    }
}

}
