#!/usr/bin/env python3
"""Runs the layering check over small trees made for the purpose: each case lays out a few files
and lists the includes (file and line) the check must report, so that a check that lets every
include pass, or reports a sound one, fails here."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layering  # noqa: E402

# Headers that every case's tree holds besides its own files.
COMMON = {
    "platform/include/TyHostExport.h": "",
    "platform/include/pal/TyString.h": "",
    "platform/include/win/TyWindows.h": "",
    "platform/include/rx/TyRxClass.h": "",
    "platform/include/gi/TyGiWorldDraw.h": "",
    "platform/include/db/TyDbObjectId.h": "",
    "platform/include/assoc/TyDbAssocAction.h": "",
    "platform/db/TyDbCurveFiling.h": "",
    "include/viewrep/TyDbViewRep.h": "",
    "include/viewrep/TyDbImpViewRep.h": "",
    "viewrep/TyHvViewRecord.h": "",
    "tests/support/TyHvRecordingOutput.h": "",
}

CASES = [
    ("a library includes one below it", {
        "platform/db/TyDbObject.cpp": '#include "rx/TyRxClass.h"\n#include "gi/TyGiWorldDraw.h"\n',
        "platform/include/db/TyDbEntity.h": '#include "pal/TyString.h"\n',
    }, []),
    ("a library includes one above it", {
        "platform/db/TyDbObject.cpp": '#include "pal/TyString.h"\n#include "assoc/TyDbAssocAction.h"\n',
    }, [("platform/db/TyDbObject.cpp", 2)]),
    ("the drawing contexts include the database", {
        "platform/include/gi/TyGiViewportDraw.h": '#include "db/TyDbObjectId.h"\n',
    }, [("platform/include/gi/TyGiViewportDraw.h", 1)]),
    ("a library includes one of its own level", {
        "platform/win/TyWinFiles.cpp": '#include "rx/TyRxClass.h"\n',
    }, [("platform/win/TyWinFiles.cpp", 1)]),
    ("a library's private header from elsewhere", {
        "platform/db/TyDbArc.cpp": '#include "TyDbCurveFiling.h"\n',
        "tests/platform/db/TyDbCurveFilingTest.cpp": '#include "../../../platform/db/TyDbCurveFiling.h"\n',
        "platform/md/TyMdHost.cpp": '#include "../db/TyDbCurveFiling.h"\n',
    }, [("platform/md/TyMdHost.cpp", 1)]),
    ("the host includes the module", {
        "platform/db/TyDbObject.cpp": '#include "viewrep/TyDbViewRep.h"\n',
    }, [("platform/db/TyDbObject.cpp", 1)]),
    ("another folder's private header", {
        "action/TyDbAssocViewRepActionBody.cpp":
            '#include "viewrep/TyDbImpViewRep.h"\n#include "viewrep/TyHvViewRecord.h"\n',
        "output/TyDbViewRepOutput.cpp": '#include "../viewrep/TyHvViewRecord.h"\n',
        "include/viewrep/TyDbViewRepInfo.h": '#include "viewrep/TyHvViewRecord.h"\n',
        "bench/BenchView.cpp": '#include "viewrep/TyHvViewRecord.h"\n',
    }, [("action/TyDbAssocViewRepActionBody.cpp", 2), ("bench/BenchView.cpp", 1),
        ("include/viewrep/TyDbViewRepInfo.h", 1), ("output/TyDbViewRepOutput.cpp", 1)]),
    ("a folder's own private header", {
        "viewrep/TyDbViewRep.cpp": '#include "TyHvViewRecord.h"\n#include "viewrep/TyHvViewRecord.h"\n',
    }, [("viewrep/TyDbViewRep.cpp", 2)]),
    ("a test of the folder and a test of another folder", {
        "tests/viewrep/ViewRecordTest.cpp": '#include "viewrep/TyHvViewRecord.h"\n',
        "tests/output/SinkTest.cpp": '#include "viewrep/TyHvViewRecord.h"\n',
        "tests/support/TyHvFixture.cpp": '#include "viewrep/TyHvViewRecord.h"\n',
    }, [("tests/output/SinkTest.cpp", 1), ("tests/support/TyHvFixture.cpp", 1)]),
    ("product code includes the tests", {
        "output/TyHvResultReader.cpp": '#include "TyHvRecordingOutput.h"\n',
        "viewutil/TyHvBuffer.cpp": '#include "../tests/support/TyHvRecordingOutput.h"\n',
        "platform/pal/TyHeap.cpp": '#include "tests/support/TyHvRecordingOutput.h"\n',
        "bench/BenchResultStream.cpp": '#include "TyHvRecordingOutput.h"\n',
    }, [("output/TyHvResultReader.cpp", 1), ("platform/pal/TyHeap.cpp", 1),
        ("viewutil/TyHvBuffer.cpp", 1)]),
    ("system headers and the export macros", {
        "viewrep/TyDbViewRep.cpp": '#include <vector>\n#include "TyHostExport.h"\n#include <gtest/gtest.h>\n',
    }, []),
]


def run_case(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**COMMON, **files}.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        return sorted((path, number) for path, number, _ in layering.check(root))


def main():
    failures = 0
    for what, files, expected in CASES:
        found = run_case(files)
        if found != sorted(expected):
            failures += 1
            print("%s: expected %s, found %s" % (what, sorted(expected), found))
    print("%d of %d cases as expected" % (len(CASES) - failures, len(CASES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
