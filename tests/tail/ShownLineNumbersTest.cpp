#include "tail/CShownLineNumbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using EState = CShownLineNumbers::SNumber::EState;

// The numbers of display lines [0, nLines), known ones as they are, those
// being counted as "~n", lines without one as "-".
std::vector<std::string> Numbers(const CShownLineNumbers& numbers, int64_t nLines)
{
    std::vector<std::string> out;
    for (int64_t line = 0; line < nLines; ++line) {
        const CShownLineNumbers::SNumber n = numbers.NumberAt(line);
        if (n.eState == EState::None)
            out.push_back("-");
        else
            out.push_back((n.eState == EState::Counting ? "~" : "") + std::to_string(n.nNumber));
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(ShownLineNumbers, ADisplayNobodyNumbersCountsFromOne)
{
    CShownLineNumbers numbers;
    numbers.AppendContiguous(3);
    EXPECT_EQ(Numbers(numbers, 5), (Lines{"1", "2", "3", "4", "-"})) << "past the last line: none";
    EXPECT_FALSE(numbers.IsCounting());
}

TEST(ShownLineNumbers, ATailLoadIsCountedAndTakesOnlyTheCountOfItsOwnLoad)
{
    CShownLineNumbers numbers;
    numbers.Reset(5000, std::nullopt);
    numbers.AppendContiguous(2); // a line begun before 5000, a whole one, an unfinished one
    EXPECT_EQ(Numbers(numbers, 3), (Lines{"~1", "~2", "~3"}));
    EXPECT_TRUE(numbers.IsCounting());
    ASSERT_EQ(numbers.PendingCounts().size(), 1u);
    const CShownLineNumbers::SPendingCount asked = numbers.PendingCounts()[0];
    EXPECT_EQ(asked.nOffset, 5000);

    int changes = 0;
    numbers.SetChangeListener([&] { ++changes; });
    // A full load since the count was asked: the count belongs to the old
    // one and changes nothing.
    numbers.Reset(7000, std::nullopt);
    numbers.AppendContiguous(1);
    EXPECT_FALSE(numbers.SetLineEndsBefore(asked.nLoad, asked.nPart, 41));
    EXPECT_EQ(Numbers(numbers, 2), (Lines{"~1", "~2"}));
    EXPECT_EQ(changes, 0);

    const CShownLineNumbers::SPendingCount now = numbers.PendingCounts()[0];
    EXPECT_EQ(now.nOffset, 7000);
    EXPECT_TRUE(numbers.SetLineEndsBefore(now.nLoad, now.nPart, 41));
    EXPECT_EQ(Numbers(numbers, 2), (Lines{"42", "43"}));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(numbers.IsCounting());
    EXPECT_TRUE(numbers.PendingCounts().empty());
}

TEST(ShownLineNumbers, AppendsGoOnFromTheLastLineWithoutAGapOrWithTheFiltersGaps)
{
    struct SAppend {
        bool bContiguous;
        int64_t nFirst; // filtered: the first line's number
        int64_t nLineEnds;
        int64_t nNext; // filtered: the line the next byte belongs to
    };
    struct SCase {
        const char* name;
        std::vector<SAppend> appends;
        Lines expected;
    };
    const SCase cases[] = {
        // "ab" then "c\nd\n" then "e": one line finished by the second append.
        {"unfinished line continued", {{true, 0, 0, 0}, {true, 0, 2, 0}, {true, 0, 0, 0}}, {"1", "2", "3"}},
        {"whole lines", {{true, 0, 3, 0}, {true, 0, 2, 0}}, {"1", "2", "3", "4", "5", "6"}},
        // The filter shows lines 5, 9-10, then 30 and an unfinished 31.
        {"filtered", {{false, 5, 1, 6}, {false, 9, 2, 20}, {false, 30, 1, 31}}, {"5", "9", "10", "30", "31"}},
        // A filtered stretch that goes on where the last one ended is one run.
        {"filtered, adjoining", {{false, 3, 1, 4}, {false, 4, 1, 5}}, {"3", "4", "5"}},
        // The filter switched off: on from the line after the last judged.
        {"filter then all", {{false, 7, 1, 12}, {true, 0, 2, 0}}, {"7", "12", "13", "14"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CShownLineNumbers numbers;
        numbers.Reset(0, 0);
        for (const SAppend& a : c.appends) {
            if (a.bContiguous) {
                numbers.AppendContiguous(a.nLineEnds);
            } else {
                numbers.Append(a.nFirst, a.nLineEnds);
                numbers.SetNextNumber(a.nNext);
            }
        }
        EXPECT_EQ(Numbers(numbers, static_cast<int64_t>(c.expected.size())), c.expected);
    }
}

TEST(ShownLineNumbers, LinesDroppedFromTheTopTakeTheirNumbersWithThem)
{
    CShownLineNumbers numbers;
    // 100 lines before the load: its own numbers are 100 less.
    numbers.Reset(0, 100);
    numbers.Append(1, 2);   // 101, 102
    numbers.Append(10, 3);  // 110..112
    numbers.Append(100, 1); // 200, 201 (empty last line)
    EXPECT_EQ(Numbers(numbers, 7), (Lines{"101", "102", "110", "111", "112", "200", "201"}));
    numbers.DropFront(1);
    EXPECT_EQ(Numbers(numbers, 6), (Lines{"102", "110", "111", "112", "200", "201"}));
    numbers.DropFront(2);
    EXPECT_EQ(Numbers(numbers, 4), (Lines{"111", "112", "200", "201"}));
    // Cleared: the display keeps only its last line, which goes on.
    numbers.DropFront(100);
    EXPECT_EQ(Numbers(numbers, 2), (Lines{"201", "-"}));
    numbers.AppendContiguous(1);
    EXPECT_EQ(Numbers(numbers, 2), (Lines{"201", "202"}));
}

TEST(ShownLineNumbers, TextPutAboveIsNumberedByOneCall)
{
    // Known numbers: a block of 3 lines before line 50.
    CShownLineNumbers numbers;
    numbers.Reset(0, 49);
    numbers.AppendContiguous(2);
    numbers.Prepend(3, 47);
    EXPECT_EQ(Numbers(numbers, 5), (Lines{"47", "48", "49", "50", "51"}));
    // With gaps (the filter): from the top down.
    numbers.Prepend({{10, 2}, {30, 1}});
    EXPECT_EQ(Numbers(numbers, 4), (Lines{"10", "11", "30", "47"}));
    // Dropped from the top again afterwards.
    numbers.DropFront(3);
    EXPECT_EQ(Numbers(numbers, 2), (Lines{"47", "48"}));

    // Put above while the count still runs: numbered in the terms the first
    // line is given in, and right once the count comes.
    CShownLineNumbers counting;
    counting.Reset(9000, std::nullopt);
    counting.AppendContiguous(2);
    const CShownLineNumbers::SNumber first = counting.NumberAt(0);
    ASSERT_EQ(first.eState, EState::Counting);
    counting.Prepend(4, first.nNumber - 4);
    EXPECT_EQ(Numbers(counting, 6), (Lines{"~-3", "~-2", "~-1", "~0", "~1", "~2"}));
    const CShownLineNumbers::SPendingCount asked = counting.PendingCounts()[0];
    ASSERT_TRUE(counting.SetLineEndsBefore(asked.nLoad, asked.nPart, 120));
    EXPECT_EQ(Numbers(counting, 6), (Lines{"117", "118", "119", "120", "121", "122"}));
}

TEST(ShownLineNumbers, ASkippedBacklogStartsAPartCountedApart)
{
    CShownLineNumbers numbers;
    numbers.Reset(0, 0);
    numbers.AppendContiguous(3); // lines 1-3, then an empty last line
    numbers.StartPart(1000000);
    numbers.AppendContiguous(2);
    EXPECT_EQ(Numbers(numbers, 5), (Lines{"1", "2", "3", "~1", "~2"}));
    EXPECT_TRUE(numbers.IsCounting());
    const std::vector<CShownLineNumbers::SPendingCount> pending = numbers.PendingCounts();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].nOffset, 1000000);
    ASSERT_TRUE(numbers.SetLineEndsBefore(pending[0].nLoad, pending[0].nPart, 20000));
    EXPECT_EQ(Numbers(numbers, 5), (Lines{"1", "2", "3", "20001", "20002"}));

    // A part nobody sees any more waits for nothing seen.
    CShownLineNumbers dropped;
    dropped.Reset(500, std::nullopt);
    dropped.AppendContiguous(2);
    dropped.StartPart(90000);
    dropped.AppendContiguous(1);
    const CShownLineNumbers::SPendingCount second = dropped.PendingCounts().back();
    ASSERT_TRUE(dropped.SetLineEndsBefore(second.nLoad, second.nPart, 700));
    EXPECT_TRUE(dropped.IsCounting());
    dropped.DropFront(2);
    EXPECT_FALSE(dropped.IsCounting());
    EXPECT_EQ(Numbers(dropped, 2), (Lines{"701", "702"}));
}

} // namespace
