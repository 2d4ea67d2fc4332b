#pragma once
// What a series of regenerations of one view stores, handed over byte for byte: after each
// regeneration its status and extents, the filed record of every entity of the geometry block
// (extended data with it), the block's draw-order table, the view's record (its logical tree
// inside) and the tree's text filing. Results of changing sizes and kinds go over the same
// block, so that fresh, reused, left-over and pruned entities all show. The byte dump and the
// test that holds these bytes to their recorded digest both run this one series.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Receives the stored bytes of the series, part by part.
class TyHvRegenerationBytesReceiver {
public:
    virtual ~TyHvRegenerationBytesReceiver() = default;
    // A regeneration begins; `title` names its step, size and read status.
    virtual void regeneration(const std::string& title) = 0;
    // What follows belongs to `part`: "extents", "entities", "draw order", "view" or "tree".
    virtual void part(const std::string& part) = 0;
    virtual void text(const std::string& line) = 0;
    virtual void bytes(const uint8_t* pBytes, size_t count) = 0;
};

// One line per regeneration: its title and a 64-bit FNV-1a digest of each of its parts, so that
// a small recorded file holds every stored byte of the series.
class TyHvRegenerationDigest : public TyHvRegenerationBytesReceiver {
public:
    void regeneration(const std::string& title) override;
    void part(const std::string& part) override;
    void text(const std::string& line) override;
    void bytes(const uint8_t* pBytes, size_t count) override;

    const std::vector<std::string>& lines();

private:
    void add(const uint8_t* pBytes, size_t count);
    void endPart();

    std::vector<std::string> mLines;
    std::string mPart;
    uint64_t mHash = 0;
};

// Runs the series in a new drawing of the started host; false when a regeneration could not be
// run or did not read its result whole.
bool tyhvRunRegenerationSeries(TyHvRegenerationBytesReceiver& receiver);
