#ifndef _WIN32

#include "platform/registry_file_store.h"
#include "platform/registry_store_path.h"
#include "platform/system_services.h"
#include "settings/reg_access.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessary {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

const std::string kKey = "HKEY_CURRENT_USER\\Software\\Brenvik\\Tessary\\";

std::set<std::string> FolderNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class RegistryFileStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string file = dir.file("registry.reg");
    RegistryFileStore store{file};
};

TEST_F(RegistryFileStoreTest, AFileEditedByHandReadsBackAndSurvivesTheNextWrite) {
    CreateRegKey(store, kKey);
    SetRegValue(store, kKey + "Caldrun", "/opt/caldrun/Caldrun.exe");
    std::string text = ReadFileBytes(file);
    EXPECT_EQ(text, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Brenvik]\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Brenvik\\Tessary]\n"
                    "\"Caldrun\"=\"/opt/caldrun/Caldrun.exe\"\n\n");

    // The user changes a value, adds the game's folder and a comment, with other line ends.
    text.replace(text.find("/opt/caldrun"), 12, "/usr/local/caldrun");
    text +=
        "; added by hand\r\n[HKEY_LOCAL_MACHINE\\Software\\Blizzard Entertainment\\Starcraft]\r\n"
        "\"InstallPath\"=\"/games/starcraft\"\r\n";
    WriteFileBytes(file, text);
    EXPECT_EQ(GetRegValue(store, kKey + "Caldrun"), "/usr/local/caldrun/Caldrun.exe");
    EXPECT_EQ(
        GetRegValue(store,
                    "HKEY_LOCAL_MACHINE\\Software\\Blizzard Entertainment\\Starcraft\\InstallPath"),
        "/games/starcraft");

    SetRegValue(store, kKey + "StartupPath", "/home/u/maps");
    EXPECT_EQ(GetRegValue(store, kKey + "Caldrun"), "/usr/local/caldrun/Caldrun.exe");
    EXPECT_EQ(
        GetRegValue(store,
                    "HKEY_LOCAL_MACHINE\\Software\\Blizzard Entertainment\\Starcraft\\InstallPath"),
        "/games/starcraft");
    EXPECT_EQ(GetRegValue(store, kKey + "StartupPath"), "/home/u/maps");
}

TEST_F(RegistryFileStoreTest, EveryCallReadsTheFileAfresh) {
    RegistryFileStore other(file);
    CreateRegKey(store, kKey);
    SetRegValue(store, kKey + "v", "first");
    EXPECT_EQ(GetRegValue(other, kKey + "v"), "first");
    SetRegValue(other, kKey + "v", "second");
    EXPECT_EQ(GetRegValue(store, kKey + "v"), "second");
    fs::remove(file);
    EXPECT_EQ(GetRegValue(store, kKey + "v", std::string("gone")), "gone");
    SetRegValue(store, kKey + "v", "the key went with the file");
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(RegistryFileStoreTest, WritesReplaceTheFileWholeForItsOwnerAlone) {
    const std::string nested = dir.file("config/Tessary/registry.reg");
    RegistryFileStore fresh(nested);
    CreateRegKey(fresh, kKey);
    struct stat st {};
    ASSERT_EQ(::stat(nested.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(dir.file("config/Tessary").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ::chmod(nested.c_str(), 0644);
    SetRegValue(fresh, kKey + "v", "x");
    ASSERT_EQ(::stat(nested.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Nothing is left beside it but the lock.
    EXPECT_EQ(FolderNames(dir.file("config/Tessary")),
              (std::set<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST_F(RegistryFileStoreTest, ALinkedStoreIsReplacedWhereItLies) {
    fs::create_directory(dir.file("dotfiles"));
    const std::string real = dir.file("dotfiles/registry.reg");
    WriteFileBytes(real, "REGEDIT4\n\n");
    fs::create_symlink(real, file);
    CreateRegKey(store, kKey);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_NE(ReadFileBytes(real).find("Tessary"), std::string::npos);
}

TEST_F(RegistryFileStoreTest, ADamagedFileIsKeptBeforeTheFirstWriteReplacesIt) {
    const std::string damaged = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brenvik\\Tessary]\n"
                                "\"Caldrun\"=\"/opt/caldr";
    WriteFileBytes(file, damaged);
    // Reads see an empty store and leave the file as it is.
    EXPECT_EQ(GetRegValue(store, kKey + "Caldrun", std::string("default")), "default");
    // A write that cannot happen in an empty store does not touch it either.
    SetRegValue(store, kKey + "Caldrun", "/x");
    EXPECT_EQ(ReadFileBytes(file), damaged);
    EXPECT_FALSE(fs::exists(file + ".bad"));

    ::testing::internal::CaptureStderr();
    CreateRegKey(store, kKey);
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFileBytes(file + ".bad"), damaged);
    EXPECT_NE(warning.find(file), std::string::npos) << warning;
    EXPECT_NE(warning.find(".bad"), std::string::npos) << warning;
    SetRegValue(store, kKey + "Caldrun", "/x");
    EXPECT_EQ(GetRegValue(store, kKey + "Caldrun"), "/x");
    EXPECT_EQ(ReadFileBytes(file + ".bad"), damaged);
}

TEST_F(RegistryFileStoreTest, AStoreThatCannotBeReadIsNeverReplaced) {
    fs::create_directory(file); // not a file at all
    CreateRegKey(store, kKey);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(FolderNames(dir.path()),
              (std::set<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST_F(RegistryFileStoreTest, AFolderThatCannotBeWrittenLeavesTheOldFileIntact) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    }
    CreateRegKey(store, kKey);
    SetRegValue(store, kKey + "v", "old");
    const std::string before = ReadFileBytes(file);
    ::chmod(dir.path().c_str(), 0500);
    ::testing::internal::CaptureStderr();
    SetRegValue(store, kKey + "v", "new");
    CreateRegKey(store, kKey + "Sub");
    const std::string output = ::testing::internal::GetCapturedStderr();
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_EQ(GetRegValue(store, kKey + "v"), "old");
    EXPECT_EQ(output, "");
}

TEST_F(RegistryFileStoreTest, AStoreThatCannotBeLockedOrPlacedStaysAsItWas) {
    CreateRegKey(store, kKey);
    SetRegValue(store, kKey + "v", "old");
    const std::string before = ReadFileBytes(file);
    fs::remove(file + ".lock");
    fs::create_directory(file + ".lock");
    ::testing::internal::CaptureStderr();
    SetRegValue(store, kKey + "v", "new");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadFileBytes(file), before);

    WriteFileBytes(dir.file("a file"), "x");
    RegistryFileStore misplaced(dir.file("a file/registry.reg"));
    CreateRegKey(misplaced, kKey);
    EXPECT_EQ(GetRegValue(misplaced, kKey + "v", std::string("d")), "d");
    EXPECT_EQ(ReadFileBytes(dir.file("a file")), "x");
}

TEST_F(RegistryFileStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
    CreateRegKey(store, kKey);
    constexpr int kWrites = 40;
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = ::fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            RegistryFileStore own(file);
            for (int i = 0; i < kWrites; ++i) {
                const std::string name = "p" + std::to_string(child) + "v" + std::to_string(i);
                SetRegValue(own, kKey + name, name);
            }
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int child = 0; child < 2; ++child) {
        for (int i = 0; i < kWrites; ++i) {
            const std::string name = "p" + std::to_string(child) + "v" + std::to_string(i);
            EXPECT_EQ(GetRegValue(store, kKey + name), name);
        }
    }
}

TEST(RegistryStorePath, FollowsTheEnvironment) {
    EXPECT_EQ(RegistryStorePathFrom("/tmp/r.reg", "/xdg", "/home/u"), "/tmp/r.reg");
    EXPECT_EQ(RegistryStorePathFrom("", "/xdg", "/home/u"), "/xdg/Tessary/registry.reg");
    EXPECT_EQ(RegistryStorePathFrom(nullptr, nullptr, "/home/u"),
              "/home/u/.config/Tessary/registry.reg");
    EXPECT_EQ(RegistryStorePathFrom(nullptr, "relative/xdg", "/home/u"),
              "/home/u/.config/Tessary/registry.reg");
    EXPECT_EQ(RegistryStorePathFrom(nullptr, "", ""), "");
}

TEST(RegistryStorePath, TheSystemRegistryUsesTessaryRegistry) {
    TempDir dir;
    const std::string file = dir.file("chosen.reg");
    const char* old = std::getenv("TESSARY_REGISTRY");
    const std::string saved = old ? old : "";
    ::setenv("TESSARY_REGISTRY", file.c_str(), 1);
    EXPECT_EQ(RegistryStorePath(), file);
    {
        const auto registry = MakeSystemRegistry();
        CreateRegKey(*registry, kKey);
    }
    if (old) {
        ::setenv("TESSARY_REGISTRY", saved.c_str(), 1);
    } else {
        ::unsetenv("TESSARY_REGISTRY");
    }
    EXPECT_NE(ReadFileBytes(file).find("[HKEY_CURRENT_USER\\Software\\Brenvik\\Tessary]"),
              std::string::npos);
}

} // namespace
} // namespace tessary

#endif
