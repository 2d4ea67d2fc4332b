// Writes the seed corpus of the compound-file fuzz target into a folder:
// make_compound_file_corpus FOLDER. The seeds are committed under corpus/compound_file; this
// program is how they were made.
#include "pal/TyPal.h"
#include "win/TyWinStorage.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Makes repeatable content: byte i is seed + 7i modulo 256, so pattern(3, 3) gives 3, 10, 17. Runs
// therefore write the same stream data each time.
std::vector<uint8_t> pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(seed + i * 7);
    return bytes;
}

bool addStream(IStorage* pStorage, const char16_t* name, const std::vector<uint8_t>& bytes)
{
    IStream* pStream = nullptr;
    if (FAILED(pStorage->CreateStream(name, kCreateMode, 0, 0, &pStream)))
        return false;
    // An empty vector skips the write and counts as success, which leaves a stream of length zero
    // in the storage.
    const bool written = bytes.empty() || SUCCEEDED(pStream->Write(bytes.data(), ULONG(bytes.size()), nullptr));
    // Released whether or not the write succeeded, before the caller goes on with the storage.
    pStream->Release();
    return written;
}

using Filler = bool (*)(IStorage*);

bool writeSeed(const std::string& posixPath, Filler fill)
{
    IStorage* pFile = nullptr;
    if (FAILED(StgCreateDocfile(tyFromPosixPath(posixPath), kCreateMode, 0, &pFile)))
        return false;
    // The commit is attempted only if the filler succeeded. The release below happens either way
    // and closes the file, which writeTruncated relies on when it reads the seed back.
    const bool filled = fill(pFile) && SUCCEEDED(pFile->Commit(STGC_DEFAULT));
    pFile->Release();
    return filled;
}

bool fillNested(IStorage* pRoot)
{
    const CLSID rootClass{0x9A000001u, 0x8101, 0xF001, {0x81, 0xFF, 1, 0x7F, 0, 0xC3, 0xFD, 0x81}};
    const CLSID subClass{0x1A000002u, 0x8102, 0xF002, {0x82, 0xFF, 2, 0x7F, 0, 0xC3, 0xFC, 0x81}};
    if (FAILED(pRoot->SetClass(rootClass)))
        return false;
    IStorage* pSub = nullptr;
    if (FAILED(pRoot->CreateStorage(u"$sub", kCreateMode, 0, 0, &pSub)))
        return false;
    // The sub-storage gets its own class id and stream, and is released before the root's streams
    // are added. The result is kept in a flag so that a failure does not skip the release.
    const bool sub = SUCCEEDED(pSub->SetClass(subClass)) && addStream(pSub, u"inner", pattern(10, 1));
    pSub->Release();
    return sub && addStream(pRoot, u"a<b", pattern(100, 2)) && addStream(pRoot, u"{65}", pattern(3, 3)) &&
           addStream(pRoot, u"empty", {});
}

bool fillRegular(IStorage* pRoot)
{
    // 5000 bytes lie above the compound format's usual 4096-byte limit for small streams, so this
    // stream is stored in regular sectors. The streams of fillNested, at most 100 bytes long, go
    // into the mini stream.
    return addStream(pRoot, u"regular", pattern(5000, 4));
}

bool fillNothing(IStorage*)
{
    return true;
}

bool writeTruncated(const std::string& fromPath, const std::string& toPath, size_t size)
{
    std::ifstream in(fromPath, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Cuts but never pads: a source shorter than the requested size is copied whole.
    bytes.resize(std::min(bytes.size(), size));
    std::ofstream(toPath, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return true;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_compound_file_corpus FOLDER\n");
        return 2;
    }
    const std::string folder = std::filesystem::absolute(argv[1]).string();
    std::filesystem::create_directories(folder);
    // The order is needed, as the last two steps cut down files written by the first two, and a
    // failure stops the chain. Cutting at 3000 bytes must lose part of the 5000-byte stream.
    // Cutting at 512 keeps just the header of a file with 512-byte sectors.
    const bool written = writeSeed(folder + "/nested.brq", fillNested) &&
                         writeSeed(folder + "/regular.brq", fillRegular) &&
                         writeSeed(folder + "/empty.brq", fillNothing) &&
                         writeTruncated(folder + "/regular.brq", folder + "/truncated.brq", 3000) &&
                         writeTruncated(folder + "/nested.brq", folder + "/header_only.brq", 512);
    std::ofstream(folder + "/not_compound.txt") << "plain text, not a compound file\n";
    return written ? 0 : 1;
}
