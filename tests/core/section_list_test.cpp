/*
 * Checks that a scenario's bytes split into numbered slots and join back byte for byte, including
 * when the last data is cut short or a length is negative. Tests build their input with Header,
 * pass it to SplitSects, read or change slots, and compare JoinSects with the expected bytes. Slot
 * 0 is a scratch record that is left out of the joined bytes and answers searches that find
 * nothing, so real sections start at slot 1. Inserting or deleting a section renumbers the ones
 * behind it.
 */
#include "scenario/section_list.h"

#include <gtest/gtest.h>

#include <random>

namespace tessary {
namespace {

// The length follows the name as four bytes, lowest first: 261 (0x105) becomes 05 01 00 00. The
// name is copied as given, so callers must pass exactly four characters to get an eight-byte
// header.
std::string Header(const std::string& name, std::uint32_t length) {
    std::string h = name;
    for (int i = 0; i < 4; ++i) {
        h.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
    }
    return h;
}

// Starts at 1 to leave out the scratch slot, whose ID is four zero bytes.
std::string Ids(const SectionList& list) {
    std::string ids;
    for (std::int32_t i = 1; i < list.SlotCount(); ++i) {
        ids += list.Slot(i).ID + "|";
    }
    return ids;
}

TEST(SplitSects, EmptyBytesLeaveOnlyTheScratchSlot) {
    SectionList list;
    list.SplitSects("");
    ASSERT_EQ(list.SlotCount(), 1);
    EXPECT_EQ(list.Slot(0).ID, std::string(4, '\0'));
    EXPECT_EQ(list.Slot(0).Size, 0);
    EXPECT_EQ(list.JoinSects(), "");
}

TEST(SplitSects, ReadsSectionsInOrder) {
    const std::string dim = Header("DIM ", 4) + std::string("\x40\x00\x40\x00", 4);
    const std::string empty = Header("ERA ", 0);
    const std::string bytes = dim + empty + Header("ISOM", 3) + "xyz";
    SectionList list;
    list.SplitSects(bytes);
    ASSERT_EQ(list.SlotCount(), 4);
    EXPECT_EQ(list.Slot(1).ID, "DIM ");
    EXPECT_EQ(list.Slot(1).Size, 4);
    EXPECT_EQ(list.Slot(1).Data, std::string("\x40\x00\x40\x00", 4));
    EXPECT_EQ(list.Slot(2).Size, 0);
    EXPECT_TRUE(list.Slot(2).Data.empty());
    EXPECT_EQ(list.Slot(3).Data, "xyz");
    EXPECT_EQ(list.JoinSects(), bytes);
}

TEST(SplitSects, CutOffLastSectionKeepsItsDeclaredSize) {
    const std::string bytes = Header("UNIT", 100) + std::string(10, 'u');
    SectionList list;
    list.SplitSects(bytes);
    ASSERT_EQ(list.SlotCount(), 2);
    // Size keeps the declared 100 although only 10 bytes follow. The join has to write Size, not
    // the length of Data, or the header would change.
    EXPECT_EQ(list.Slot(1).Size, 100);
    EXPECT_EQ(list.Slot(1).Data.size(), 10u);
    EXPECT_EQ(list.JoinSects(), bytes);
}

TEST(SplitSects, TrailingFragmentsBecomeFullHeaders) {
    struct Case {
        std::string tail;
        std::string id;
        std::int32_t size;
        std::string rejoined;
    };
    // A short name is filled with spaces and missing length bytes count as zero: 05 01 reads as 5
    // + 256 = 261. Joining writes the completed header, so these inputs come back longer than they
    // went in. The explicit string lengths keep the zero bytes of the literals.
    const std::vector<Case> cases = {
        {"AB", "AB  ", 0, std::string("AB  \0\0\0\0", 8)},
        {"ABCD", "ABCD", 0, std::string("ABCD\0\0\0\0", 8)},
        {std::string("ABCD\x05\x01", 6), "ABCD", 261, std::string("ABCD\x05\x01\0\0", 8)},
    };
    for (const auto& c : cases) {
        SectionList list;
        list.SplitSects(Header("VER ", 0) + c.tail);
        ASSERT_EQ(list.SlotCount(), 3) << c.id;
        EXPECT_EQ(list.Slot(2).ID, c.id);
        EXPECT_EQ(list.Slot(2).Size, c.size);
        EXPECT_TRUE(list.Slot(2).Data.empty());
        EXPECT_EQ(list.JoinSects(), Header("VER ", 0) + c.rejoined);
    }
}

TEST(SplitSects, NegativeLengthTakesTheRestAndRoundTrips) {
    // 0xFFFFFFF0 read as a signed 32-bit number is -16. Such a length cannot lead to a next
    // header, so everything left, the MORE header included, becomes this section's data.
    const std::string bytes =
        Header("OK  ", 1) + "a" + Header("BAD ", 0xFFFFFFF0u) + "rest" + Header("MORE", 0);
    SectionList list;
    list.SplitSects(bytes);
    ASSERT_EQ(list.SlotCount(), 3);
    EXPECT_EQ(list.Slot(2).Size, -16);
    EXPECT_EQ(list.Slot(2).Data, "rest" + Header("MORE", 0));
    EXPECT_EQ(list.JoinSects(), bytes);
}

TEST(SplitSects, RandomWholeHeaderDataRoundTrips) {
    // The fixed seed gives the same inputs on each run, so a reported round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        std::string bytes;
        const int sections = static_cast<int>(random() % 6);
        std::uint32_t lastLength = 0;
        for (int s = 0; s < sections; ++s) {
            lastLength = random() % 40;
            bytes +=
                Header(std::string(1, static_cast<char>('A' + random() % 3)) + "xyz", lastLength);
            for (std::uint32_t i = 0; i < lastLength; ++i) {
                bytes.push_back(static_cast<char>(random()));
            }
        }
        // Takes away 1 to lastLength bytes, so the last header stays whole. A cut into the header
        // would be filled up on joining, and the bytes would no longer match.
        if (sections > 0 && lastLength > 0 && round % 2 == 0) {
            bytes.resize(bytes.size() - 1 - random() % lastLength); // cut the last data short
        }
        SectionList list;
        list.SplitSects(bytes);
        EXPECT_EQ(list.SlotCount(), sections + 1);
        EXPECT_EQ(list.JoinSects(), bytes) << "round " << round;
        EXPECT_NE(list.UnchangedChunk(), nullptr) << "round " << round;
    }
}

TEST(FindSect, FirstOfRepeatedNamesAndExactBytesOnly) {
    SectionList list;
    list.SplitSects(Header("DIM ", 1) + "a" + Header("DIM ", 1) + "b");
    // Starts at neither 0 nor 1, so the first check proves that the search wrote the slot.
    std::int32_t slot = -1;
    list.FindSect("DIM ", slot);
    EXPECT_EQ(slot, 1);
    list.FindSect("DIM", slot);
    EXPECT_EQ(slot, 0);
    list.FindSect("dim ", slot);
    EXPECT_EQ(slot, 0);
    list.FindSect("ISOM", slot);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(list.JoinSects(), Header("DIM ", 1) + "a" + Header("DIM ", 1) + "b");
}

TEST(InsSectDelSect, MoveSectionsAsSlotsShift) {
    SectionList list;
    list.SplitSects(Header("AAAA", 0) + Header("BBBB", 0));
    // Without a position the section goes to the end. Names are brought to four characters: CC
    // gains two spaces, and FIRST below loses its T.
    list.InsSect("CC");
    EXPECT_EQ(Ids(list), "AAAA|BBBB|CC  |");
    EXPECT_EQ(list.Slot(3).Size, 0);
    list.InsSect("FIRST", 1);
    EXPECT_EQ(Ids(list), "FIRS|AAAA|BBBB|CC  |");
    // SlotCount includes the scratch slot: with four sections it is 5, and the last section is
    // slot 4.
    list.DelSect(list.SlotCount() - 1);
    EXPECT_EQ(Ids(list), "FIRS|AAAA|BBBB|");
    list.DelSect(1);
    EXPECT_EQ(Ids(list), "AAAA|BBBB|");
    EXPECT_EQ(list.JoinSects(), Header("AAAA", 0) + Header("BBBB", 0));
}

TEST(SectionList, ChangedAndInsertedSectionsJoinBetweenUntouchedOnes) {
    const std::string bytes = Header("VER ", 2) + "ab" + Header("ISOM", 3) + "xyz" +
                              Header("UNIT", 1) + "u" + Header("CUT ", 9) + "c";
    SectionList list;
    list.SplitSects(bytes);
    const SectionList& reading = list;
    EXPECT_EQ(reading.Slot(2).Data, "xyz");
    EXPECT_EQ(list.JoinSects(), bytes) << "reading changes nothing";

    ASSERT_NE(list.UnchangedChunk(), nullptr);
    EXPECT_EQ(*list.UnchangedChunk(), bytes);

    // Both references are used only before InsSect, which moves ISOM from slot 2 to 3 and UNIT
    // from 3 to 4.
    SectRec& isom = list.Find("ISOM");
    SectRec& unit = list.Slot(3); // handing out one record keeps the other in place
    isom.Data = "longer";
    // Size has to be set along with Data, because it is joined as it stands: CUT keeps its 9 with
    // a single byte.
    isom.Size = 6;
    unit.ID = "TINU";
    list.InsSect("NEW ", 2);
    EXPECT_EQ(reading.Slot(3).Data, "longer");
    EXPECT_EQ(Ids(list), "VER |NEW |ISOM|TINU|CUT |");
    const std::string expected = Header("VER ", 2) + "ab" + Header("NEW ", 0) + Header("ISOM", 6) +
                                 "longer" + Header("TINU", 1) + "u" + Header("CUT ", 9) + "c";
    EXPECT_EQ(list.JoinSects(), expected);
    EXPECT_EQ(list.JoinedLength(), expected.size());
    EXPECT_EQ(list.UnchangedChunk(), nullptr);

    const SectionList copy = list;
    // Slot 3 is ISOM, since NEW took slot 2. The new data for VER below is two bytes long like the
    // old, so its Size still fits.
    list.DelSect(3);
    list.Slot(1).Data = "zz";
    EXPECT_EQ(copy.JoinSects(), expected) << "a copy keeps its own sections";
    EXPECT_EQ(list.JoinSects(), Header("VER ", 2) + "zz" + Header("NEW ", 0) + Header("TINU", 1) +
                                    "u" + Header("CUT ", 9) + "c");
}

TEST(SectionList, NeverSplitListAnswersWithTheScratchSlot) {
    SectionList list;
    std::int32_t slot = 5;
    list.FindSect("DIM ", slot);
    EXPECT_EQ(slot, 0);
    EXPECT_TRUE(list.Find("DIM ").Data.empty());
    EXPECT_EQ(list.JoinSects(), "");
    list.DelSect(1); // nothing to remove, nothing happens
    list.InsSect("NEW ");
    EXPECT_EQ(list.JoinSects(), Header("NEW ", 0));
}

} // namespace
} // namespace tessary
