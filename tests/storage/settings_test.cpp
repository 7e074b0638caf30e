/*
 * Checks where the program reads and writes its files and what options.ini turns into. Path rules
 * are tested as plain string functions, while start-up is tested by copying a small probe
 * executable into prepared folders, running it through a shell and reading its output and exit
 * code. The options.ini cases form a table run as one parameterized test, each in its own
 * temporary folder. The last test changes the process-wide settings and paths and puts them back.
 * Permission bits, popen and wait statuses tie these tests to POSIX systems.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "storage/program_paths.h"
#include "storage/program_settings.h"
#include "storage/settings.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace velmora {
namespace {

TEST(ProgramPaths, FixedPathsLieUnderTheExecutablesFolder) {
  // The double slash is collapsed, so paths compare equal however the executable was named.
  // SkinsFolder is the one folder here without a closing slash; code that appends a file name to
  // it must add one.
  const TProgramPaths p = MakeProgramPaths(QStringLiteral("/opt/velmora//Velmora"));
  EXPECT_EQ(p.ProgramFolder, "/opt/velmora/");
  EXPECT_EQ(p.DBRoot, "/opt/velmora/DB/");
  EXPECT_EQ(p.OptionsFile, "/opt/velmora/options.ini");
  EXPECT_EQ(p.SoundsFolder, "/opt/velmora/Sounds/");
  EXPECT_EQ(p.SkinsFolder, "/opt/velmora/Skins");
  EXPECT_EQ(p.ResFolder, "/opt/velmora/res/");
  EXPECT_EQ(p.PasswordFile, "/opt/velmora/Options.dat");
  EXPECT_EQ(p.HelpFile, "/opt/velmora/Velmora.chm");
  // The help file takes its name from the executable with the extension replaced, so "velmora.bin"
  // gives "velmora.chm", and a program in the root folder gets no doubled slash.
  EXPECT_EQ(MakeProgramPaths(QStringLiteral("/velmora.bin")).HelpFile, "/velmora.chm");

  EXPECT_EQ(WithTrailingSeparator(QStringLiteral("/a/b")), "/a/b/");
  // The result ends in exactly one slash, whether the input had none, one or several.
  EXPECT_EQ(WithTrailingSeparator(QStringLiteral("/a/b//")), "/a/b/");
  EXPECT_EQ(WithTrailingSeparator(QStringLiteral("/")), "/");
}

// A program folder whose path is not valid UTF-8 cannot be named in Qt's file names; the
// start-up must say so and stop rather than work in "/" (its language, settings, drivers
// and database would all be looked for there).
TEST(ProgramPaths, FolderWhosePathIsNotTextStopsWithAMessage) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  // Paths are kept as native bytes from here on, because a QString could not carry the
  // Windows-1251 bytes of the second case unchanged.
  const QByteArray base = QFile::encodeName(temp.path());
  struct Case {
    QByteArray folder;  // native bytes
    bool starts;
  } cases[] = {
      {base + "/Velmora \xd0\x9f\xd1\x80\xd0\xbe", true},  // UTF-8 Cyrillic: fine
      {base + "/Velmora \xcf\xf0\xee", false},             // Windows-1251 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.toStdString());
    // The system call takes the bytes as they are; going through QDir would encode the name again.
    ASSERT_EQ(::mkdir(c.folder.constData(), 0755), 0);
    const QByteArray probe = c.folder + "/probe";
    // The probe reports the folder it is started from, so it has to be copied into each folder
    // under test.
    std::filesystem::copy_file(VELMORA_PROGRAM_FOLDER_PROBE, probe.toStdString());
    // The quotes keep the blank in the folder name from splitting the command. popen passes on
    // standard output alone, so 2>&1 is needed to see the refusal message.
    const std::string command = "'" + probe.toStdString() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, got);
    // pclose returns a wait status and not the exit code, hence WEXITSTATUS below. The probe exits
    // with 0 when paths were fixed and with 2 when it refuses.
    const int status = ::pclose(pipe);
    if (c.starts) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << out;
      // Comparing the whole output also shows that nothing was written to the error stream.
      EXPECT_EQ(out, (c.folder + "/\n").toStdString());
    } else {
      EXPECT_EQ(WEXITSTATUS(status), 2) << out;
      EXPECT_NE(out.find("not valid UTF-8"), std::string::npos) << out;
      // The message must show the undecodable bytes as hexadecimal escapes, so that the user can
      // tell which folder is meant.
      EXPECT_NE(out.find("Velmora \\xCF\\xF0\\xEE"), std::string::npos) << out;
    }
    EXPECT_NE(out, "/\n") << "never the root folder";
  }
}

// What the program writes goes to the data folder: the program folder itself by default,
// or the one given (an installed, read-only copy's user folder); shipped files stay where
// the executable is.
TEST(ProgramPaths, WritesGoToTheDataFolderReadsStayInTheProgramFolder) {
  const TProgramPaths inPlace = MakeProgramPaths(QStringLiteral("/opt/velmora/Velmora"));
  EXPECT_EQ(inPlace.DataFolder, "/opt/velmora/");
  EXPECT_FALSE(inPlace.HasSeparateDataFolder());
  EXPECT_EQ(inPlace.LanguageChoiceFile, "") << "Language/language.ini is the choice";
  // WritePlace takes a path relative to the data folder; here that is the program folder, and
  // below the same argument lands in the user's folder.
  EXPECT_EQ(inPlace.WritePlace(QStringLiteral("GAMES/Trail Sprint/DATA")),
            "/opt/velmora/GAMES/Trail Sprint/DATA");

  const TProgramPaths user = MakeProgramPaths(QStringLiteral("/usr/lib/velmora/Velmora"),
                                              QStringLiteral("/home/u/.local/share/velmora"));
  EXPECT_TRUE(user.HasSeparateDataFolder());
  // The data folder was given without a closing slash and gets one, since DBRoot and the other
  // paths are formed by appending to it.
  EXPECT_EQ(user.DataFolder, "/home/u/.local/share/velmora/");
  EXPECT_EQ(user.DBRoot, "/home/u/.local/share/velmora/DB/");
  EXPECT_EQ(user.PasswordFile, "/home/u/.local/share/velmora/Options.dat");
  EXPECT_EQ(user.LanguageChoiceFile, "/home/u/.local/share/velmora/language.ini");
  EXPECT_EQ(user.WritePlace(QStringLiteral("GAMES/Trail Sprint/DATA")),
            "/home/u/.local/share/velmora/GAMES/Trail Sprint/DATA");
  // options.ini stays with the shipped files and is read from the program folder, although the
  // password file and the language choice move to the data folder.
  EXPECT_EQ(user.OptionsFile, "/usr/lib/velmora/options.ini");
  EXPECT_EQ(user.SoundsFolder, "/usr/lib/velmora/Sounds/");
  EXPECT_EQ(user.ResFolder, "/usr/lib/velmora/res/");
  EXPECT_EQ(user.HelpFile, "/usr/lib/velmora/Velmora.chm");

  // An absolute XDG path wins and gets "velmora/" appended. If it is empty or relative, HOME with
  // ".local/share/velmora/" is used, and if HOME is not absolute either, the result is empty and
  // the caller has no data folder.
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/x/data", "/home/u", "/x/data/velmora/"},
      {"/x/data/", "", "/x/data/velmora/"},
      {"", "/home/u", "/home/u/.local/share/velmora/"},
      {"relative/data", "/home/u", "/home/u/.local/share/velmora/"},  // ignored, as XDG says
      {"", "", ""},
      {"", "relative", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UserDataFolder(QString::fromUtf8(c.xdg), QString::fromUtf8(c.home)), c.folder)
        << c.xdg << " | " << c.home;
  }
}

// The permission bits decide, for root too: CI and packages run as root, and a folder made
// read-only must never be written.
TEST(ProgramPaths, AFolderIsWritableByItsPermissionBits) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QByteArray base = QFile::encodeName(temp.path());
  ASSERT_EQ(::mkdir(base + "/open", 0755), 0);
  ASSERT_EQ(::mkdir(base + "/shut", 0755), 0);
  // chmod sets the bits exactly, whereas the mode given to mkdir is reduced by the umask.
  ASSERT_EQ(::chmod(base + "/shut", 0555), 0);
  QFile file(temp.filePath(QStringLiteral("file")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  EXPECT_TRUE(IsWritableFolder(temp.filePath(QStringLiteral("open"))));
  EXPECT_FALSE(IsWritableFolder(temp.filePath(QStringLiteral("shut"))));
  // A regular file fails even though its owner may write to it: the path has to be a folder as
  // well.
  EXPECT_FALSE(IsWritableFolder(temp.filePath(QStringLiteral("file"))));
  EXPECT_FALSE(IsWritableFolder(temp.filePath(QStringLiteral("missing"))));
  ::chmod(base + "/shut", 0755);  // so that the temporary folder can be removed
}

// The start-up of a program in a writable folder keeps everything there and stays in the
// current folder; in a read-only folder it makes the user's data folder (private), works
// in it (the drivers' logs land there) and writes nothing beside the program.
TEST(ProgramPaths, StartUpChoosesTheDataFolderByTheProgramFolder) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const std::string base = temp.path().toStdString();
  // Program, home and working folder are kept apart, so each path the probe prints, and each file
  // left behind, can be assigned to one of them.
  const std::string program = base + "/program";
  const std::string home = base + "/home";
  const std::string work = base + "/work";
  for (const std::string& folder : {program, home, work}) {
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  }
  std::filesystem::copy_file(VELMORA_PROGRAM_FOLDER_PROBE, program + "/probe");
  // Runs the probe from the work folder and returns its exit code. XDG_DATA_HOME is removed and
  // HOME replaced, so the tester's own environment cannot decide the result. The extra assignments
  // come last and therefore override these, as in the run with HOME set to a file. Output is
  // appended, so callers clear the string between runs.
  auto run = [&](const std::string& environment, std::string* out) {
    const std::string command = "cd '" + work + "' && env -u XDG_DATA_HOME HOME='" + home + "' " +
                                environment + " '" + program + "/probe' --data 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[512];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out->append(buffer, got);
    return WEXITSTATUS(::pclose(pipe));
  };

  std::string out;
  EXPECT_EQ(run("", &out), 0) << out;
  // The three lines are program folder, data folder and current folder. In a writable program
  // folder the first two agree and the current folder is still work.
  EXPECT_EQ(out, program + "/\n" + program + "/\n" + work + "\n");
  EXPECT_FALSE(std::filesystem::exists(home + "/.local")) << "nothing made in a portable run";

  // Write permission is taken away after the probe was copied in; from here on the same executable
  // has to choose the user's folder.
  ASSERT_EQ(::chmod(program.c_str(), 0555), 0);
  const std::string data = home + "/.local/share/velmora";
  out.clear();
  EXPECT_EQ(run("", &out), 0) << out;
  // The third line lacks the closing slash because it is the current folder as Qt reports it, and
  // it shows that start-up has moved into the data folder.
  EXPECT_EQ(out, program + "/\n" + data + "/\n" + data + "\n");
  struct stat info {};
  ASSERT_EQ(::stat(data.c_str(), &info), 0);
  // The mask drops the file type bits. 0700 leaves access to the owner alone, which matters for a
  // folder that holds participants' records.
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  out.clear();
  // XDG_DATA_HOME takes precedence although HOME is set too, and its missing folders are created
  // on the way.
  EXPECT_EQ(run("XDG_DATA_HOME='" + base + "/xdg'", &out), 0) << out;
  EXPECT_EQ(out, program + "/\n" + base + "/xdg/velmora/\n" + base + "/xdg/velmora\n");

  // A data folder that cannot be made (a HOME that is a file, which stops root too) stops
  // the start with the reason.
  { std::ofstream(base + "/file") << "x"; }
  out.clear();
  EXPECT_EQ(run("HOME='" + base + "/file'", &out), 2) << out;
  EXPECT_NE(out.find("cannot be created"), std::string::npos) << out;
  std::vector<std::string> beside;
  // Listed after all four runs, so a file left by any of them would show. Root could write here in
  // spite of the mode, so the check means something for root too.
  for (const auto& entry : std::filesystem::directory_iterator(program))
    beside.push_back(entry.path().filename().string());
  EXPECT_EQ(beside, std::vector<std::string>{"probe"}) << "nothing written beside the program";
  EXPECT_TRUE(std::filesystem::is_empty(work)) << "nothing written in the current folder";
  ::chmod(program.c_str(), 0755);
}

// One "options.ini" (or none) and the settings it must give.
struct SettingsCase {
  // Also becomes part of the test's name, so it has to stay unique after the replacement of
  // punctuation below.
  const char* name;
  // An absent file and an empty one are different cases: without a file the initial states stay,
  // with an empty one the defaults apply.
  std::optional<QByteArray> file;  // nullopt: no options.ini at all
  QString beepSound;               // relative to Sounds/; "-" for no sound set
  bool emulation;
  bool capture;
  TDeviceModel device;
  QString defSesTime;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SettingsCase. A failing case is then shown by its name instead of a dump of its bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr auto Ecg = TDeviceModel::EcgRecorder;
constexpr auto Mini = TDeviceModel::PulseSensor;

// Some literals are split on purpose. A hexadecimal escape takes in every hex digit that follows,
// so "\xBF" directly before "BeepSound" would swallow the B and the two e's; likewise "\0" before
// "1" would be read as a single octal escape. The UTF-16 case gives its length because of the
// NULs: 2 bytes of mark and 17 characters of 2 bytes, 34 in all.
const SettingsCase kCases[] = {
    // No file: initial states, which are not the defaults (no sound, pulse sensor).
    {"no file", std::nullopt, "-", false, false, Mini, ""},
    {"empty file", QByteArray(""), "beep004.wav", false, false, Ecg, ""},
    {"shipped", QByteArray("EmulationDevice=1\r\nDeviceType=ecg\r\nBeepSound=beep004.wav\r\n"),
     "beep004.wav", true, false, Ecg, ""},
    {"all keys",
     QByteArray("BeepSound=ding.wav\r\nEmulationDevice=1\r\nDeviceWriteEmuData=1\r\n"
                "DeviceType=mini\r\nDefSesTime=05:30\r\n"),
     "ding.wav", true, true, Mini, "05:30"},
    {"mini in capitals", QByteArray("DeviceType=MINI"), "beep004.wav", false, false, Mini, ""},
    {"empty device type", QByteArray("DeviceType=\r\n"), "beep004.wav", false, false, Ecg, ""},
    {"mini with a blank", QByteArray("DeviceType=mini \r\n"), "beep004.wav", false, false, Ecg, ""},
    {"emulation true", QByteArray("EmulationDevice=true"), "beep004.wav", false, false, Ecg, ""},
    {"emulation 01", QByteArray("EmulationDevice=01"), "beep004.wav", false, false, Ecg, ""},
    {"emulation 1 blank", QByteArray("EmulationDevice=1 \r\nDeviceWriteEmuData= 1"), "beep004.wav",
     false, false, Ecg, ""},
    {"names ignore case", QByteArray("emulationDEVICE=1\r\ndevicetype=Mini\r\nBEEPSOUND=a.wav"),
     "a.wav", true, false, Mini, ""},
    {"names are not trimmed", QByteArray(" EmulationDevice=1\r\nDeviceType =mini"), "beep004.wav",
     false, false, Ecg, ""},
    {"first occurrence wins",
     QByteArray("EmulationDevice=0\r\nEmulationDevice=1\r\n"
                "DefSesTime=01:00\r\nDefSesTime=02:00"),
     "beep004.wav", false, false, Ecg, "01:00"},
    {"line without = is ignored", QByteArray("EmulationDevice\r\nEmulationDevice=1"), "beep004.wav",
     true, false, Ecg, ""},
    {"beep sound trimmed", QByteArray("BeepSound=  \tding 2.wav  "), "ding 2.wav", false, false,
     Ecg, ""},
    {"beep sound blank", QByteArray("BeepSound=   "), "beep004.wav", false, false, Ecg, ""},
    {"other values untrimmed", QByteArray("DefSesTime= 05:00=x "), "beep004.wav", false, false, Ecg,
     " 05:00=x "},
    {"unknown keys", QByteArray("Foo=1\r\n[Section]\r\nDeviceType=ecg"), "beep004.wav", false,
     false, Ecg, ""},
    {"LF and CR line ends", QByteArray("EmulationDevice=1\nDeviceType=mini\rDefSesTime=10:00"),
     "beep004.wav", true, false, Mini, "10:00"},
    {"Windows-1251", QByteArray("BeepSound=\xE7\xE2\xF3\xEA.wav"), "звук.wav", false, false, Ecg,
     ""},
    {"UTF-8 mark",
     QByteArray("\xEF\xBB\xBF"
                "BeepSound=звук.wav\r\nEmulationDevice=1"),
     "звук.wav", true, false, Ecg, ""},
    {"UTF-16 mark",
     QByteArray("\xFF\xFE"
                "E\0m\0u\0l\0a\0t\0i\0o\0n\0D\0e\0v\0i\0c\0e\0=\0"
                "1\0",
                2 + 34),
     "beep004.wav", true, false, Ecg, ""},
};

class SettingsFileTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFileTest, GivesTheSettingsOfItsLines) {
  const SettingsCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("options.ini"));
  // With no file in the case, the path still goes to the reader but nothing is there. The QFile
  // lives in this block so that it is closed, and its bytes written, before the reading starts.
  if (c.file) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(*c.file);
  }
  // This folder is not created: reading the settings builds the sound's path without needing the
  // sound file.
  const QString sounds = dir.path() + QStringLiteral("/Sounds/");
  const TSettings s = ReadSettingsFile(path, sounds).Values;
  EXPECT_EQ(s.BeepSound, c.beepSound == u"-" ? QString() : sounds + c.beepSound);
  // The switches are on for exactly "1"; "true", "01" and "1 " all leave them off. The device type
  // is just as strict about blanks but ignores case, so "MINI" selects the pulse sensor while
  // "mini " falls back to the ECG recorder.
  EXPECT_EQ(s.EmulationDevice, c.emulation);
  EXPECT_EQ(s.DeviceWriteEmuData, c.capture);
  EXPECT_EQ(s.DeviceType, c.device);
  EXPECT_EQ(s.DefSesTime, c.defSesTime);
}

INSTANTIATE_TEST_SUITE_P(Variants, SettingsFileTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "emulation 01" becomes "emulation_01".
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can hold.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) {
                               ch = '_';
                             }
                           }
                           return name;
                         });

TEST(SettingsFile, KeepsItsLinesAsRead) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("options.ini"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("DeviceType=mini\r\n\r\n; note\r\nX= y \r\n");
  f.close();
  const TSettingsFile read = ReadSettingsFile(path, QString());
  // Blank lines, notes and outer blanks are kept as they were, and the final line break adds no
  // empty fifth entry.
  EXPECT_EQ(read.CfgFile, QStringList({"DeviceType=mini", "", "; note", "X= y "}));
}

TEST(SettingsFile, UnreadableFileKeepsTheInitialStates) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("options.ini"));
  // A folder of that name cannot be opened as a file by anyone, whereas removing read permission
  // would not stop root.
  ASSERT_TRUE(QDir().mkpath(path));  // a folder where the file should be
  const TSettingsFile read = ReadSettingsFile(path, dir.path() + u'/');
  EXPECT_TRUE(read.CfgFile.isEmpty());
  EXPECT_EQ(read.Values.DeviceType, TDeviceModel::PulseSensor);
  EXPECT_TRUE(read.Values.BeepSound.isEmpty());
}

TEST(SettingsFile, OnlyTheEmulationSwitchChangesLater) {
  TSettings s;
  s.DeviceType = TDeviceModel::EcgRecorder;
  s.DefSesTime = QStringLiteral("03:00");
  // Installs the settings for the whole process; the switch that follows must change one field and
  // leave the device and session time as set here.
  SetSettings(s);
  SetEmulationDevice(true);
  EXPECT_TRUE(Settings().EmulationDevice);
  EXPECT_EQ(Settings().DeviceType, TDeviceModel::EcgRecorder);
  EXPECT_EQ(Settings().DefSesTime, "03:00");

  // What a new window receives is a copy: a later switch does not reach into it.
  InitProgramPaths(QStringLiteral("/opt/velmora/Velmora"));
  // Takes settings and paths together by value, so the later switch changes Settings() but not
  // this copy.
  const TProgramSettings handed = CurrentProgramSettings();
  SetEmulationDevice(false);
  EXPECT_TRUE(handed.Values.EmulationDevice);
  EXPECT_EQ(handed.Paths.DBRoot, "/opt/velmora/DB/");
  EXPECT_FALSE(Settings().EmulationDevice);
  // Puts the shared settings back to their initial states, so that tests running later in the same
  // process do not inherit them.
  SetSettings(TSettings());
  InitProgramPaths(QString());
  EXPECT_EQ(ProgramPaths().ProgramFolder, "") << "never a guessed folder";
}

}  // namespace
}  // namespace velmora
