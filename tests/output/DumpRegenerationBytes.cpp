// Writes what a series of regenerations of one view stores, byte for byte, or with --digest the
// digest of each regeneration's parts that tests/fixtures/regeneration_bytes.digest records. Two
// builds' dumps compared with cmp show whether a change of the regeneration's inner working kept
// every stored byte, and where:
//   dump_regeneration_bytes before.bin
//   dump_regeneration_bytes --digest tests/fixtures/regeneration_bytes.digest
#include "RegenerationBytes.h"
#include "SinkTestSupport.h"
#include "TyHvHost.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// Writes each part's name and text as a line, and bytes as their count, a colon, the bytes and
// a line end.
class Dump : public TyHvRegenerationBytesReceiver {
public:
    explicit Dump(std::ofstream& file) : mFile(file) {}

    void regeneration(const std::string& title) override { text(title); }
    void part(const std::string& part) override { text(part); }
    void text(const std::string& line) override { mFile << line << '\n'; }
    void bytes(const uint8_t* pBytes, size_t count) override
    {
        mFile << count << ':';
        mFile.write(reinterpret_cast<const char*>(pBytes), std::streamsize(count));
        mFile << '\n';
    }

private:
    std::ofstream& mFile;
};

void startHost()
{
    TyHvHost::start();
    static TyHvKindLayerEvents events;
    TyHalvornEventReactorMgr::setHalvornEventReactor(&events);
}

}

int main(int argc, char** argv)
{
    const bool digest = argc == 3 && std::strcmp(argv[1], "--digest") == 0;
    if (argc != 2 && !digest) {
        std::fprintf(stderr, "usage: dump_regeneration_bytes [--digest] <output file>\n");
        return 2;
    }
    std::ofstream file(argv[argc - 1], std::ios::binary);
    if (!file)
        return 1;
    startHost();
    if (!digest) {
        Dump dump(file);
        return tyhvRunRegenerationSeries(dump) ? 0 : 1;
    }
    TyHvRegenerationDigest digests;
    const bool whole = tyhvRunRegenerationSeries(digests);
    for (const std::string& line : digests.lines())
        file << line << '\n';
    return whole ? 0 : 1;
}
