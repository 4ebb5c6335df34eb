// tessary-test-list-entries ARCHIVE: every entry of an MPQ archive, one line each: its size, its
// compressed size, its flags and its locale (each as 0x and hexadecimal digits) and its name,
// separated by tabs. The scenario entry is named even when the archive's list file leaves it
// out; entries whose names the archive does not know appear under the archive library's
// stand-in names. The tests check with it what a save kept in an archive. The archive library
// runs in this program of its own, as it does in the product's helper, so an archive it cannot
// take ends only this program.
//
// Exit status 0 on success, 1 with a sentence on standard error when the archive cannot be
// listed, 2 for a command line it does not understand.

#include "interfaces/archive_control.h"

#include <StormLib.h>

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

int Failed(const char* what, const char* archive) {
    std::fprintf(stderr, "%s %s (archive library error %u)\n", what, archive,
                 static_cast<unsigned>(GetLastError()));
    return 1;
}

// Opening an entry by its name makes the library learn the name, so the walk shows the entry
// under it even when the list file leaves it out.
void LearnName(HANDLE archive, const char* name) {
    HANDLE entry = nullptr;
    if (SFileOpenFileEx(archive, name, SFILE_OPEN_FROM_MPQ, &entry)) {
        SFileCloseFile(entry);
    }
}

int List(HANDLE archive, const char* path) {
    LearnName(archive, tessary::kScenarioEntry);
    SFILE_FIND_DATA found{};
    HANDLE search = SFileFindFirstFile(archive, "*", &found, nullptr);
    if (search == nullptr) {
        return GetLastError() == ERROR_NO_MORE_FILES
                   ? 0
                   : Failed("Cannot list the entries of the archive", path);
    }
    do {
        std::printf("%u\t%u\t0x%08X\t0x%04X\t%s\n", static_cast<unsigned>(found.dwFileSize),
                    static_cast<unsigned>(found.dwCompSize),
                    static_cast<unsigned>(found.dwFileFlags), static_cast<unsigned>(found.lcLocale),
                    found.cFileName);
    } while (SFileFindNextFile(search, &found));
    const DWORD ended = GetLastError();
    SFileFindClose(search);
    if (ended != ERROR_NO_MORE_FILES) {
        SetLastError(ended);
        return Failed("Cannot list the entries of the archive", path);
    }
    return std::fflush(stdout) == 0 ? 0 : Failed("Cannot write the listing of", path);
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (argc != 2) {
        std::fputs("Usage: tessary-test-list-entries ARCHIVE\n", stderr);
        return 2;
    }
    HANDLE archive = nullptr;
    // Opened as the product opens a scenario archive, but with the list file, which gives the
    // entries their names.
    if (!SFileOpenArchive(argv[1], 0, MPQ_OPEN_FORCE_MPQ_V1 | MPQ_OPEN_READ_ONLY, &archive)) {
        return Failed("Cannot open the archive", argv[1]);
    }
    const int status = List(archive, argv[1]);
    SFileCloseArchive(archive);
    return status;
}
