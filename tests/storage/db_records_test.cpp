/*
 * Checks examination records and the search for their owner's name on a real database in a
 * temporary folder. The fixture opens it and adds one participant, whose ID the tests pass on. The
 * ID of a record is its folder path with a final slash, so the tests can look at the files
 * directly. The record functions work on the shared DB.Seance unless a record set of their own is
 * passed, and reading depends on the current record of that set.
 */
#include "storage/db_records.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace velmora {
namespace {

class DBRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Temp.isValid());
    DB.Open(Temp.path() + "/DB/");
    ASSERT_TRUE(DB.Patient->Add("Иванов"));
    // A copy is kept because adding another participant later makes that one current.
    Patient = DB.Patient->ID();
  }
  // Declared before DB so that the folder is still there when DB is destroyed.
  QTemporaryDir Temp;
  TDB DB;
  QString Patient;
};

TEST_F(DBRecordsTest, CreateReadAndDeleteExamination) {
  TSeanceData created;
  created.Date = FormatSeanceDate(QDateTime(QDate(2015, 1, 2), QTime(9, 5)));
  created.Status = "";
  ASSERT_EQ(created.Date, "02-01-2015 09:05");
  ASSERT_TRUE(CreateSeanceRecord(DB, Patient, created));
  EXPECT_EQ(created.ID, Patient + "Testblock0001/");
  QFile info(created.ID + "Info.txt");
  ASSERT_TRUE(info.open(QIODevice::ReadOnly));
  // The empty status leaves no line in the file.
  EXPECT_EQ(info.readAll(), "Date=02-01-2015 09:05\r\n");

  TSeanceData second;
  second.Date = "03-01-2015 10:00";
  second.Status = "1";
  ASSERT_TRUE(CreateSeanceRecord(DB, Patient, second));
  EXPECT_EQ(second.ID, Patient + "Testblock0002/");

  struct Case {
    QString dataType;
    int expected;
  } cases[] = {{"", 0}, {"1", 1}, {"2", 2}, {"game", 0}, {"3x", 0}};
  for (const auto& c : cases) {
    ASSERT_TRUE(DB.Seance->Find(second.ID));
    // SetValue changes the current record, hence the Find before it. Text that is not entirely a
    // number, such as 3x, reads as 0.
    DB.Seance->SetValue("DataType", c.dataType);
    TSeanceData read;
    // Starts at 99 so that an expected 0 can only come from the read.
    read.DataType = 99;
    ASSERT_TRUE(ReadSeanceData(DB, read));
    EXPECT_EQ(read.ID, second.ID);
    EXPECT_EQ(read.Date, "03-01-2015 10:00");
    EXPECT_EQ(read.Status, "1");
    EXPECT_EQ(read.Caption, "");
    EXPECT_EQ(read.DataType, c.expected) << c.dataType.toStdString();
  }

  EXPECT_TRUE(DeleteSeanceRecord(DB, created.ID));
  EXPECT_FALSE(QFileInfo::exists(created.ID));
  // A second delete finds nothing and returns false.
  EXPECT_FALSE(DeleteSeanceRecord(DB, created.ID));
  EXPECT_TRUE(QFileInfo::exists(second.ID));

  // Numbers continue after the last examination, gaps are not filled.
  TSeanceData third;
  ASSERT_TRUE(CreateSeanceRecord(DB, Patient, third));
  EXPECT_EQ(third.ID, Patient + "Testblock0003/");
}

TEST_F(DBRecordsTest, ExplicitRecordSetIsUsedInsteadOfTheShared) {
  TSeanceDBObject own(&DB);
  TSeanceData data;
  data.Date = "01-01-2020 00:00";
  ASSERT_TRUE(CreateSeanceRecord(DB, Patient, data, &own));
  EXPECT_EQ(own.ID(), data.ID);
  // Creating through own must not move the shared set.
  EXPECT_TRUE(DB.Seance->ID().isEmpty());
  TSeanceData read;
  ASSERT_TRUE(ReadSeanceData(DB, read, &own));
  EXPECT_EQ(read.Date, data.Date);
  EXPECT_FALSE(ReadSeanceData(DB, read));  // the shared set has no current record
}

TEST_F(DBRecordsTest, PatientPayloadAndRecordOwnerName) {
  TPatientData patient;
  FillFromPatient(DB, patient);
  EXPECT_EQ(patient.ID, Patient);
  EXPECT_EQ(patient.Caption, "Иванов");

  TSeanceData seance;
  ASSERT_TRUE(CreateSeanceRecord(DB, Patient, seance));
  // The prefix may be the record folder itself or go on with the start of a file name.
  for (const QString& prefix : {seance.ID, seance.ID + "2_"}) {
    EXPECT_EQ(RecordOwnerName(DB, prefix), "Иванов");
  }
  // The owner need not be the current participant: its file is read.
  ASSERT_TRUE(DB.Patient->Add("Other"));
  EXPECT_EQ(RecordOwnerName(DB, seance.ID + "3_"), "Иванов");
  // The current participant's values in memory win over its file.
  ASSERT_TRUE(DB.Patient->Find(Patient));
  // The file now holds a different name than memory does, so the result shows which of the two was
  // used.
  QFile info(Patient + "Info.txt");
  ASSERT_TRUE(info.open(QIODevice::WriteOnly));
  info.write("Name=On disk\r\n");
  info.close();
  EXPECT_EQ(RecordOwnerName(DB, seance.ID), "Иванов");
  // Paths that lead to no participant give an empty name.
  EXPECT_EQ(RecordOwnerName(DB, "nowhere"), "");
  EXPECT_EQ(RecordOwnerName(DB, Temp.path() + "/none/Testblock0001/"), "");
}

}  // namespace
}  // namespace velmora
