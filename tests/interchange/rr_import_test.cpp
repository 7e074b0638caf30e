// Reading RR files of other programs: plain lists and tables, units, and errors that
// name the line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/csv_export.h"
#include "interchange/rr_import.h"

namespace velmora {
namespace {

// Cases that must parse, each with its own options, covering separators, decimal marks, line ends,
// headers and units. Where the options leave the unit open, the parser settles it from the header
// or the numbers.
TEST(RRImport, ReadsListsAndTablesInEitherUnit) {
  struct TCase {
    const char* Name;
    std::string Text;
    TRRImportOptions Options;
    std::vector<double> Intervals;
    std::vector<double> Times;
    TRRUnit Unit;
    std::string Column;
  };
  TRRImportOptions named;
  // Interval A holds 1 and 2, which are numbers as well, so taking the wrong column shows as wrong
  // intervals rather than as a parse error.
  named.Column = "Interval B";
  TRRImportOptions forced_seconds;
  // With the unit forced, the list 2 and 3 must come back as 2000 and 3000 ms.
  forced_seconds.Unit = TRRUnit::Seconds;
  // Intervals come back in milliseconds and beat times in seconds, whatever the file used: 0,812
  // in the seconds list becomes 812, while a time of 1.61 stays 1.61. Unit tells what the file
  // held, not what the result holds. A table's Column is the header text as written, and a plain
  // list leaves it empty.
  const std::vector<TCase> cases = {
      {"ms list, BOM, CR LF, comments, blanks",
       "\xEF\xBB\xBF# exported\r\n812\r\n\r\n798.5\r\n805\r\n",
       {},
       {812, 798.5, 805},
       {},
       TRRUnit::Milliseconds,
       ""},
      {"s list, decimal comma, old Mac line ends",
       "0,812\r0,798\r1,05\r",
       {},
       {812, 798, 1050},
       {},
       TRRUnit::Seconds,
       ""},
      {"unit forced on a list", "2\n3\n", forced_seconds, {2000, 3000}, {}, TRRUnit::Seconds, ""},
      {"table with unit in the name and a time column",
       "Time (s),RR (ms),quality\n0.8,800,1\n1.61,810,\"a,b\"\n",
       {},
       {800, 810},
       {0.8, 1.61},
       TRRUnit::Milliseconds,
       "RR (ms)"},
      {"semicolons with decimal commas, seconds by name",
       "time;rr_s\n0,8;0,8\n1,61;0,81\n",
       {},
       {800, 810},
       {0.8, 1.61},
       TRRUnit::Seconds,
       "rr_s"},
      {"tab separated, column chosen by name",
       "Interval A\tInterval B\n1\t900\n2\t910\n",
       named,
       {900, 910},
       {},
       TRRUnit::Milliseconds,
       "Interval B"},
      {"single named column", "IBI\n0.9\n0.95\n", {}, {900, 950}, {}, TRRUnit::Seconds, "IBI"},
      {"Russian spreadsheet",
       "\xD0\x92\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F, \xD1\x81;RR, "
       "\xD0\xBC\xD1\x81\n0,8;800\n1,6;800\n",
       {},
       {800, 800},
       {0.8, 1.6},
       TRRUnit::Milliseconds,
       "RR, \xD0\xBC\xD1\x81"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRRImport import;
    TRRImportError error;
    ASSERT_TRUE(ParseRRImport(c.Text, c.Options, import, error)) << DescribeImportError(error);
    // The sizes must agree before the loop, which indexes both lists by the expected length.
    ASSERT_EQ(import.Intervals.size(), c.Intervals.size());
    for (std::size_t i = 0; i < c.Intervals.size(); ++i) {
      // Seconds are scaled by 1000, and a decimal such as 0.798 has no exact binary form, so the
      // products are compared with a tolerance.
      EXPECT_NEAR(import.Intervals[i], c.Intervals[i], 1e-9);
    }
    // Times are not scaled, so they compare exactly; a file without a time column must leave this
    // list empty.
    EXPECT_EQ(import.BeatTimes, c.Times);
    EXPECT_EQ(import.Unit, c.Unit);
    EXPECT_EQ(import.Column, c.Column);
  }
}

TEST(RRImport, ErrorsNameTheLine) {
  struct TCase {
    std::string Text;
    long Line;
    std::string Contains;
  };
  const std::vector<TCase> cases = {
      {"800\n810\n8x0\n", 3, "\"8x0\" is not a number"},
      {"# only a comment\n\n", 0, "no intervals"},
      {"", 0, "no intervals"},
      {"time,quality\n1,2\n", 1, "no column of RR intervals (columns: \"time\", \"quality\")"},
      {"time,rr\n0.8,800\n1.6\n", 3, "1 field(s)"},
      {"800\n0\n", 2, "outside 0 .. 65535 ms"},
      {"800\n-5\n", 2, "outside"},
      {"800\n70000\n", 2, "outside"},
      {"time,rr\n1.0,800\n1.0,800\n", 3, "does not rise"},
      {"time,rr\n1e300,800\n", 2, "outside 0 .. 10^7 s"},
      {"rr\nnan\n", 2, "not a number"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TRRImport import;
    TRRImportError error;
    ASSERT_FALSE(ParseRRImport(c.Text, {}, import, error));
    EXPECT_EQ(error.Line, c.Line);
    // Only a part of the text is compared, because the description also carries the line number in
    // front.
    EXPECT_NE(DescribeImportError(error).find(c.Contains), std::string::npos)
        << DescribeImportError(error);
  }
  // A column asked for by name but absent is an error at the header's line, even though the table
  // has a usable RR column. The message lists the columns there are.
  TRRImportOptions missing;
  missing.Column = "NN";
  TRRImport import;
  TRRImportError error;
  EXPECT_FALSE(ParseRRImport("RR\n800\n", missing, import, error));
  EXPECT_EQ(DescribeImportError(error), "line 1: no column \"NN\" (columns: \"RR\")");
}

TEST(RRImport, BeatsStartAtZeroOrLieAtTheGivenTimes) {
  TRRImport list;
  list.Intervals = {800, 810};
  const TRRList from_list = ImportedBeats(list);
  // Two intervals lie between three beats: 0, 0 + 800 = 800 and 800 + 810 = 1610.
  ASSERT_EQ(from_list.size(), 3u);
  EXPECT_EQ(from_list[0].Rtime, 0.0);
  EXPECT_EQ(from_list[2].Rtime, 1610.0);

  // Every listed interval is kept: the first starts one interval before its beat time,
  // and the recording starts there, however late the table's clock.
  struct Case {
    std::vector<double> Times;
    std::vector<double> Expected;
    double Tolerance = 1e-9;  // ms; a late clock's decimals are that exact only in s
  };
  // In the first case the beat at 1.0 s ends an interval of 0.8 s, so the recording starts at 0.2
  // s, and 1.0 and 1.81 become 800 and 1610 ms. In the second the start falls at -0.3 s, before
  // the table's zero, and must give the same beats. Near 5,000,000 s neighbouring doubles lie
  // about 1e-9 s apart, which is 1e-6 ms, so the last case needs the wider tolerance.
  for (const Case& c : {Case{{1.0, 1.81}, {0, 800, 1610}}, Case{{0.5, 1.31}, {0, 800, 1610}},
                        Case{{5'000'000.8, 5'000'001.61}, {0, 800, 1610}, 1e-5}}) {
    TRRImport table;
    table.Intervals = {800, 810};
    table.BeatTimes = c.Times;
    const TRRList from_table = ImportedBeats(table);
    ASSERT_EQ(from_table.size(), c.Expected.size());
    for (std::size_t i = 0; i < c.Expected.size(); ++i) {
      EXPECT_NEAR(from_table[i].Rtime, c.Expected[i], c.Tolerance) << c.Times[0] << " " << i;
    }
  }
}

TEST(RRImport, ReadsTheProgramsOwnBeatTableBack) {
  // Beats late on the clock, one interval excluded, the last row without an interval.
  TRRList written;
  // Five beats enclose four intervals: 800, 810, 790 and 830 ms.
  for (double t : {2000.0, 2800.0, 3610.0, 4400.0, 5230.0}) {
    written.push_back(TRRData{t, false, false, 0});
  }
  written[2].IsBad = true;
  const std::string csv = BeatsCsv(written);
  TRRImport import;
  TRRImportError error;
  ASSERT_TRUE(ParseRRImport(csv, {}, import, error)) << DescribeImportError(error);
  EXPECT_EQ(import.Intervals, (std::vector<double>{800, 810, 790, 830}));
  const TRRList read = ImportedBeats(import);
  ASSERT_EQ(read.size(), written.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    // The import starts at zero, so the first written time is taken off before comparing: 2800 -
    // 2000 = 800.
    EXPECT_NEAR(read[i].Rtime, written[i].Rtime - written[0].Rtime, 1e-6) << i;
    // The exclusion must come back on the same beat, index 2, and on no other.
    EXPECT_EQ(read[i].IsBad, written[i].IsBad) << i;
  }

  // An interval on the last row adds its ending beat; an empty one anywhere else is refused.
  ASSERT_TRUE(ParseRRImport("time_s,rr_ms,excluded,suspicious\n1.000,800.0,0,0\n1.800,810.0,1,0\n",
                            {}, import, error));
  // In this table a row's time is where its interval starts, unlike in the tables above, where it
  // is where the interval ends. BeatTimes holds the ends, so the last one is 1.8 + 0.81 = 2.61 s.
  ASSERT_EQ(import.BeatTimes.size(), 2u);
  EXPECT_NEAR(import.BeatTimes[1], 2.61, 1e-9);
  // The mark in the second row belongs to the beat at 1.800, which is index 1 of the three beats.
  EXPECT_EQ(ImportedBeats(import)[1].IsBad, true);
  EXPECT_FALSE(ParseRRImport("time_s,rr_ms,excluded,suspicious\n1.000,,0,0\n1.800,810.0,0,0\n", {},
                             import, error));
  EXPECT_EQ(error.Line, 2);
  EXPECT_FALSE(ParseRRImport("time_s,rr_ms,excluded,suspicious\n1.000,800.0,x,0\n2.000,,0,0\n", {},
                             import, error));
  EXPECT_EQ(error.Line, 2);
}

// Ties two functions together: a name that RRImportColumns offers must be one that ParseRRImport
// accepts as Column, or a user could pick a column and be told it does not exist.
TEST(RRImport, OfferedColumnsAreTheOnesTheParserFinds) {
  struct Case {
    std::string Bytes;
    std::vector<std::string> Columns;
  };
  const Case cases[] = {
      {"800\n810\n", {}},
      {"\xEF\xBB\xBF# export\n\n\"Time (s)\";\"RR (ms)\"\n0,8;800\n", {"Time (s)", "RR (ms)"}},
      // Form feeds before a byte-order mark that is not at the start: the mark stays in
      // the name, as the parser keeps it (found by the fuzzer).
      {"\f\f\xEF\xBB\xBFxi\t@i\b", {"\xEF\xBB\xBFxi", "@i\b"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> columns = RRImportColumns(c.Bytes);
    EXPECT_EQ(columns, c.Columns) << c.Bytes;
    for (const std::string& name : columns) {
      TRRImportOptions options;
      options.Column = name;
      TRRImport import;
      TRRImportError error;
      // The result is ignored on purpose: the form-feed case has a header and no rows, so parsing
      // may fail for other reasons. Only the complaint about a missing column counts.
      ParseRRImport(c.Bytes, options, import, error);
      // A search from the end limited to position 0 finds the text only at the very start of the
      // message.
      EXPECT_EQ(error.Message.rfind("no column", 0), std::string::npos) << name;
    }
  }
}

}  // namespace
}  // namespace velmora
