// read_record, read_beats, find_record_files and read_examination: record files and
// examination folders through the examination library's loaders, as the review and the
// tools read them.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/record_codec.h"
#include "arrays.h"
#include "beats.h"
#include "bindings.h"
#include "examination/examination_layout.h"
#include "examination/examination_status.h"
#include "examination/hrv_input.h"
#include "examination/participant_record.h"
#include "examination/recording_beats.h"
#include "examination/recording_input.h"
#include "platform/whole_file.h"
#include "storage/info_file.h"
#include "storage/name_value_lines.h"

namespace velmora::python {

namespace {

namespace fs = std::filesystem;

// Reads and decodes without the GIL and keeps the outcome in read and error, because the exception
// can be raised only after the GIL is back.
py::tuple ReadRecord(const fs::path& file) {
  // Shared ownership, because each of the two returned views holds its own reference: a caller may
  // drop times and keep values, and the decoded records live until the last view is gone.
  auto records = std::make_shared<std::vector<TRecordPair>>();
  std::string error;
  bool read = false;
  {
    py::gil_scoped_release release;
    std::string bytes;
    // The size limit bounds what is loaded into memory. When the read fails, error already holds
    // the message to raise.
    read = ReadWholeFile(file, bytes, error, tools::kMaxRecordFileBytes);
    // Tested before decoding, so that a file without a header end raises instead of giving an
    // array of nonsense. The read itself succeeded here, so RaiseFileError normally ends in
    // ValueError.
    if (read && bytes.find('\0') == std::string::npos) {
      error = file.string() + ": not a record file (no NUL byte ends the header)";
      read = false;
    }
    if (read) {
      *records = DecodeRecordFile(bytes);
    }
  }
  if (!read) {
    RaiseFileError(file, error);
  }
  // Both views start at the first record and step by the size of a whole record, each at its own
  // field. A file with a header and no records gives two empty arrays.
  return py::make_tuple(FieldView(records, &TRecordPair::Time),
                        FieldView(records, &TRecordPair::Value));
}

// Same division as in ReadRecord: loading without the GIL, raising and building the dict with it.
// The notices do not make the call fail; they are returned beside the beats as a list of strings.
py::dict ReadBeats(const fs::path& file) {
  TRRList beats;
  std::string error;
  std::vector<std::string> notices;
  bool read = false;
  {
    py::gil_scoped_release release;
    read = ReadHRVInputBeats(file, beats, error, &notices);
  }
  if (!read) {
    RaiseFileError(file, error);
  }
  py::dict result = BeatsDict(beats);
  result["notices"] = notices;
  return result;
}

std::vector<fs::path> FindRecords(const fs::path& folder) {
  std::vector<fs::path> files;
  std::vector<std::string> errors;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    RaiseFileError(folder, folder.string() + ": no such folder");
  }
  // One folder that cannot be listed fails the whole search, and the files found so far are
  // dropped rather than returned as if complete. The message is the first error, so a false result
  // has to come with at least one entry in errors.
  if (!FindRecordFiles(folder, files, errors)) {
    PyErr_SetString(PyExc_OSError, errors.front().c_str());
    throw py::error_already_set();
  }
  return files;
}

// The line is looked up first and the escapes are undone only in the value found, so an escaped
// character cannot disturb the search for the name.
QString InfoValue(const QStringList& lines, const char16_t* name) {
  return UnescapeInfoValue(ValueOfName(lines, QStringView(name)));
}

// Open leaves the switch and shares the final return, which also covers a number outside the
// enumeration. Without a default label the compiler can warn when a status is added.
const char* StatusName(TExaminationStatus status) {
  switch (status) {
    case TExaminationStatus::Recorded:
      return "recorded";
    case TExaminationStatus::Locked:
      return "locked";
    case TExaminationStatus::Open:
      break;
  }
  return "open";
}

// None covers both an absent kind and a number outside the enumeration.
py::object KindName(const std::optional<TExaminationKind>& kind) {
  if (!kind) {
    return py::none();
  }
  switch (*kind) {
    case TExaminationKind::Monitoring:
      return py::str("monitoring");
    case TExaminationKind::Training:
      return py::str("training");
    case TExaminationKind::Game:
      return py::str("game");
  }
  return py::none();
}

// One stage's recording: its beats by the tools' one rule, or the reason they could not
// be read.
py::dict ReadStage(const std::string& prefix, int stage, bool raise) {
  const TBeatFiles files = BeatFilesOf(prefix);
  TRRList beats;
  std::vector<std::string> notices;
  std::string error;
  {
    py::gil_scoped_release release;
    // Loading can succeed and still leave too few beats, in which case TooFewBeats supplies the
    // message. From here on an empty error is the only sign of success.
    if (tools::LoadToolBeats(files, beats, notices, error)) {
      error = tools::TooFewBeats(files.Records, beats);
    }
  }
  if (!error.empty() && raise) {
    RaiseFileError(files.Records, error);
  }
  // After an error the list may be partly filled or too short, so an empty one is passed on: a
  // failed stage has empty arrays and its error text, with the same keys as a good one.
  py::dict recording = BeatsDict(error.empty() ? beats : TRRList{});
  recording["stage"] = stage;
  recording["record_file"] = files.Records;
  const fs::path ecg = prefix + kEcgRecordName;
  std::error_code ec;
  // Only the existence of the ECG record is tested, it is not opened. A failing query counts as
  // absent.
  recording["ecg_file"] = fs::exists(ecg, ec) ? py::cast(ecg) : py::none();
  recording["notices"] = notices;
  recording["error"] = error.empty() ? py::object(py::none()) : py::object(py::str(error));
  return recording;
}

py::dict ReadExamination(const fs::path& folder, const std::string& errors) {
  // Checked before the disk is touched, so a misspelt mode is reported even for a folder that does
  // not exist.
  if (errors != "raise" && errors != "keep") {
    throw py::value_error("errors: \"raise\" or \"keep\", not \"" + errors + "\"");
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    RaiseFileError(folder, folder.string() + ": no such examination folder");
  }
  // The path is made absolute and cleaned so that input such as "." or one with a trailing slash
  // still yields a real folder name below. The slash added at the end lets file names be appended
  // directly.
  const QString examination =
      QDir::cleanPath(QFileInfo(QFile::decodeName(folder.c_str())).absoluteFilePath()) + u'/';
  // The participant's folder is the parent, found by text alone: "/d/S/T/.." cleans to "/d/S". A
  // symbolic link to an examination therefore leads to the folder holding the link.
  const QString participant =
      QFileInfo(QDir::cleanPath(examination + QStringLiteral(".."))).absoluteFilePath() + u'/';
  const QStringList examinationInfo =
      ReadInfoFile(examination + QString::fromUtf16(kInfoFileName)).Lines;
  const QStringList participantInfo =
      ReadInfoFile(participant + QString::fromUtf16(kInfoFileName)).Lines;

  // The record reader asks for each value by key, and the lambda answers from the participant's
  // lines, not from those of the examination.
  const TParticipantRecord record = ReadParticipantRecord(
      [&](const QString& key) { return UnescapeInfoValue(ValueOfName(participantInfo, key)); });
  py::dict card;
  // The table pairs a name with a member pointer, so an entry added to kParticipantKeys appears in
  // the card without a change here.
  for (const TParticipantKey& key : kParticipantKeys) {
    card[key.name] = (record.*key.field).toStdString();
  }

  py::dict result;
  result["folder"] = fs::path(QFile::encodeName(examination).toStdString());
  result["examination"] = QDir(examination).dirName().toStdString();
  result["participant_folder"] = QDir(participant).dirName().toStdString();
  result["card"] = card;
  result["date"] = InfoValue(examinationInfo, u"Date").toStdString();
  // Status and kind are derived from the stored value as it stands; the date above is text for the
  // caller and has its escapes undone.
  result["status"] = StatusName(ExaminationStatusOf(ValueOfName(examinationInfo, u"Status")));
  result["kind"] = KindName(ExaminationKindOf(ValueOfName(examinationInfo, u"DataType")));

  py::list recordings;
  const std::string folderBytes = QFile::encodeName(examination).toStdString();
  // Stages count from 1, and one without an RR record is skipped. The list position is therefore
  // not the stage: with records for stages 1 and 3 the second entry has stage 3.
  for (int stage = 1; stage <= kExaminationStages; ++stage) {
    const std::string prefix = StagePrefix(folderBytes, stage);
    if (fs::exists(prefix + kRRRecordName, ec)) {
      // In "raise" mode the first unreadable stage ends the call, and stages already read are lost
      // with it.
      recordings.append(ReadStage(prefix, stage, errors == "raise"));
    }
  }
  result["recordings"] = recordings;
  return result;
}

constexpr const char* kReadRecordDoc = R"(The records of a record file (.bfd) as stored.

Parameters
----------
path : str or os.PathLike

Returns
-------
(times, values) : two numpy.ndarray of float32
    The time column (s) and the value column (µV in ``ECG.bfd``, ms in ``RR.bfd``), views
    of one decoded buffer. A part record at the end is left out.

Raises
------
FileNotFoundError, OSError
    The file is not there or cannot be read (the message names it and the reason).
ValueError
    It is no record file (no NUL byte ends the header).
)";

constexpr const char* kReadBeatsDoc =
    R"(The beats of one ``velmora-hrv`` input, read as the tool reads it.

A record file (``...RR.bfd``, with the ``badrr.dat`` and ``RRpair.dat`` of its prefix,
by the review's rule) or a text file with one RR interval in ms per line.

Returns
-------
dict
    ``beat_times`` (s, float64), ``excluded`` (bool, one per beat: the interval starting
    there) and ``notices`` (what the review's rule left out, one line each, as the tools
    print them).

Raises
------
FileNotFoundError, OSError
    The file is not there or cannot be read.
ValueError
    A damaged record file, a bad line in a text file, or fewer than two beats.
)";

constexpr const char* kReadExaminationDoc = R"(An examination folder as the review loads it.

Parameters
----------
folder : str or os.PathLike
    An examination folder (``DB/DATA/StudentNNNN_Name/TestblockNNNN``).
errors : "raise" or "keep"
    "raise" (default): a recording that cannot be read raises. "keep": it is returned with
    its ``error`` set and no beats, so the other stages are still read.

Returns
-------
dict
    ``folder``, ``examination`` (folder name), ``participant_folder``, ``card`` (the
    participant's ``Info.txt`` values by their names: ``Name``, ``Surname``, ``Age``,
    ``Gender``, ``Antro1`` height cm, ``Antro5`` weight kg, ...), ``date`` (as written,
    ``dd-mm-yyyy hh:nn``), ``status`` ("open", "recorded", "locked"), ``kind``
    ("monitoring", "training", "game" or None) and ``recordings``: one dict per stage with
    an ``RR.bfd`` (``stage`` 1..6, ``record_file``, ``ecg_file`` or None, ``beat_times``
    s, ``excluded`` per beat, ``notices``, ``error`` or None).

Raises
------
FileNotFoundError
    No such folder.
FileNotFoundError, OSError, ValueError
    With errors="raise", as ``read_beats`` for a recording.
)";

}  // namespace

// The path arguments accept str or os.PathLike through pybind11's filesystem caster. In
// read_examination errors is keyword-only, so it cannot be passed by position.
void BindRecords(py::module_& m) {
  m.def("read_record", &ReadRecord, py::arg("path"), kReadRecordDoc);
  m.def("read_beats", &ReadBeats, py::arg("path"), kReadBeatsDoc);
  m.def("find_record_files", &FindRecords, py::arg("folder"),
        "The record files (names ending with RR.bfd, any letter case) below a folder at any "
        "depth, sorted by path, as ``velmora-hrv FOLDER`` finds them.\n\nRaises OSError when a "
        "folder below cannot be listed, FileNotFoundError when there is no such folder.");
  m.def("read_examination", &ReadExamination, py::arg("folder"), py::kw_only(),
        py::arg("errors") = "raise", kReadExaminationDoc);
}

}  // namespace velmora::python
