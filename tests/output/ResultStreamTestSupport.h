#pragma once
// Shared pieces of the result-stream tests: a header, a decoded result as its status and the
// recording receiver's lines, and the reset of the reader's process-wide records around each case.
#include "TyHvRecordingOutput.h"
#include "TyHvResultStreamWriter.h"
#include "output/TyHvResultReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline TyHvResultStreamWriter::Header viewHeader()
{
    TyHvResultStreamWriter::Header header;
    header.sourceDrawingViewId = 0x1122334455667788;
    header.label = u"Front";
    header.eye = TyGePoint3d(0, 0, 10);
    header.target = TyGePoint3d(0, 0, 0);
    header.upVector = TyGeVector3d(0, 1, 0);
    return header;
}

struct Decoded {
    Tyrn::ErrorStatus status;
    std::vector<std::string> lines;
};

inline Decoded decode(const std::vector<uint8_t>& bytes)
{
    TyHvRecordingOutput output;
    tybr::DVO::ResultReader reader(bytes.data(), bytes.size(), &output);
    reader.readAll();
    return {reader.status(), output.lines()};
}

class ResultStreamTest : public ::testing::Test {
protected:
    void SetUp() override { tybr::DVO::ResultReader::resetCurrentRecords(); }
    void TearDown() override { tybr::DVO::ResultReader::resetCurrentRecords(); }
};
