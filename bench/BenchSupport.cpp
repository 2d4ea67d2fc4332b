/*
 * Builds a synthetic result stream for the benchmarks, measures heap use, and turns timed rounds
 * into per-edge counters. Unless the address sanitizer is on, the C allocation functions are
 * replaced by wrappers that pass the work to the C library and, while a HeapPeak lives, track
 * usable block sizes in shared atomic counters. Rounds gathers seconds during the benchmark loop;
 * its report belongs after the loop, since it takes medians of what is stored by then.
 */
#include "BenchSupport.h"

#include "TyHvResultStreamWriter.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <malloc.h>
#include <numbers>
#include <string>
#include <unistd.h>

namespace {

// Whether a peak is being counted; the heap's change since counting began, and the most of it.
// Each block counts what the heap says it can hold, at its allocation and again at its release,
// so that a block made before counting began and freed after lowers the change as it lowers what
// the heap holds.
std::atomic<bool> gCounting{false};
std::atomic<int64_t> gHeapChange{0};
// Signed, since the change can fall below zero: freeing an older block of 100 usable bytes and
// then allocating 300 gives -100, then 200, and a peak of 200.
std::atomic<int64_t> gHeapPeak{0};

}

#ifndef __SANITIZE_ADDRESS__
// The C library's own allocation functions, under the names it keeps for programs that count
// over them.
extern "C" {
// The wrappers call these names because calling malloc or free from inside their own replacements
// would recurse without end.
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* p, size_t size) noexcept;
void* __libc_memalign(size_t alignment, size_t size) noexcept;
void __libc_free(void* p) noexcept;
}

namespace {

void counted(void* p)
{
    if (!p || !gCounting.load(std::memory_order_relaxed))
        return;
    // fetch_add returns the value before the addition, so the size is added again to get this
    // thread's new total.
    const int64_t change = gHeapChange.fetch_add(int64_t(malloc_usable_size(p)), std::memory_order_relaxed)
        + int64_t(malloc_usable_size(p));
    int64_t peak = gHeapPeak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once another thread has stored a value at
    // least as high.
    while (change > peak && !gHeapPeak.compare_exchange_weak(peak, change, std::memory_order_relaxed)) {
    }
}

void released(void* p)
{
    if (p && gCounting.load(std::memory_order_relaxed))
        gHeapChange.fetch_sub(int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
}

}

// The program's allocation functions: the C library's, counted. Every allocation of the program
// and of the libraries it loads comes through them.
extern "C" {

void* malloc(size_t size) noexcept
{
    void* p = __libc_malloc(size);
    counted(p);
    return p;
}

void* calloc(size_t count, size_t size) noexcept
{
    void* p = __libc_calloc(count, size);
    counted(p);
    return p;
}

void* realloc(void* p, size_t size) noexcept
{
    // The old size has to be read before the call, which may free the block.
    released(p);
    void* pMoved = __libc_realloc(p, size);
    // A block that could not grow stays where it was; one asked to hold nothing was freed.
    counted(pMoved || size == 0 ? pMoved : p);
    return pMoved;
}

void* memalign(size_t alignment, size_t size) noexcept
{
    void* p = __libc_memalign(alignment, size);
    counted(p);
    return p;
}

void* aligned_alloc(size_t alignment, size_t size) noexcept
{
    return memalign(alignment, size);
}

int posix_memalign(void** pp, size_t alignment, size_t size) noexcept
{
    // The mask test admits powers of two only: 24 & 23 is 16, so 24 is refused.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *pp = p;
    return 0;
}

void* valloc(size_t size) noexcept
{
    return memalign(size_t(sysconf(_SC_PAGESIZE)), size);
}

void free(void* p) noexcept
{
    // Counted before the release, as the usable size can be read only while the block is still
    // allocated.
    released(p);
    __libc_free(p);
}
}
#endif

namespace bench {

namespace {

// Takes a copy because nth_element reorders it. An even count gives the upper middle value: of
// four, the third smallest.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}

// edgesPerBody must be positive, as it is both divisor and loop step. With 2500 edges and 1000 per
// body, bodies 1, 2 and 3 start at edges 0, 1000 and 2000, and the last holds 500.
std::vector<uint8_t> resultOfEdges(int edgeCount, uint64_t sourceViewId, int edgesPerBody)
{
    TyHvResultStreamWriter writer;
    TyHvResultStreamWriter::Header header;
    header.sourceDrawingViewId = sourceViewId;
    header.label = u"Bench";
    header.eye = TyGePoint3d(0, 0, 100);
    header.upVector = TyGeVector3d(0, 1, 0);
    writer.header(header);
    TyGeCircArc3d circle(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, 2.0);
    TyGeCircArc3d front(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, std::numbers::pi,
                        2 * std::numbers::pi);
    TyGeCircArc3d back(TyGePoint3d(5, 5, 0), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, 0.0, std::numbers::pi);
    for (int first = 0; first < edgeCount; first += edgesPerBody) {
        TyHvResultStreamWriter::Body body;
        body.bodyId = uint64_t(first / edgesPerBody + 1);
        body.occPath = {1, body.bodyId};
        body.transform = TyGeMatrix3d::translation(TyGeVector3d(double(first), 0, 0));
        writer.body(body);
        for (int i = first; i < std::min(first + edgesPerBody, edgeCount); ++i) {
            TyGeLineSeg3d seg(TyGePoint3d(i, 0, 0), TyGePoint3d(i, 1, 0));
            TyHvResultStreamWriter::Edge edge;
            // Index and feature restart in each body, so its edge 35 has feature 2, while the
            // choice of arcs below follows the running number i.
            edge.index = i - first;
            edge.featureId = uint32_t((i - first) / 16);
            if (i % 8 == 0) {
                edge.pFullCurve = &circle;
                edge.segments = {{&front, true}, {&back, false}};
            } else {
                edge.segments = {{&seg, true}};
            }
            writer.edge(edge);
        }
        writer.endOfEdges();
    }
    writer.endOfBodies();
    return writer.bytes();
}

size_t liveHeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

HeapPeak::HeapPeak()
{
    // The counters are cleared before counting starts. They are shared by the whole program, so
    // only one HeapPeak should live at a time: a second would reset the first, and the end of
    // either stops both.
    gHeapChange.store(0, std::memory_order_relaxed);
    gHeapPeak.store(0, std::memory_order_relaxed);
    gCounting.store(true, std::memory_order_relaxed);
}

HeapPeak::~HeapPeak()
{
    gCounting.store(false, std::memory_order_relaxed);
}

size_t HeapPeak::bytes() const
{
    return size_t(std::max<int64_t>(gHeapPeak.load(std::memory_order_relaxed), 0));
}

void Rounds::module(benchmark::State& state, const Round& round)
{
    // The round's clock runs until this read, so call this right after the work; one read keeps
    // the stored and the reported time equal.
    const double seconds = round.seconds();
    mModule.push_back(seconds);
    state.SetIterationTime(seconds);
}

void Rounds::report(benchmark::State& state, int edgeCount, const char* floorName) const
{
    // A median of 0.002 s over 1000 edges gives 2000 ns per edge.
    const double moduleNs = median(mModule) * 1e9 / edgeCount;
    state.counters["ns_per_edge"] = moduleNs;
    if (!mFloor.empty()) {
        const double floorNs = median(mFloor) * 1e9 / edgeCount;
        state.counters[std::string(floorName) + "_ns_per_edge"] = floorNs;
        state.counters["ratio_to_" + std::string(floorName)] = floorNs > 0.0 ? moduleNs / floorNs : 0.0;
    }
    if (mBaseline.empty())
        return;
    const double baselineNs = median(mBaseline) * 1e9 / edgeCount;
    state.counters["baseline_ns_per_edge"] = baselineNs;
    state.counters["ratio"] = baselineNs > 0.0 ? moduleNs / baselineNs : 0.0;
}

}
