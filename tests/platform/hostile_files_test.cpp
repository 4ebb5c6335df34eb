#include "file_io/safe_write.h"
#include "kit/temp_dir.h"
#include "platform/files/posix_file_system.h"
#include "platform/process/archive_control_process.h"
#include "scenario/scenario_io.h"
#include "scenario/section_list.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tessary {
namespace {

namespace fs = std::filesystem;

// Any bytes make a chunk here; the archive helper stores them as they are.
std::string Chunk(char fill) {
    return "VER " + std::string("\x02\0\0\0", 4) + std::string(2, fill);
}

class HostileFilesTest : public ::testing::Test {
protected:
    std::string ChunkIn(const std::string& path) {
        SectionList sects;
        const ReadResult read = ReadSects(files, mpq, path, sects);
        EXPECT_TRUE(read.status.ok()) << read.status.reason();
        return sects.JoinSects();
    }

    // Runs `body` in a child process that has become `uid` (with `gid` as its only group);
    // the child's exit status is the result.
    // 0 when a save of `target` by the user 65534 fails with a reason that contains `reason`.
    // The other user starts a copy of the archive helper, since the build's own may sit in a
    // folder only its builder can enter (root's home, on a fresh machine).
    int RefusedToOtherUser(const std::string& target, const char* reason) {
        const std::string helper = theirHelperDir.file("tessary-archive-helper");
        if (!fs::exists(helper)) {
            fs::copy_file(std::string(TESSARY_BIN_DIR) + "/tessary-archive-helper", helper);
            ::chmod(theirHelperDir.path().c_str(), 0755);
            ::chmod(helper.c_str(), 0755);
        }
        return AsOtherUser(65534, 65534, [&] {
            PosixFileSystem theirFiles;
            ProcessArchiveControl theirMpq(helper);
            const Status saved = WriteChunkBytes(theirFiles, theirMpq, target, Chunk('b'));
            return !saved && saved.reason().find(reason) != std::string::npos;
        });
    }

    static int AsOtherUser(uid_t uid, gid_t gid, const std::function<bool()>& body) {
        const pid_t child = ::fork();
        if (child == 0) {
            const gid_t groups[] = {gid};
            const bool became = ::setgroups(1, groups) == 0 && ::setresgid(gid, gid, gid) == 0 &&
                                ::setresuid(uid, uid, uid) == 0;
            ::_exit(!became ? 3 : body() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    }

    test::TempDir dir;
    test::TempDir theirHelperDir;
    PosixFileSystem files;
    ProcessArchiveControl mpq{std::string(TESSARY_BIN_DIR) + "/tessary-archive-helper"};
};

struct SpecialFile {
    const char* name;
    const char* reason;
    std::function<std::string(const test::TempDir&)> make; // returns its path
    std::function<bool(const fs::path&)> stillThere;
};

std::vector<SpecialFile> SpecialFiles() {
    return {
        {"a FIFO", "it is a FIFO (named pipe), not a regular file",
         [](const test::TempDir& d) {
             ::mkfifo(d.file("pipe.scx").c_str(), 0644);
             return d.file("pipe.scx");
         },
         [](const fs::path& p) { return fs::is_fifo(p); }},
        {"a folder", "it is a folder",
         [](const test::TempDir& d) {
             fs::create_directory(d.file("folder.chk"));
             return d.file("folder.chk");
         },
         [](const fs::path& p) { return fs::is_directory(p); }},
        {"a socket", "it is a socket, not a regular file",
         [](const test::TempDir& d) {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string path = d.file("sock.scm");
             std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
             ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
             ::close(s);
             return path;
         },
         [](const fs::path& p) { return fs::is_socket(p); }},
        {"a device", "it is a character device, not a regular file",
         [](const test::TempDir&) { return std::string("/dev/null"); },
         [](const fs::path& p) { return fs::is_character_file(p); }},
        {"a link to a FIFO", "it is a FIFO (named pipe), not a regular file",
         [](const test::TempDir& d) {
             ::mkfifo(d.file("pipe").c_str(), 0644);
             fs::create_symlink("pipe", d.file("link.chk"));
             return d.file("link.chk");
         },
         [](const fs::path& p) { return fs::is_fifo(p); }},
    };
}

// Neither read nor replaced, whichever kind the name asks for, and the reason says what it is.
TEST_F(HostileFilesTest, SpecialFilesAreNeitherReadNorReplaced) {
    for (const SpecialFile& special : SpecialFiles()) {
        const std::string path = special.make(dir);
        SectionList sects;
        const ReadResult read = ReadSects(files, mpq, path, sects);
        EXPECT_FALSE(read.status.ok()) << special.name;
        EXPECT_FALSE(read.noScenarioEntry) << special.name;
        EXPECT_NE(read.status.reason().find(special.reason), std::string::npos)
            << read.status.reason();
        // Saved under its own name and as the other kind through a link beside it.
        const std::string asOther = dir.file(std::string("other-") + special.name +
                                             (IsChunkFileName(path) ? ".scx" : ".chk"));
        fs::create_symlink(path, asOther);
        for (const std::string& target : {path, asOther}) {
            const Status saved = WriteChunkBytes(files, mpq, target, Chunk('a'));
            EXPECT_FALSE(saved) << special.name << " " << target;
            EXPECT_NE(saved.reason().find(special.reason), std::string::npos) << saved.reason();
        }
        EXPECT_TRUE(special.stillThere(path)) << special.name;
    }
}

TEST_F(HostileFilesTest, ALinkToARegularFileIsStillFollowed) {
    for (const char* name : {"real.chk", "real.scx"}) {
        const std::string link = dir.file(std::string("link-") + name);
        fs::create_symlink(name, link);
        ASSERT_TRUE(WriteChunkBytes(files, mpq, dir.file(name), Chunk('a')));
        ASSERT_TRUE(WriteChunkBytes(files, mpq, link, Chunk('b'))) << name;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(ChunkIn(dir.file(name)), Chunk('b'));
    }
}

TEST_F(HostileFilesTest, AWriteProtectedFileIsRefused) {
    for (const char* name : {"locked.chk", "locked.scx"}) {
        const std::string target = dir.file(name);
        ASSERT_TRUE(WriteChunkBytes(files, mpq, target, Chunk('a')));
        const std::string before = test::ReadFileBytes(target);
        ::chmod(target.c_str(), 0444);
        const Status saved = WriteChunkBytes(files, mpq, target, Chunk('b'));
        EXPECT_FALSE(saved) << name;
        EXPECT_NE(saved.reason().find("write-protected"), std::string::npos) << saved.reason();
        EXPECT_EQ(test::ReadFileBytes(target), before);
    }
}

TEST_F(HostileFilesTest, AFileTheUserMayNotWriteIsRefusedInAWritableFolder) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as a second user";
    }
    ::chmod(dir.path().c_str(), 0777);
    for (const char* name : {"theirs.chk", "theirs.scx"}) {
        const std::string target = dir.file(name);
        ASSERT_TRUE(WriteChunkBytes(files, mpq, target, Chunk('a')));
        ::chmod(target.c_str(), 0644);
        const std::string before = test::ReadFileBytes(target);
        const int result = RefusedToOtherUser(target, "may not write");
        EXPECT_EQ(result, 0) << name;
        EXPECT_EQ(test::ReadFileBytes(target), before);
    }
}

// The user's own file in a folder the user may not write: the save needs a temporary beside it,
// and the refusal names the folder rather than the file the user can plainly write.
TEST_F(HostileFilesTest, AFolderTheUserMayNotWriteIsNamedAsTheReason) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as a second user";
    }
    ::chmod(dir.path().c_str(), 0755);
    for (const char* name : {"mine.chk", "mine.scx", "new.chk"}) {
        const std::string target = dir.file(name);
        const bool exists = std::string(name) != "new.chk";
        if (exists) {
            ASSERT_TRUE(WriteChunkBytes(files, mpq, target, Chunk('a')));
            ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
            ::chmod(target.c_str(), 0644);
        }
        const std::string before = exists ? test::ReadFileBytes(target) : "";
        const int result = RefusedToOtherUser(target, "may not write into its folder");
        EXPECT_EQ(result, 0) << name;
        EXPECT_EQ(fs::exists(target), exists) << name;
        if (exists) {
            EXPECT_EQ(test::ReadFileBytes(target), before);
        }
    }
}

TEST_F(HostileFilesTest, OwnerGroupAndModeAreKept) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a file to another user";
    }
    for (const char* name : {"shared.chk", "shared.scx"}) {
        const std::string target = dir.file(name);
        ASSERT_TRUE(WriteChunkBytes(files, mpq, target, Chunk('a')));
        ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        ASSERT_TRUE(WriteChunkBytes(files, mpq, target, Chunk('b'))) << name;
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u) << name;
        EXPECT_EQ(st.st_gid, 65534u) << name;
        EXPECT_EQ(st.st_mode & 07777, 0640u) << name;
        EXPECT_EQ(ChunkIn(target), Chunk('b'));
    }
}

// A group member may write a group-shared file but cannot give the replacement its owner, so
// the save is refused rather than taking the file from its owner.
TEST_F(HostileFilesTest, AnOwnerThatCannotBeKeptIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as a second user";
    }
    ::chmod(dir.path().c_str(), 0777);
    for (const char* name : {"team.chk", "team.scx"}) {
        const std::string target = dir.file(name);
        ASSERT_TRUE(WriteChunkBytes(files, mpq, target, Chunk('a')));
        ASSERT_EQ(::chown(target.c_str(), 0, 65534), 0);
        ASSERT_EQ(::chmod(target.c_str(), 0664), 0);
        const std::string before = test::ReadFileBytes(target);
        const int result = RefusedToOtherUser(target, "owner and group");
        EXPECT_EQ(result, 0) << name;
        EXPECT_EQ(test::ReadFileBytes(target), before);
        struct stat st {};
        ::stat(target.c_str(), &st);
        EXPECT_EQ(st.st_uid, 0u);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            names.push_back(e.path().filename().string());
        }
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const std::string& n) { return n[0] == '.'; }),
                  0);
    }
}

// Looks at every temporary of a save just before it is used up.
class WatchingFileSystem : public PosixFileSystem {
public:
    std::vector<std::pair<std::string, mode_t>> seen;
    Status CopyPermissions(const std::string& from, const std::string& to) override {
        Look(to);
        return PosixFileSystem::CopyPermissions(from, to);
    }
    Status Remove(const std::string& path) override {
        Look(path);
        return PosixFileSystem::Remove(path);
    }

private:
    void Look(const std::string& path) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) {
            seen.emplace_back(fs::path(path).filename().string(), st.st_mode & 07777);
        }
    }
};

TEST_F(HostileFilesTest, TemporariesAreForTheOwnerOnlyAndANewFileGetsTheUsualMode) {
    const mode_t mask = ::umask(022);
    for (const char* name : {"new.chk", "new.scx", "new.chk", "new.scx"}) {
        WatchingFileSystem watching;
        ASSERT_TRUE(WriteChunkBytes(watching, mpq, dir.file(name), Chunk('a'))) << name;
        ASSERT_FALSE(watching.seen.empty());
        for (const auto& [temporary, mode] : watching.seen) {
            EXPECT_EQ(mode, 0600u) << name << " " << temporary;
            EXPECT_EQ(temporary.rfind(TemporaryPrefix, 0), 0u) << temporary;
        }
        struct stat st {};
        ::stat(dir.file(name).c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0644u) << name;
    }
    ::umask(mask);
}

TEST_F(HostileFilesTest, CleanUpLeavesTemporariesThatARunningSaveClaims) {
    const std::string target = dir.file("map.chk");
    std::unique_ptr<WritableFile> live;
    const std::string livePath = NewTemporaryPath(target);
    ASSERT_TRUE(files.CreateNew(livePath, live));
    const std::string leftover = dir.file(std::string(TemporaryPrefix) + "leftover.tmp");
    test::WriteFileBytes(leftover, "from a save that crashed");
    ASSERT_TRUE(WriteChunkBytes(files, mpq, target, Chunk('a')));
    EXPECT_TRUE(fs::exists(livePath));
    EXPECT_FALSE(fs::exists(leftover));
    ASSERT_TRUE(live->Close());
    EXPECT_TRUE(fs::exists(livePath)) << "the claim outlives the writer";
    ASSERT_TRUE(files.Remove(livePath));
}

TEST_F(HostileFilesTest, ASignalMidSaveRemovesTheTemporaries) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const std::string made = dir.file(std::string(TemporaryPrefix) + "made.tmp");
        const std::string byHelper = dir.file(std::string(TemporaryPrefix) + "helper.tmp");
        const pid_t child = ::fork();
        if (child == 0) {
            PosixFileSystem childFiles;
            std::unique_ptr<WritableFile> file;
            if (!childFiles.CreateNew(made, file) || !file->Write("the whole map")) {
                ::_exit(1);
            }
            childFiles.WatchTemporary(byHelper);
            test::WriteFileBytes(byHelper, "an archive copy");
            ::raise(signal);
            ::_exit(2);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal << ", status " << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_FALSE(fs::exists(made)) << signal;
        EXPECT_FALSE(fs::exists(byHelper)) << signal;
    }
}

TEST_F(HostileFilesTest, ATargetWithTheLongestValidNameCanBeSaved) {
    for (const char* ending : {".chk", ".scx"}) {
        const std::string name = std::string(255 - 4, 'n') + ending;
        const std::string target = dir.file(name);
        ASSERT_TRUE(WriteChunkBytes(files, mpq, target, Chunk('a'))) << ending;
        const Status again = WriteChunkBytes(files, mpq, target, Chunk('b'));
        ASSERT_TRUE(again) << again.reason();
        EXPECT_EQ(ChunkIn(target), Chunk('b'));
    }
}

// Two map windows of one program save one file at once, over and over: each save that says it
// succeeded did, and the file ends with one of their contents.
TEST_F(HostileFilesTest, TwoSavesOfOneFileInOneProgramBothHold) {
    for (const char* name : {"both.chk", "both.scx"}) {
        const std::string target = dir.file(name);
        ASSERT_TRUE(WriteChunkBytes(files, mpq, target, Chunk('0')));
        for (int round = 0; round < 8; ++round) {
            Status results[2];
            std::thread saves[2];
            for (int i = 0; i < 2; ++i) {
                saves[i] = std::thread([&, i] {
                    PosixFileSystem ownFiles;
                    ProcessArchiveControl ownMpq(std::string(TESSARY_BIN_DIR) +
                                                 "/tessary-archive-helper");
                    results[i] = WriteChunkBytes(ownFiles, ownMpq, target, Chunk('a' + i));
                });
            }
            for (auto& save : saves) {
                save.join();
            }
            EXPECT_TRUE(results[0]) << results[0].reason();
            EXPECT_TRUE(results[1]) << results[1].reason();
            const std::string now = ChunkIn(target);
            EXPECT_TRUE(now == Chunk('a') || now == Chunk('b')) << name << " round " << round;
        }
        std::size_t entries = 0;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            entries += e.path().filename().string()[0] == '.' ? 1 : 0;
        }
        EXPECT_EQ(entries, 0u) << "no temporaries left";
    }
}

} // namespace
} // namespace tessary
