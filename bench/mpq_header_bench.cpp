// The search for an archive header over a 256 MiB file, beside a plain sequential read of the
// same file with the same buffer size. Both read a file that is already in the page cache.

#include "bench_support.h"
#include "platform/posix_file_system.h"
#include "scenario/mpq_header.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace tessary::bench {
namespace {

constexpr std::uint64_t kFileSize = 256ull << 20;
constexpr std::uint64_t kHeaderAt = kFileSize - (64 << 10); // the only valid header

// Writes the file piece by piece so that making it never holds more than one piece in memory.
// The bytes are pseudo-random (like compressed data), with a decoy signature every 4 KiB whose
// header size or format version is wrong, and decoys across every 1 MiB window boundary.
void WriteSearchFile(const std::string& path, bool withHeader) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        throw std::runtime_error("cannot create " + path);
    }
    constexpr std::size_t kPiece = 1 << 20;
    std::string piece(kPiece, '\0');
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (std::uint64_t start = 0; start < kFileSize; start += kPiece) {
        for (std::size_t i = 0; i < kPiece; i += 8) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            std::memcpy(piece.data() + i, &state, 8);
        }
        for (std::size_t at = 0; at + 16 <= kPiece; at += 4096) {
            const bool badSize = (at / 4096) % 2 == 0;
            const char decoy[16] = {'M',  'P', 'Q', '\x1A', badSize ? '\x10' : '\x20', 0, 0, 0,
                                    0,    0,   0,   0,      badSize ? '\0' : '\x01',   0, 0, 0};
            std::memcpy(piece.data() + at + 100, decoy, sizeof decoy);
        }
        // A decoy whose examined bytes straddle the next window start.
        std::memcpy(piece.data() + kPiece - 10, "MPQ\x1A\x10\x00\x00\x00", 8);
        if (withHeader && kHeaderAt >= start && kHeaderAt < start + kPiece) {
            const char header[16] = {'M', 'P', 'Q', '\x1A', '\x20', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            std::memcpy(piece.data() + (kHeaderAt - start), header, sizeof header);
        }
        if (::write(fd, piece.data(), kPiece) != static_cast<ssize_t>(kPiece)) {
            ::close(fd);
            throw std::runtime_error("cannot write " + path);
        }
    }
    ::close(fd);
}

// Reads the whole file front to back in pieces of the search window's size.
std::uint64_t PlainRead(const std::string& path, std::string& buffer) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        throw std::runtime_error("cannot open " + path);
    }
    std::uint64_t total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0) {
            break;
        }
        total += static_cast<std::uint64_t>(n);
    }
    ::close(fd);
    return total;
}

struct SearchFiles {
    ScratchDir dir;
    std::string noHeader = dir.File("no-header.bin");
    std::string headerNearEnd = dir.File("header-near-end.bin");
    SearchFiles() {
        WriteSearchFile(noHeader, false);
        WriteSearchFile(headerNearEnd, true);
        std::string buffer(MpqWindowSize, '\0');
        PlainRead(noHeader, buffer); // into the page cache
        PlainRead(headerNearEnd, buffer);
    }
};

SearchFiles& Files() {
    static SearchFiles files;
    return files;
}

void ReportMemory(benchmark::State& state) {
    state.counters["peak_rss_MiB"] = static_cast<double>(PeakRssBytes()) / (1 << 20);
}

void FindHeader(benchmark::State& state, bool withHeader) {
    const std::string& path = withHeader ? Files().headerNearEnd : Files().noHeader;
    PosixFileSystem fs;
    std::int32_t found = 0;
    for (auto _ : state) {
        found = FindMpqHeader(fs, path);
        benchmark::DoNotOptimize(found);
    }
    if (found != (withHeader ? static_cast<std::int32_t>(kHeaderAt) : -1)) {
        state.SkipWithError("the search found the wrong offset");
    }
    // The header lies in the last window, so both searches read the whole file.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
    ReportMemory(state);
}

void ReadFile(benchmark::State& state, bool withHeader) {
    const std::string& path = withHeader ? Files().headerNearEnd : Files().noHeader;
    std::string buffer(MpqWindowSize, '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlainRead(path, buffer));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
    ReportMemory(state);
}

BENCHMARK_CAPTURE(FindHeader, no_header, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ReadFile, no_header, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(FindHeader, header_near_end, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ReadFile, header_near_end, true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tessary::bench
