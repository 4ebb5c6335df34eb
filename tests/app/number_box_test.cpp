/*
 * Drives a number box with simulated keys, pastes and program-set text, and checks that its text
 * stays a string of digits no greater than a limit. The limit is a callback returning text, so it
 * can be fixed or follow another box. Whatever the source of a change, the same results are
 * expected: too large a number becomes the limit and an empty text becomes 0.
 */
#include "app/number_box.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tessary {
namespace {

// The callback holds its own copy of the limit, so it stays valid after this function returns. The
// box is shown and focused before the simulated keys arrive.
std::unique_ptr<NumberBox> Box(std::string limit, const QString& text = "0") {
    auto box = std::make_unique<NumberBox>([limit] { return limit; }, text);
    box->show();
    box->setFocus();
    return box;
}

TEST(NumberBoxWidget, TypingStopsAtTheLimit) {
    auto box = Box("256");
    QTest::keyClicks(box.get(), "25");
    EXPECT_EQ(box->text().toStdString(), "25");
    QTest::keyClick(box.get(), Qt::Key_3);
    EXPECT_EQ(box->text().toStdString(), "253");
    // Typing 7 after 253 would give 2537, which is above 256, so the text becomes the limit itself
    // and the caret ends behind its last digit.
    QTest::keyClick(box.get(), Qt::Key_7);
    EXPECT_EQ(box->text().toStdString(), "256");
    EXPECT_EQ(box->cursorPosition(), 3);
    EXPECT_EQ(box->Value(), 256u);
}

TEST(NumberBoxWidget, DigitReplacesZeroWhereverTheCaretStands) {
    auto box = Box("256");
    QTest::keyClick(box.get(), Qt::Key_Home);
    // Plain insertion before the 0 would give 70; the digit takes the zero's place instead.
    QTest::keyClick(box.get(), Qt::Key_7);
    EXPECT_EQ(box->text().toStdString(), "7");
    EXPECT_EQ(box->cursorPosition(), 1);

    auto zero = Box("256");
    QTest::keyClick(zero.get(), Qt::Key_Backspace);
    EXPECT_EQ(zero->text().toStdString(), "0");
    EXPECT_EQ(zero->cursorPosition(), 1);
}

TEST(NumberBoxWidget, NavigationKeysKeepTheirEffect) {
    auto box = Box("256", "253");
    QTest::keyClick(box.get(), Qt::Key_End);
    // The caret now stands between 5 and 3, so Backspace turns 253 into 23. From the start, Delete
    // then leaves 3, and a second Delete empties the text, which reads 0.
    QTest::keyClick(box.get(), Qt::Key_Left);
    QTest::keyClick(box.get(), Qt::Key_Backspace);
    EXPECT_EQ(box->text().toStdString(), "23");
    QTest::keyClick(box.get(), Qt::Key_Home);
    QTest::keyClick(box.get(), Qt::Key_Delete);
    EXPECT_EQ(box->text().toStdString(), "3");
    QTest::keyClick(box.get(), Qt::Key_Delete);
    EXPECT_EQ(box->text().toStdString(), "0");
}

TEST(NumberBoxWidget, OtherCharactersAndShortcutsChangeNothing) {
    QApplication::clipboard()->setText("99");
    auto box = Box("256", "25");
    QTest::keyClick(box.get(), Qt::Key_End);
    for (const char c : std::string("a-. ")) {
        QTest::keyClick(box.get(), c);
    }
    QTest::keyClick(box.get(), Qt::Key_Return);
    QTest::keyClick(box.get(), Qt::Key_Enter);
    // A paste that got through would make 2599 and so show 256; a cut or copy would replace the 99
    // on the clipboard.
    QTest::keyClick(box.get(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box.get(), Qt::Key_1, Qt::ControlModifier);
    box->selectAll();
    QTest::keyClick(box.get(), Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(box->text().toStdString(), "25");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "99");
}

TEST(NumberBoxWidget, SelectAllSelectsTheTextSoTypingReplacesIt) {
    auto box = Box("256", "128");
    QTest::keyClick(box.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText().toStdString(), "128");
    // Without the selection the digits would be added to 128 and end at the limit, 256.
    QTest::keyClicks(box.get(), "64");
    EXPECT_EQ(box->text().toStdString(), "64");
}

TEST(NumberBoxWidget, PastedTextIsReducedToItsDigits) {
    auto box = Box("256");
    QApplication::clipboard()->setText("1a2b");
    box->selectAll();
    QTest::keyClick(box.get(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(box->text().toStdString(), "12");

    QApplication::clipboard()->setText("x9,9 9");
    box->selectAll();
    box->paste(); // what the context menu's Paste does
    // The digits left are 999, which the limit then lowers to 256.
    EXPECT_EQ(box->text().toStdString(), "256");

    QApplication::clipboard()->setText("none");
    box->selectAll();
    box->paste();
    EXPECT_EQ(box->text().toStdString(), "0");
}

TEST(NumberBoxWidget, TextSetByTheProgramPassesTheChangeRule) {
    auto box = Box("256");
    box->setText("65535");
    EXPECT_EQ(box->text().toStdString(), "256");
    box->setText("");
    EXPECT_EQ(box->text().toStdString(), "0");
    // 300 digits fit no built-in integer type, so the comparison with the limit must not depend on
    // converting the text to one.
    box->setText(QString(300, '9'));
    EXPECT_EQ(box->text().toStdString(), "256");

    auto fromStart = Box("15", "40");
    EXPECT_EQ(fromStart->text().toStdString(), "15");
}

TEST(NumberBoxWidget, PlaceOffsetFollowsTheWidthBoxText) {
    auto width = Box("256");
    // The callback refers to the width box, which is declared first and therefore destroyed last.
    auto x2 = std::make_unique<NumberBox>([&width] { return width->text().toStdString(); }, "0");
    x2->show();
    QTest::keyClick(width.get(), Qt::Key_5);
    QTest::keyClick(width.get(), Qt::Key_Home);
    QTest::keyClick(width.get(), Qt::Key_0);
    ASSERT_EQ(width->text().toStdString(), "05");
    QTest::keyClick(x2.get(), Qt::Key_9);
    // 9 is above 5, so the box takes the limit's text as it stands, leading zero included.
    EXPECT_EQ(x2->text().toStdString(), "05");
    EXPECT_EQ(x2->Value(), 5u);

    // Lowering the width does not touch the offset already typed.
    width->setText("256");
    x2->setText("100");
    width->setText("64");
    EXPECT_EQ(x2->text().toStdString(), "100");
}

} // namespace
} // namespace tessary
