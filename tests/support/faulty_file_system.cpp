/*
 * Passes file operations on to the real file system, except for the one call chosen with FailAt.
 * The overrides and the wrapped writable file report to the same Hit, which counts calls per step
 * and decides which one fails. Write, flush and close happen on the file rather than the file
 * system, so CreateNew hands out a wrapper that refers back to this object.
 */
#include "support/faulty_file_system.h"

namespace tessary::test {

namespace {

Status Injected(const char* what) {
    return Status::Fail(std::string("injected failure of ") + what);
}

class FaultyWritableFile : public WritableFile {
public:
    // The wrapper owns the real file but only borrows the file system, which must outlive it.
    FaultyWritableFile(std::unique_ptr<WritableFile> inner, FaultyFileSystem& fs)
        : inner_(std::move(inner)), fs_(fs) {}
    Status Write(const std::string& bytes) override {
        // A failing write of 10 bytes still stores 5, so callers face a partly written file; a
        // single byte stores nothing.
        if (fs_.Hit(FaultyFileSystem::Step::Write)) {
            // Half the bytes reach the disk, as when the disk fills up.
            (void)inner_->Write(bytes.substr(0, bytes.size() / 2));
            return Injected("write");
        }
        return inner_->Write(bytes);
    }
    Status Flush() override {
        return fs_.Hit(FaultyFileSystem::Step::Flush) ? Injected("flush") : inner_->Flush();
    }
    Status Close() override {
        // The real file is closed before the failure is reported, so an injected failure leaves no
        // open handle behind.
        const Status closed = inner_->Close();
        return fs_.Hit(FaultyFileSystem::Step::Close) ? Injected("close") : closed;
    }

private:
    std::unique_ptr<WritableFile> inner_;
    FaultyFileSystem& fs_;
};

} // namespace

const char* FaultyFileSystem::Name(Step step) {
    // Indexed by the enum's value, so the order must match Step.
    static const char* names[] = {
        "create", "write", "flush", "close", "rename", "remove", "copy permissions", "sync file"};
    return names[static_cast<std::size_t>(step)];
}

bool FaultyFileSystem::Hit(Step step) {
    // With occurrence 2 the first call passes, the second fails and the third passes again. Counts
    // start at 1, so occurrence 0 matches no call.
    const int n = ++calls_[static_cast<std::size_t>(step)];
    if (step == failStep_ && n == failOccurrence_) {
        failed_ = true;
        return true;
    }
    return false;
}

Status FaultyFileSystem::CreateNew(const std::string& path, std::unique_ptr<WritableFile>& file) {
    // An injected failure returns before the real call, so nothing is created on disk.
    if (Hit(Step::Create)) {
        return Injected("create");
    }
    std::unique_ptr<WritableFile> inner;
    Status status = SystemFileSystem::CreateNew(path, inner);
    if (status) {
        file = std::make_unique<FaultyWritableFile>(std::move(inner), *this);
    }
    return status;
}

Status FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
    return Hit(Step::Rename) ? Injected("rename") : SystemFileSystem::Rename(from, to);
}

Status FaultyFileSystem::Remove(const std::string& path) {
    return Hit(Step::Remove) ? Injected("remove") : SystemFileSystem::Remove(path);
}

Status FaultyFileSystem::CopyPermissions(const std::string& from, const std::string& to) {
    return Hit(Step::CopyPermissions) ? Injected("copy permissions")
                                      : SystemFileSystem::CopyPermissions(from, to);
}

Status FaultyFileSystem::SyncFile(const std::string& path) {
    return Hit(Step::SyncFile) ? Injected("sync file") : SystemFileSystem::SyncFile(path);
}

} // namespace tessary::test
