#include "archive_helper/entry_verification.h"

#include "archive_helper/mpq_archive.h"
#include "platform/process/forked_tasks.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace tessary::helper {
namespace {

// A slice inflates in about 2 ms; below that a process start would weigh too much.
constexpr std::uint64_t kSliceAtLeast = 512 * 1024;
constexpr unsigned kMostSlices = 8;
// Slices start on sector boundaries, so no sector is inflated by two readers.
constexpr std::uint64_t kSliceAlignment = 64 * 1024;

constexpr int kSliceSame = 0;
constexpr int kSliceDiffers = 1;

// Compares one slice of the entry with the same part of `bytes`.
int CompareSlice(const std::string& archive, const std::string& entry, std::string_view bytes,
                 const VerificationSlice& slice) {
    MpqArchive mpq = MpqArchive::OpenForReading(archive);
    if (mpq.EntrySize(entry) != bytes.size()) {
        return kSliceDiffers;
    }
    bool same = true;
    std::uint64_t at = slice.first;
    mpq.ReadEntryPart(entry, slice.first, slice.count, [&](const char* data, std::size_t count) {
        if (same && std::memcmp(bytes.data() + at, data, count) != 0) {
            same = false;
        }
        at += count;
    });
    return same ? kSliceSame : kSliceDiffers;
}

[[noreturn]] void Differs() {
    throw ArchiveFailure("The archive did not give back the data stored in it");
}

} // namespace

std::vector<VerificationSlice> VerificationSlices(std::uint64_t size, unsigned cores) {
    const std::uint64_t most = std::clamp<std::uint64_t>(cores, 1, kMostSlices);
    const std::uint64_t count = std::clamp<std::uint64_t>(size / kSliceAtLeast, 1, most);
    std::uint64_t step = (size + count - 1) / count;
    step = (step + kSliceAlignment - 1) / kSliceAlignment * kSliceAlignment;
    std::vector<VerificationSlice> slices;
    for (std::uint64_t first = 0; first < size || slices.empty(); first += step) {
        slices.push_back({first, std::min(step, size - first)});
    }
    return slices;
}

void VerifyEntry(const std::string& archive, const std::string& entry, std::string_view bytes) {
    const std::uint64_t size = bytes.size();
    // One slice where they would be read one after the other: each costs an open.
    const std::vector<VerificationSlice> slices =
        VerificationSlices(size, ForkedTasksRunAtOnce() ? std::thread::hardware_concurrency() : 1);
    const std::vector<int> results =
        RunTasksForked(static_cast<int>(slices.size()), [&](int index) {
            return CompareSlice(archive, entry, bytes, slices[static_cast<std::size_t>(index)]);
        });
    for (std::size_t i = 0; i < slices.size(); ++i) {
        if (results[i] == kSliceDiffers) {
            Differs();
        }
    }
    // A slice whose reader failed is read again here, where the failure can say why.
    for (std::size_t i = 0; i < slices.size(); ++i) {
        if (results[i] != kSliceSame &&
            CompareSlice(archive, entry, bytes, slices[i]) != kSliceSame) {
            Differs();
        }
    }
}

} // namespace tessary::helper
