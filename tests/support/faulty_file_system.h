#pragma once

#include "platform/system_services.h"

#include <array>
#include <string>

namespace tessary::test {

// The real file system with one chosen step made to fail, to prove that a save that fails at
// any step leaves the user's file as it was.
class FaultyFileSystem : public SystemFileSystem {
public:
    enum class Step { Create, Write, Flush, Close, Rename, Remove, CopyPermissions, SyncFile };
    static constexpr std::array<Step, 8> AllSteps = {
        Step::Create, Step::Write,  Step::Flush,           Step::Close,
        Step::Rename, Step::Remove, Step::CopyPermissions, Step::SyncFile};
    static const char* Name(Step step);

    // Fails the `occurrence`-th call (1-based) of `step`; 0 fails none.
    void FailAt(Step step, int occurrence) {
        failStep_ = step;
        failOccurrence_ = occurrence;
        calls_.fill(0);
    }
    // How often the step was called since the last FailAt.
    int Calls(Step step) const { return calls_[static_cast<std::size_t>(step)]; }
    bool Failed() const { return failed_; }

    Status CreateNew(const std::string& path, std::unique_ptr<WritableFile>& file) override;
    Status Rename(const std::string& from, const std::string& to) override;
    Status Remove(const std::string& path) override;
    Status CopyPermissions(const std::string& from, const std::string& to) override;
    Status SyncFile(const std::string& path) override;

    // Counts a call of `step`; true when this call is the one to fail.
    bool Hit(Step step);

private:
    Step failStep_ = Step::Create;
    int failOccurrence_ = 0;
    std::array<int, 8> calls_{};
    bool failed_ = false;
};

} // namespace tessary::test
