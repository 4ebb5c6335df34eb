// The terrain from a tileset: loading it from the classic archives through the helper beside
// reading the same entries with the archive library in this process, and drawing a 256 x 256
// map at 4 and at 32 pixels per tile, the latter to a PNG beside a bare loop that decodes the
// same pixels and compresses them with zlib at the same level.

#include "bare_mpq.h"
#include "bench_support.h"
#include "terrain_input.h"

#include "platform/png_encoder.h"
#include "platform/process/archive_control_process.h"
#include "platform/system_services.h"
#include "tileset/archive_tileset_source.h"
#include "tileset/terrain_render.h"
#include "tileset/tileset_loader.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <map>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tessary::bench {
namespace {

const char* const kEndings[] = {"cv5", "vx4", "vr4", "wpe", "vf4"};

// A game folder whose StarDat.mpq holds the jungle tileset, made once for the run.
class GameFolder {
public:
    GameFolder() {
        const test::TilesetTables t = BenchTileset();
        const std::map<std::string, std::string> files = {{"cv5", test::Cv5Bytes(t)},
                                                          {"vx4", test::Vx4Bytes(t)},
                                                          {"vr4", test::Vr4Bytes(t)},
                                                          {"wpe", test::WpeBytes(t)},
                                                          {"vf4", test::Vf4Bytes(t)}};
        ProcessArchiveControl control(HelperPath());
        for (const auto& [ending, bytes] : files) {
            if (!control.ArchiveStoreEntry(Archive(), "tileset\\jungle." + ending, bytes)) {
                std::abort();
            }
        }
    }
    std::string Folder() const { return dir_.path().string(); }
    std::string Archive() const { return dir_.file("StarDat.mpq"); }

private:
    TempDir dir_;
};

GameFolder& Game() {
    static GameFolder game;
    return game;
}

// A real run loads each tileset once, into memory the process has not touched yet: the
// allocator then maps each large block afresh (its default until a large block is freed), and
// every page costs a fault. With the argument 1 both sides load that way every time (large
// blocks mapped afresh, the freed heap given back between loads, outside the timing); with 0
// both reuse the pages of the load before. Set for each run, since otherwise the allocator's
// state after the benchmarks before decides which of the two a run measures.
class AllocatorFor {
public:
    explicit AllocatorFor(const benchmark::State& state) { Set(state.range(0) != 0); }
    // Left as the reused pages have it for the benchmarks after, where the allocator would
    // have raised its threshold by itself once large blocks were freed.
    ~AllocatorFor() { Set(false); }
    AllocatorFor(const AllocatorFor&) = delete;
    AllocatorFor& operator=(const AllocatorFor&) = delete;

private:
    static void Set([[maybe_unused]] bool fresh) {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, fresh ? 128 * 1024 : 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, fresh ? 128 * 1024 : 256 * 1024 * 1024);
#endif
    }
};

void BetweenLoads(benchmark::State& state) {
#if defined(__GLIBC__)
    if (state.range(0) != 0) {
        state.PauseTiming();
        malloc_trim(0);
        state.ResumeTiming();
    }
#else
    (void)state;
#endif
}

void TilesetLoadThroughHelper(benchmark::State& state) {
    auto fs = MakeSystemFileSystem();
    ProcessArchiveControl control(HelperPath());
    const AllocatorFor allocator(state);
    for (auto _ : state) {
        ArchiveTilesetSource source(*fs, control, Game().Folder());
        Tileset tileset;
        std::string reason;
        if (!LoadTileset(source, "jungle", tileset, reason)) {
            state.SkipWithError(reason.c_str());
            return;
        }
        benchmark::DoNotOptimize(tileset.miniTiles.data());
        tileset = {};
        BetweenLoads(state);
    }
}
BENCHMARK(TilesetLoadThroughHelper)
    ->ArgName("fresh")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor: the same five entries read with the archive library in this process from the
// archive opened once, as the helper opens it, then decoded.
void TilesetLoadBare(benchmark::State& state) {
    const AllocatorFor allocator(state);
    for (auto _ : state) {
        Tileset tileset;
        std::string reason;
        std::vector<std::string> names;
        for (const char* ending : kEndings) {
            names.push_back(std::string("tileset\\jungle.") + ending);
        }
        std::vector<std::string> read = BareReadEntries(Game().Archive(), names);
        std::map<std::string, std::string> bytes;
        for (std::size_t i = 0; i < names.size(); ++i) {
            bytes[kEndings[i]] = std::move(read[i]);
        }
        const bool ok = ParseCv5(bytes["cv5"], "cv5", tileset, reason) &&
                        ParseVx4(bytes["vx4"], false, "vx4", tileset, reason) &&
                        ParseVr4(bytes["vr4"], "vr4", tileset, reason) &&
                        ParseWpe(bytes["wpe"], "wpe", tileset, reason) &&
                        ParseVf4(bytes["vf4"], "vf4", tileset, reason);
        if (!ok) {
            state.SkipWithError(reason.c_str());
            return;
        }
        benchmark::DoNotOptimize(tileset.miniTiles.data());
        tileset = {};
        bytes.clear();
        BetweenLoads(state);
    }
}
BENCHMARK(TilesetLoadBare)
    ->ArgName("fresh")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

struct Loaded {
    Tileset tileset;
    std::string mtxm = BenchTiles();
    Loaded() {
        const test::TilesetTables t = BenchTileset();
        std::string reason;
        if (!(ParseCv5(test::Cv5Bytes(t), "cv5", tileset, reason) &&
              ParseVx4(test::Vx4Bytes(t), false, "vx4", tileset, reason) &&
              ParseVr4(test::Vr4Bytes(t), "vr4", tileset, reason) &&
              ParseWpe(test::WpeBytes(t), "wpe", tileset, reason) &&
              ParseVf4(test::Vf4Bytes(t), "vf4", tileset, reason))) {
            std::abort();
        }
    }
};

const Loaded& Terrain() {
    static Loaded loaded;
    return loaded;
}

// A whole picture as the windows draw it, each time with a fresh renderer (no blocks kept).
void TerrainPicture(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::uint64_t unresolved = 0;
        RgbaImage image = RenderGameTerrain(&Terrain().tileset, Terrain().mtxm, kBenchSide,
                                            kBenchSide, scale, unresolved);
        benchmark::DoNotOptimize(image.Bytes());
    }
}
BENCHMARK(TerrainPicture)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// 8192 x 8192 pixels to a PNG, a band at a time, as `preview --layer terrain --scale 32` does
// (the file's bytes counted, not kept).
void TerrainPng32(benchmark::State& state) {
    std::size_t written = 0;
    for (auto _ : state) {
        TerrainRenderer renderer(&Terrain().tileset, Terrain().mtxm, kBenchSide, kBenchSide, 32);
        written = 0;
        PngRowWriter png(
            [&written](const std::string& bytes) {
                written += bytes.size();
                return Status::Ok();
            },
            static_cast<std::uint32_t>(renderer.Width()),
            static_cast<std::uint32_t>(renderer.Height()));
        std::vector<Rgba> band(static_cast<std::size_t>(renderer.Width()) * 32);
        for (int row = 0; row < renderer.TileRows(); ++row) {
            renderer.DrawTileRow(row, band.data());
            for (int y = 0; y < 32; ++y) {
                (void)png.AddRow(
                    PixelBytes(band.data() + static_cast<std::size_t>(y) * renderer.Width()));
            }
        }
        (void)png.Finish();
    }
    state.counters["file_MiB"] = static_cast<double>(written) / (1 << 20);
}
BENCHMARK(TerrainPng32)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: every game pixel looked up straight from the tables (no checks, no blocks), each
// row with its filter byte deflated by zlib at the same level into a buffer that is emptied.
void BareTerrainPng32(benchmark::State& state) {
    const Tileset& t = Terrain().tileset;
    const std::string& mtxm = Terrain().mtxm;
    const std::size_t width = kBenchSide * 32;
    std::size_t written = 0;
    for (auto _ : state) {
        z_stream z{};
        deflateInit(&z, kPngCompressionLevel);
        std::vector<unsigned char> row(width * 4 + 1), out(1 << 18);
        written = 0;
        for (std::size_t y = 0; y < width; ++y) {
            row[0] = 0;
            BareTerrainRow(t, mtxm, y, &row[1]);
            z.next_in = row.data();
            z.avail_in = static_cast<uInt>(row.size());
            while (z.avail_in > 0) {
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
                deflate(&z, Z_NO_FLUSH);
                written += out.size() - z.avail_out;
            }
        }
        int result = Z_OK;
        while (result != Z_STREAM_END) {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            result = deflate(&z, Z_FINISH);
            written += out.size() - z.avail_out;
        }
        deflateEnd(&z);
        benchmark::DoNotOptimize(written);
    }
    state.counters["file_MiB"] = static_cast<double>(written) / (1 << 20);
}
BENCHMARK(BareTerrainPng32)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace tessary::bench
