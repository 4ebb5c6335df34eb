/*
 * Tests how the guide is found and handed to the desktop. ShowReadme builds the guide's path from
 * the program's folder, looks for the file, and either passes it to a shell or shows a message; a
 * reporting shell wrapped around another adds a message when nothing opens the target. Recording
 * fakes stand in for the desktop and the message boxes, while the files are real ones in a
 * temporary folder. The last test reads the shipped guide itself and checks its structure.
 */
#include "app/qt_shell.h"
#include "app/readme_command.h"
#include "app/reporting_shell.h"
#include "kit/temp_dir.h"
#include "platform/system_services.h"
#include "recording_shell.h"

#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>

namespace tessary {
namespace {

using test::RecordingMessageBoxes;
using test::RecordingShell;

// The shell and the message boxes only record what they are given, so no program starts and no box
// waits for a click.
struct ReadmeFixture : ::testing::Test {
    test::TempDir dir;
    SystemFileSystem files;
    RecordingShell shell;
    RecordingMessageBoxes messages;
    QWidget owner;
};

TEST_F(ReadmeFixture, OpensTheGuideBesideTheProgram) {
    test::WriteFileBytes(dir.file("Tessary.rtf"), "{\\rtf1 guide}");
    ShowReadme(&owner, dir.path().string(), files, shell, messages);
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], dir.file("Tessary.rtf"));
    EXPECT_EQ(shell.owners[0], &owner);
    EXPECT_TRUE(messages.shown.empty());
}

// The first call finds nothing, the second a folder of the guide's name. A check for mere
// existence would hand that folder to the desktop.
TEST_F(ReadmeFixture, SaysSoWhenTheGuideIsMissingOrAFolder) {
    ShowReadme(&owner, dir.path().string(), files, shell, messages);
    std::filesystem::create_directory(dir.path() / "Tessary.rtf");
    ShowReadme(&owner, dir.path().string(), files, shell, messages);

    EXPECT_TRUE(shell.opened.empty());
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const auto& shown : messages.shown) {
        EXPECT_EQ(shown.text, "Could not find Tessary.rtf!");
        EXPECT_EQ(shown.icon, MessageIcon::Critical);
        EXPECT_EQ(shown.parent, &owner);
    }
}

// Nothing on the desktop opens the guide or a link: a message names what could not be opened,
// and a target that opened says nothing.
TEST_F(ReadmeFixture, SaysSoWhenNoProgramOpensTheGuideOrALink) {
    test::WriteFileBytes(dir.file("Tessary.rtf"), "{\\rtf1 guide}");
    // Passes each target on to the recording shell and adds a message if that one reports failure.
    // ShowReadme adds none of its own, so two failed targets make two messages.
    ReportingShell reporting(shell, messages);
    shell.opens = false;
    ShowReadme(&owner, dir.path().string(), files, reporting, messages);
    EXPECT_FALSE(reporting.Open(&owner, "mailto:tessary@example.org"));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text,
              "No program could open " + dir.file("Tessary.rtf") +
                  ": the desktop has no program set up for it. Open the file with a program of "
                  "your choice.");
    EXPECT_EQ(messages.shown[0].parent, &owner);
    // An address cannot be opened as a file, so the advice differs from the guide's: copy it
    // elsewhere.
    EXPECT_EQ(messages.shown[1].text,
              "No program could open mailto:tessary@example.org: the desktop has no program set "
              "up for it. Copy the address into your browser or mail program.");

    shell.opens = true;
    EXPECT_TRUE(reporting.Open(&owner, "https://tessary.example.org/"));
    EXPECT_EQ(messages.shown.size(), 2u);
}

// A root folder already ends in its separator, and a folder may be given with one. Neither case
// may lead to two in a row.
TEST(ReadmePath, GetsNoDoubledSeparatorAtTheRoot) {
#ifdef _WIN32
    EXPECT_EQ(ReadmePath("C:\\"), "C:\\Tessary.rtf");
    EXPECT_EQ(ReadmePath("C:\\Tessary"), "C:\\Tessary\\Tessary.rtf");
    EXPECT_EQ(ReadmePath("C:\\Tessary\\"), "C:\\Tessary\\Tessary.rtf");
#else
    EXPECT_EQ(ReadmePath("/"), "/Tessary.rtf");
    EXPECT_EQ(ReadmePath("/opt/tessary"), "/opt/tessary/Tessary.rtf");
    EXPECT_EQ(ReadmePath("/opt/tessary/"), "/opt/tessary/Tessary.rtf");
#endif
}

// The same call takes web and mail addresses and file paths. A path must become a file URL with
// its spaces, "#" and "%" intact: read as a URL, "#1 100%.rtf" would lose its end as a fragment.
TEST(ShellTargetUrl, KeepsAddressesAndTurnsPathsIntoFileUrls) {
    EXPECT_EQ(ShellTargetUrl("https://tessary.example.org/"), QUrl("https://tessary.example.org/"));
    QUrl mail = ShellTargetUrl("mailto:tessary@example.org");
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path(), "tessary@example.org");

#ifdef _WIN32
    const QUrl windowsFile = ShellTargetUrl("C:\\my tools\\Tessary.rtf");
    EXPECT_TRUE(windowsFile.isLocalFile());
    EXPECT_EQ(windowsFile.toLocalFile(), "C:/my tools/Tessary.rtf");
    EXPECT_EQ(ShellTargetUrl("C:\\maps\\#1 100%.rtf").toLocalFile(), "C:/maps/#1 100%.rtf");
#else
    // POSIX paths; Windows takes them as relative to the current drive.
    QUrl file = ShellTargetUrl("/opt/my tools/Tessary.rtf");
    EXPECT_TRUE(file.isLocalFile());
    EXPECT_EQ(file.toLocalFile(), "/opt/my tools/Tessary.rtf");
    // Read as a URL, the drive letter before the colon would pass for a scheme; it must be taken
    // as a path here too.
    EXPECT_TRUE(ShellTargetUrl("C:\\Tessary\\Tessary.rtf").isLocalFile());
    EXPECT_TRUE(ShellTargetUrl("/maps/#1 100%.rtf").isLocalFile());
    EXPECT_EQ(ShellTargetUrl("/maps/#1 100%.rtf").toLocalFile(), "/maps/#1 100%.rtf");
#endif
}

} // namespace
} // namespace tessary

namespace tessary {
namespace {

// The guide the build puts beside the programs is found there and is whole rich text.
TEST(ShippedReadme, LiesBesideTheProgramsAsBalancedRichText) {
    SystemFileSystem files;
    RecordingShell shell;
    RecordingMessageBoxes messages;
    ShowReadme(nullptr, TESSARY_BIN_DIR, files, shell, messages);
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_TRUE(messages.shown.empty());

    const std::string text = test::ReadFileBytes(shell.opened[0]);
    // A search limited to position 0, so the text must begin with the rich text header.
    ASSERT_EQ(text.rfind("{\\rtf1", 0), 0u);
    int depth = 0;
    std::size_t closedAt = std::string::npos;
    // Follows the nesting of groups. In "{a\{b}" the escaped brace is skipped, so the depth goes
    // to 1 and back to 0 at the last byte.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i; // an escaped character, "\{" "\}" "\\" among them
        } else if (text[i] == '{') {
            // The next branch lowers the depth as part of its condition, so that step has to stay
            // before the test of closedAt, or later closing braces would go uncounted.
            ++depth;
        } else if (text[i] == '}' && --depth == 0 && closedAt == std::string::npos) {
            closedAt = i;
        }
        ASSERT_GE(depth, 0) << "at byte " << i;
    }
    EXPECT_EQ(depth, 0);
    // Only line ends may follow the brace that closes the document. Had none closed it, npos + 1
    // wraps to 0 and the search would stop at the opening brace, so the check still fails.
    EXPECT_EQ(text.find_first_not_of("\r\n", closedAt + 1), std::string::npos)
        << "text after the document's closing brace";
    // The bytes are read as unsigned because a signed char would make those from 128 up negative,
    // and they would pass the test.
    for (unsigned char c : text) {
        ASSERT_LT(c, 128) << "rich text keeps other characters as escapes";
    }
}

} // namespace
} // namespace tessary
