// velmora-export as a program on an examination folder: the EDF+ read back with EDFlib
// (signal, header, annotations), the beats-only form, the CSV pair, and failures (a full
// disk, values an EDF+ file cannot hold) that keep an earlier output.

#include <edflib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "acquisition/record_codec.h"
#include "platform/whole_file.h"
#include "tests/examination/tool_run.h"
#include "tests/support/small_disk.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// 0.4 .. 4.5 s; the interval from the second beat (1.2 s) to the third is excluded.
const std::vector<float> kBeatTimes = {0.4f, 1.2f, 2.0f, 2.9f, 3.7f, 4.5f};

// Builds a database folder with one participant and one examination for each test: the two cards,
// six beats and one excluded interval. There is no ECG until a test calls AddEcg, so the others
// run the tool on a recording that has beats alone.
class ExportTool : public ::testing::Test {
 protected:
  void SetUp() override {
    participant_ = scratch_.Path() / "DB" / "DATA" / "Student0002_Ivanov";
    exam_ = participant_ / "Testblock0001";
    fs::create_directories(exam_);
    // The bytes are the name in Windows-1251, the card's encoding. The header test expects it in
    // Latin letters, since EDF+ header fields are ASCII.
    std::ofstream(participant_ / "Info.txt", std::ios::binary)
        << "Name=\xC8\xE2\xE0\xED\xEE\xE2 \xDF\r\nGender=W\r\n";  // Иванов Я
    // The date is day first: 05-03-2026 is the 5th of March, which the header test checks as month
    // 3, day 5.
    std::ofstream(exam_ / "Info.txt", std::ios::binary) << "Date=05-03-2026 14:30\r\nStatus=1\r\n";
    std::vector<TRecordPair> beats;
    for (float t : kBeatTimes) {
      // The stored 800 is the same for every beat, while the tool takes its intervals from the
      // times: 2.0 to 2.9 s comes out as 900 ms.
      beats.push_back({t, 800.0f});
    }
    Write(exam_ / "RR.bfd", EncodeRecordFile("Ivanov", beats));
    // The list names beats counted from 1, and the interval that starts at the beat is excluded: 2
    // stands for 1.2 to 2.0 s.
    Write(exam_ / "badrr.dat", "2\r\n");
  }

  void AddEcg() {
    std::vector<TRecordPair> samples;
    for (int k = 0; k < 2400; ++k) {  // 4.8 s: the last data record is padded
      const float t = static_cast<float>(k) / 500.0f;
      samples.push_back(
          {t, static_cast<float>(1000.0 * std::sin(2.0 * std::numbers::pi * 1.2 * t))});
    }
    // Kept so that a test can compare the exported samples with these, or spoil a copy and write
    // the record again.
    ecg_ = samples;
    Write(exam_ / "ECG.bfd", EncodeRecordFile("Ivanov", samples));
  }

  static void Write(const fs::path& file, const std::string& bytes) {
    std::string error;
    // A failed ASSERT returns from this helper alone; the test is marked as failed but its caller
    // runs on.
    ASSERT_TRUE(WriteFileAtomically(file, bytes, error)) << error;
  }

  TScratchFolder scratch_;
  fs::path participant_, exam_;
  std::vector<TRecordPair> ecg_;
};

// What remains of a file after ReadEdf has closed it. The handle inside Header is no longer valid;
// the other header fields are copies.
struct TEdf {
  edf_hdr_struct Header{};
  std::vector<double> Samples;
  std::vector<edf_annotation_struct> Annotations;
};

TEdf ReadEdf(const fs::path& file) {
  TEdf edf;
  const int opened = edfopen_file_readonly(file.c_str(), &edf.Header, EDFLIB_READ_ALL_ANNOTATIONS);
  // When opening fails, EDFlib puts its error code into filetype. EXPECT is used since ASSERT
  // cannot stand in a function that returns a value; the early return then gives an empty result.
  EXPECT_EQ(opened, 0) << "EDFlib error " << edf.Header.filetype;
  if (opened != 0) {
    return edf;
  }
  // The buffer takes the whole of signal 0, the one data signal the tool writes; the annotations
  // are fetched separately below.
  edf.Samples.resize(static_cast<std::size_t>(edf.Header.signalparam[0].smp_in_file));
  EXPECT_EQ(edfread_physical_samples(edf.Header.handle, 0, static_cast<int>(edf.Samples.size()),
                                     edf.Samples.data()),
            static_cast<int>(edf.Samples.size()));
  for (long long i = 0; i < edf.Header.annotations_in_file; ++i) {
    edf_annotation_struct annotation{};
    EXPECT_EQ(edf_get_annotation(edf.Header.handle, static_cast<int>(i), &annotation), 0);
    edf.Annotations.push_back(annotation);
  }
  edfclose_file(edf.Header.handle);
  return edf;
}

TEST_F(ExportTool, EdfHoldsTheEcgTheHeaderAndEveryBeat) {
  AddEcg();
  const fs::path out = scratch_.Path() / "out.edf";
  const TRun run = RunProgram("velmora-export", Quoted(exam_) + " --edf " + Quoted(out));
  ASSERT_EQ(run.Status, 0) << run.Out;
  const TEdf edf = ReadEdf(out);
  const edf_hdr_struct& h = edf.Header;
  EXPECT_EQ(h.filetype, EDFLIB_FILETYPE_EDFPLUS);
  ASSERT_EQ(h.edfsignals, 1);
  // EDFlib hands back the header fields with their padding, 16 characters for a label and 8 for a
  // unit, so the blanks belong to the comparison.
  EXPECT_STREQ(h.signalparam[0].label, "ECG             ");
  EXPECT_STREQ(h.signalparam[0].physdimension, "uV      ");
  EXPECT_EQ(h.signalparam[0].smp_in_datarecord, 500);
  // The constant is one second in EDFlib's time units. With 500 samples per record, 2400 samples
  // need five records, or 2500 samples, the last 100 being padding.
  EXPECT_EQ(h.datarecord_duration, EDFLIB_TIME_DIMENSION);
  EXPECT_EQ(h.datarecords_in_file, 5);
  EXPECT_EQ(h.startdate_year, 2026);
  EXPECT_EQ(h.startdate_month, 3);
  EXPECT_EQ(h.startdate_day, 5);
  EXPECT_EQ(h.starttime_hour, 14);
  EXPECT_EQ(h.starttime_minute, 30);
  EXPECT_STREQ(h.patientcode,
               "Student0002 Ivanov");  // EDF+ stores blanks as "_" and reads them back
  EXPECT_STREQ(h.patient_name, "Ivanov Ya");
  EXPECT_STREQ(h.gender, "Female");  // the card's "W"

  // Samples to within half a step of the 16-bit scale (and the rounding of the gain).
  const double step = 0.51 * (h.signalparam[0].phys_max - h.signalparam[0].phys_min) / 65535.0;
  ASSERT_EQ(edf.Samples.size(), 2500u);
  for (std::size_t k = 0; k < ecg_.size(); ++k) {
    ASSERT_NEAR(edf.Samples[k], ecg_[k].Value, step) << k;
  }
  EXPECT_NEAR(edf.Samples.back(), ecg_.back().Value, step) << "padding repeats the last sample";

  // One annotation per beat and one for the excluded interval: seven in all.
  ASSERT_EQ(edf.Annotations.size(), kBeatTimes.size() + 1);
  std::size_t beat = 0;
  for (const auto& a : edf.Annotations) {
    if (std::string(a.annotation) == "Excluded interval") {
      // EDFlib gives onsets and durations in units of 100 ns, so 12000000 is 1.2 s.
      EXPECT_NEAR(a.onset / 1e7, 1.2, 1e-4);
      EXPECT_NEAR(a.duration_l / 1e7, 0.8, 1e-4);
      continue;
    }
    EXPECT_STREQ(a.annotation, "R");
    // Guards the index below: a surplus beat annotation ends the test instead of reading past the
    // list.
    ASSERT_LT(beat, kBeatTimes.size());
    EXPECT_NEAR(a.onset / 1e7, kBeatTimes[beat++], 1e-4);
  }
  EXPECT_EQ(beat, kBeatTimes.size());
}

TEST_F(ExportTool, BeatsOnlyEdfCarriesTheTachogramAndTheIntervals) {
  const fs::path out = scratch_.Path() / "beats.edf";
  ASSERT_EQ(RunProgram("velmora-export", Quoted(exam_) + " --edf " + Quoted(out)).Status, 0);
  const TEdf edf = ReadEdf(out);
  EXPECT_STREQ(edf.Header.signalparam[0].label, "RR              ");
  EXPECT_STREQ(edf.Header.signalparam[0].physdimension, "ms      ");
  EXPECT_EQ(edf.Header.signalparam[0].smp_in_datarecord, 4);
  // Four samples a second put index 10 at 2.5 s and index 18 at 4.5 s, the last beat, so at least
  // 19 samples are needed.
  ASSERT_GE(edf.Samples.size(), 19u);
  EXPECT_NEAR(edf.Samples[10], 900.0, 0.1) << "at 2.5 s the interval 2.0 .. 2.9 s is running";
  std::vector<std::string> texts;
  for (const auto& a : edf.Annotations) {
    texts.emplace_back(a.annotation);
  }
  // Here a beat is labelled with the interval that ended at it, so the first beat has none and is
  // a plain R. The beat at 2.9 s carries 900. The exclusion starts at 1.2 s, together with the
  // second beat, and follows it.
  const std::vector<std::string> expected = {
      "R", "RR=800.0", "Excluded interval", "RR=800.0", "RR=900.0", "RR=800.0", "RR=800.0"};
  EXPECT_EQ(texts, expected);
}

TEST_F(ExportTool, CsvHoldsOneRowPerBeatAndTheResultListsBeside) {
  // One interval (2.9 .. 3.7 s, then 3.7 .. 4.9 s) is 50 % longer: suspicious.
  std::vector<TRecordPair> beats;
  for (float t : {0.4f, 1.2f, 2.0f, 2.9f, 3.7f, 4.9f}) {
    // The stored values are zero, so the intervals in the table can come from nothing but the beat
    // times.
    beats.push_back({t, 0.0f});
  }
  Write(exam_ / "RR.bfd", EncodeRecordFile("", beats));
  const fs::path out = scratch_.Path() / "beats.csv";
  const TRun run = RunProgram("velmora-export", Quoted(exam_) + " --csv " + Quoted(out));
  ASSERT_EQ(run.Status, 0) << run.Out;
  std::string csv, indices, error;
  ASSERT_TRUE(ReadWholeFile(out, csv, error)) << error;
  // A row holds the interval that starts at its beat, the other way round from the EDF+ labels.
  // The last beat starts none and leaves the field empty.
  EXPECT_EQ(csv,
            "time_s,rr_ms,excluded,suspicious\n"
            "0.400,800.0,0,0\n"
            "1.200,800.0,1,0\n"
            "2.000,900.0,0,0\n"
            "2.900,800.0,0,0\n"
            "3.700,1200.0,0,1\n"
            "4.900,,0,0\n");
  ASSERT_TRUE(ReadWholeFile(scratch_.Path() / "beats_indices.csv", indices, error)) << error;
  // The excluded 800 is left out but the suspicious 1200 still counts: 800 + 900 + 800 + 1200 =
  // 3700, and 3700 / 4 = 925. Searching backwards from position 0 tests whether the file starts
  // with this text.
  EXPECT_EQ(indices.rfind("key,value\nN,4\nMean,925.0\n", 0), 0u) << indices.substr(0, 80);
  EXPECT_NE(indices.find("\nSDNN_STD,"), std::string::npos);
  EXPECT_NE(indices.find("\nRMSSD_STD,"), std::string::npos);
}

TEST_F(ExportTool, AStageExportsItsOwnFiles) {
  const std::vector<TRecordPair> stage = {{1.0f, 0.0f}, {1.9f, 900.0f}, {2.7f, 800.0f}};
  Write(exam_ / "2_RR.bfd", EncodeRecordFile("", stage));
  const fs::path out = scratch_.Path() / "stage2.csv";
  const TRun run = RunProgram("velmora-export", Quoted(exam_) + " --stage 2 --csv " + Quoted(out));
  ASSERT_EQ(run.Status, 0) << run.Out;
  std::string csv, error;
  ASSERT_TRUE(ReadWholeFile(out, csv, error)) << error;
  // The examination's own badrr.dat (beat 2) belongs to stage 1 and excludes nothing here.
  EXPECT_EQ(csv,
            "time_s,rr_ms,excluded,suspicious\n1.000,900.0,0,0\n1.900,800.0,0,0\n2.700,,0,0\n");
}

TEST_F(ExportTool, FailuresLeaveNoFile) {
  const fs::path out = scratch_.Path() / "never.edf";
  const fs::path empty_exam = participant_ / "Testblock0002";
  fs::create_directories(empty_exam);
  struct TCase {
    std::string Arguments;
    std::string Message;
  };
  // Each command fails for a different reason, yet all end with status 2, so the message is what
  // tells them apart.
  const std::vector<TCase> cases = {
      {Quoted(empty_exam) + " --edf " + Quoted(out), "no recording here"},
      {Quoted(exam_) + " --stage 3 --edf " + Quoted(out), "no recording here"},
      {Quoted(exam_) + " --stage 7 --edf " + Quoted(out), "--stage takes 1 to 6"},
      {Quoted(scratch_.Path() / "nothing") + " --edf " + Quoted(out), "no such examination folder"},
      {Quoted(exam_) + " --edf " + Quoted(scratch_.Path() / "no" / "such" / "folder.edf"),
       "cannot create"},
      {Quoted(exam_) + " --edf " + Quoted(out) + " --csv x.csv", "usage"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Arguments);
    const TRun run = RunProgram("velmora-export", c.Arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Out.find(c.Message), std::string::npos) << run.Out;
    EXPECT_FALSE(fs::exists(out));
  }
  // An earlier export survives a failed one; the recording's own files are refused.
  std::string after, error;
  ASSERT_TRUE(WriteFileAtomically(out, "earlier", error)) << error;
  // Without its beats, and with no ECG written, the examination has nothing left to export, so the
  // next run fails while an earlier output exists.
  fs::remove(exam_ / "RR.bfd");
  EXPECT_EQ(RunProgram("velmora-export", Quoted(exam_) + " --edf " + Quoted(out)).Status, 2);
  ASSERT_TRUE(ReadWholeFile(out, after, error)) << error;
  EXPECT_EQ(after, "earlier");
  // The output path is one of the examination's own files. The beats are already gone here, so
  // this refusal has to come before the complaint about a missing recording.
  const TRun own =
      RunProgram("velmora-export", Quoted(exam_) + " --edf " + Quoted(exam_ / "badrr.dat"));
  EXPECT_EQ(own.Status, 2);
  EXPECT_NE(own.Out.find("is an input of the export"), std::string::npos) << own.Out;
  // The two entries are the DB folder and the earlier output; a leftover temporary file would be a
  // third.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch_.Path()), fs::directory_iterator()), 2)
      << "no partial file left beside the output";
}

// The file's size is the one its header gives: header bytes + records x record size.
std::uintmax_t EdfSizeFromHeader(const fs::path& file) {
  std::string bytes, error;
  EXPECT_TRUE(ReadWholeFile(file, bytes, error)) << error;
  // The fixed part of an EDF header is 256 bytes; a shorter file has no fields to read.
  if (bytes.size() < 256) {
    return 0;
  }
  // The header fields are ASCII numbers padded with blanks, and std::stoi stops at the first
  // blank.
  const int signals = std::stoi(bytes.substr(252, 4));
  long long record = 0;
  for (int i = 0; i < signals; ++i) {
    // The signal headers are stored field by field, not signal by signal, and 216 bytes per signal
    // come before the sample counts. With two signals the counts lie at 256 + 432 = 688 and at
    // 696. A sample takes two bytes, and the annotations count as a signal too.
    record += 2 * std::stoll(bytes.substr(256 + signals * 216 + i * 8, 8));
  }
  // Offset 184 holds the size of the header and 236 the number of data records.
  return std::stoull(bytes.substr(184, 8)) + std::stoull(bytes.substr(236, 8)) * record;
}

TEST_F(ExportTool, AFullDiskFailsWithTheReasonAndKeepsTheEarlierFile) {
  test::TSmallDisk disk(64);
  if (!disk.Mounted()) {
    GTEST_SKIP() << "a tmpfs cannot be mounted here";
  }
  AddEcg();  // about 8 KB of EDF+
  const fs::path out = disk.Path() / "out.edf";
  std::string error, after;
  ASSERT_TRUE(WriteFileAtomically(out, "earlier", error)) << error;
  disk.Fill(4096);
  const TRun full = RunProgram("velmora-export", Quoted(exam_) + " --edf " + Quoted(out));
  EXPECT_EQ(full.Status, 2) << full.Out;
  EXPECT_NE(full.Out.find("No space left on device"), std::string::npos) << full.Out;
  ASSERT_TRUE(ReadWholeFile(out, after, error)) << error;
  // Compared inside EXPECT_TRUE so that a failure prints the size instead of a whole binary file.
  EXPECT_TRUE(after == "earlier") << "replaced by " << after.size() << " bytes";
  // The earlier output and the filler file are the two expected entries.
  EXPECT_EQ(std::distance(fs::directory_iterator(disk.Path()), fs::directory_iterator()), 2)
      << "no partial file left beside the output";

  // With room again the same export is whole.
  fs::remove(disk.Path() / "filler");
  const TRun roomy = RunProgram("velmora-export", Quoted(exam_) + " --edf " + Quoted(out));
  ASSERT_EQ(roomy.Status, 0) << roomy.Out;
  // A cut-off file would be shorter than its own header says, even if the tool had reported
  // success.
  EXPECT_EQ(fs::file_size(out), EdfSizeFromHeader(out));
  EXPECT_EQ(ReadEdf(out).Header.datarecords_in_file, 5);
}

TEST_F(ExportTool, ValuesAnEdfCannotHoldAreRefusedNotChanged) {
  struct TCase {
    std::string Name;
    float Value;        // one ECG sample at 1 s
    std::size_t Beats;  // beats 0.5 s apart from 0.4 s
    std::string Message;
  };
  // The refused value is named by its position counted from 1, its time and its size. A limit
  // takes at most 8 characters in the header: -9000000 just fits, while 200000000 has nine digits.
  // The last row keeps the ECG valid, so the beats alone cause its refusal.
  const std::vector<TCase> cases = {
      {"not a number", std::nanf(""), 6, "ECG sample 501 at 1.000 s is nan uV"},
      {"near +1e38", 1e38f, 6, "ECG sample 501 at 1.000 s is 1e+38 uV"},
      {"near -1e38", -1e38f, 6, "ECG sample 501 at 1.000 s is -1e+38 uV"},
      {"beyond the header's 8 characters", 2e8f, 6, "holds values up to +-9000000"},
      // 4.8 s of ECG cannot carry the annotations of 400 beats over 200 s.
      {"beats denser than the annotations", 0.0f, 400, "401 annotations do not fit in 5 s"},
  };
  const fs::path out = scratch_.Path() / "out.edf";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    AddEcg();
    std::vector<TRecordPair> samples = ecg_;
    // Index 500 is sample 501 in the message and lies at 500 / 500 = 1.000 s. The change is made
    // to a copy, so ecg_ keeps the good signal.
    samples[500].Value = c.Value;
    Write(exam_ / "ECG.bfd", EncodeRecordFile("Ivanov", samples));
    std::vector<TRecordPair> beats;
    for (std::size_t j = 0; j < c.Beats; ++j) {
      // With 400 beats the last one lies at 0.4 + 0.5 * 399 = 199.9 s. The excluded interval of
      // the second beat makes the 401st annotation.
      beats.push_back({0.4f + 0.5f * static_cast<float>(j), 500.0f});
    }
    Write(exam_ / "RR.bfd", EncodeRecordFile("Ivanov", beats));
    std::string error, after;
    ASSERT_TRUE(WriteFileAtomically(out, "earlier", error)) << error;
    const TRun run = RunProgram("velmora-export", Quoted(exam_) + " --edf " + Quoted(out));
    EXPECT_EQ(run.Status, 2) << run.Out;
    EXPECT_NE(run.Out.find(c.Message), std::string::npos) << run.Out;
    ASSERT_TRUE(ReadWholeFile(out, after, error)) << error;
    EXPECT_TRUE(after == "earlier") << "replaced by " << after.size() << " bytes";
  }
}

}  // namespace
}  // namespace velmora
