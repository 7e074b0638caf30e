// The settings menu: the remembered choices go through one codec into the user's file
// (options.ini is never written), the device dialog lists its entries and sets this
// run's device, and Qt's own dialogs speak the program's language.
#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include "app/device_entries.h"
#include "app/qt_translations.h"
#include "app/settings_dialogs.h"
#include "app/settings_menu.h"
#include "app/startup.h"
#include "app/user_settings.h"
#include "storage/lang.h"
#include "storage/language_loader.h"

using namespace velmora;

// Follows a device or language choice between the user's ini file and the running program. The
// write functions put a choice into a QSettings, ReadUserChoices takes it out again,
// WithDeviceChoice lays it over existing settings, and ChooseDevice does the whole round through
// the dialog. Qt Test runs the slots on one object, so dir_ is shared and the tests keep to
// different file names. The run's settings and the loaded language live outside that object, so
// the tests that change them reset them at the end.
class SettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void DeviceChoiceRoundTrips();
  void UnreadableValuesCountAsNotRemembered();
  void AWriteThatFailsIsReported();
  void LanguagesOfferedAreRussianEnglishAndTheWorkbooks();
  void DeviceDialogSetsThisRunAndRemembers();
  void QtTextsFollowTheLanguage();

 private:
  QTemporaryDir dir_;
};

void SettingsTest::DeviceChoiceRoundTrips() {
  const QString path = dir_.filePath(QStringLiteral("roundtrip.ini"));
  for (const TDeviceChoice& choice : {TDeviceChoice{TDeviceModel::EcgRecorder, false},
                                      TDeviceChoice{TDeviceModel::EcgRecorder, true},
                                      TDeviceChoice{TDeviceModel::PulseSensor, false},
                                      TDeviceChoice{TDeviceModel::PulseSensor, true}}) {
    {
      // The store's scope closes before the file is read, because the QSettings destructor writes
      // out what is still pending.
      QSettings store(path, QSettings::IniFormat);
      QString error;
      QVERIFY(WriteDeviceChoice(store, choice, &error));
      QVERIFY(WriteLanguageChoice(store, QStringLiteral("English"), &error));
    }
    const QSettings store(path, QSettings::IniFormat);
    const TUserChoices read = ReadUserChoices(store);
    QVERIFY(read.Device.has_value());
    QVERIFY(*read.Device == choice);
    QCOMPARE(read.Language, QStringLiteral("English"));
    // The remembered choice is applied over the installation's values.
    TSettings installed;
    // Stands for the settings that a device choice does not own, which must come through
    // unchanged.
    installed.BeepSound = QStringLiteral("beep.wav");
    const TSettings applied = WithDeviceChoice(installed, choice);
    QVERIFY(DeviceChoiceOf(applied) == choice);
    QCOMPARE(applied.BeepSound, installed.BeepSound);
  }
}

void SettingsTest::UnreadableValuesCountAsNotRemembered() {
  // A device choice counts only as a whole: a known model and an emulation flag that reads as true
  // or false. "Model=pulse" with "Emulation=maybe" is therefore dropped entirely, not taken as a
  // pulse sensor with a default flag.
  const struct {
    const char* text;
    bool device;
  } cases[] = {
      {"", false},
      {"[Device]\nModel=ecg\n", false},  // emulation missing
      {"[Device]\nModel=wireless\nEmulation=false\n", false},
      {"[Device]\nModel=pulse\nEmulation=maybe\n", false},
      {"[Device]\nModel=pulse\nEmulation=true\n", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A new name for each case keeps QSettings, which caches ini files within the process, from
    // showing values of the case before.
    const QString path = dir_.filePath(QStringLiteral("case%1.ini").arg(n++));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(c.text);
    file.close();
    const QSettings store(path, QSettings::IniFormat);
    QCOMPARE(ReadUserChoices(store).Device.has_value(), c.device);
    // No case stores a language, and a missing one reads as an empty string, whereas a missing
    // device is an empty optional.
    QVERIFY(ReadUserChoices(store).Language.isEmpty());
  }
}

void SettingsTest::AWriteThatFailsIsReported() {
  // The settings file's folder is a plain file: nothing can be written there.
  QFile blocker(dir_.filePath(QStringLiteral("blocker")));
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Constructing a QSettings on an unusable path does not fail, so the problem has to surface in
  // the result of WriteDeviceChoice.
  QSettings store(dir_.filePath(QStringLiteral("blocker/settings.ini")), QSettings::IniFormat);
  QString error;
  QVERIFY(!WriteDeviceChoice(store, {TDeviceModel::PulseSensor, true}, &error));
  QVERIFY(error.contains(QStringLiteral("settings.ini")));
}

void SettingsTest::LanguagesOfferedAreRussianEnglishAndTheWorkbooks() {
  const QStringList offered = OfferedLanguages(QStringLiteral(VELMORA_PROGRAM_DIR));
  QVERIFY(offered.contains(QStringLiteral("Russian")));
  QVERIFY(offered.contains(QStringLiteral("English")));
  QVERIFY(!offered.contains(QStringLiteral("ID")));
  // Russian and English come first even when not passed in. "english" matches English regardless
  // of case and the second "Deutsch" is dropped, so three inputs give these three names.
  QCOMPARE(LanguageChoices(
               {QStringLiteral("english"), QStringLiteral("Deutsch"), QStringLiteral("Deutsch")}),
           (QStringList{QStringLiteral("Russian"), QStringLiteral("English"),
                        QStringLiteral("Deutsch")}));
  // A folder without workbooks offers nothing at all, not even the two fixed names.
  QVERIFY(OfferedLanguages(dir_.path()).isEmpty());
  QCOMPARE(LanguageCaption(QStringLiteral("Russian")), QStringLiteral("Русский (Russian)"));
  QCOMPARE(LanguageCaption(QStringLiteral("English")), QStringLiteral("English"));
  QCOMPARE(LanguageCaption(QStringLiteral("Elvish")), QStringLiteral("Elvish"));
}

void SettingsTest::DeviceDialogSetsThisRunAndRemembers() {
  const std::vector<TDeviceEntry> entries = WiredDeviceEntries();
  QCOMPARE(entries.size(), size_t{4});
  const TDeviceChoice pulseEmulated{TDeviceModel::PulseSensor, true};
  // Index 3 is also the row selected in the dialog below, so the entries and the list must keep
  // the same order.
  QCOMPARE(IndexOfChoice(entries, pulseEmulated), 3);

  TSettings run;
  run.DeviceType = TDeviceModel::EcgRecorder;
  run.EmulationDevice = false;
  run.DefSesTime = QStringLiteral("01:00");
  // Has to come before ChooseDevice, since the row preselected in the dialog follows the run's
  // settings.
  SetSettings(run);
  QAction emulation;
  emulation.setCheckable(true);
  const QString path = dir_.filePath(QStringLiteral("dialog.ini"));
  QSettings store(path, QSettings::IniFormat);
  QWidget window;
  TfmDevice dialog;

  // Cancel changes nothing.
  QTimer::singleShot(0, &dialog, [&] {
    QCOMPARE(dialog.List()->count(), 4);
    QCOMPARE(dialog.List()->currentRow(), 0);  // the ECG recorder of this run
    // The row is changed before cancelling, so a dialog that applied a selection at once would be
    // caught.
    dialog.List()->setCurrentRow(3);
    dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
  });
  // This call blocks until the dialog closes. The timer queued above fires inside its event loop
  // and clicks the button; queued after the call, it would never get the chance.
  ChooseDevice(&window, dialog, store, &emulation);
  QVERIFY(DeviceChoiceOf(Settings()) == (TDeviceChoice{TDeviceModel::EcgRecorder, false}));
  // Cancelling must leave the file alone as well as the run.
  QVERIFY(!ReadUserChoices(store).Device);

  QTimer::singleShot(0, &dialog, [&] {
    dialog.List()->setCurrentRow(3);
    dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
  });
  ChooseDevice(&window, dialog, store, &emulation);
  QVERIFY(DeviceChoiceOf(Settings()) == pulseEmulated);
  QCOMPARE(Settings().DefSesTime, QStringLiteral("01:00"));  // the rest of the run's settings stay
  // The menu action follows the chosen entry, although nobody clicked it.
  QVERIFY(emulation.isChecked());
  QVERIFY(ReadUserChoices(QSettings(path, QSettings::IniFormat)).Device == pulseEmulated);
  SetSettings(TSettings());
}

void SettingsTest::QtTextsFollowTheLanguage() {
  {
    // The caller owns the translator. Destroying it at the end of the block takes it out of the
    // application, which is why the later box says "Cancel" again.
    const std::unique_ptr<QTranslator> russian = InstallQtTranslations(QStringLiteral("Russian"));
    QVERIFY2(russian != nullptr, "qt_ru.qm of Qt's translations (qt6-translations-l10n)");
    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
    // The ampersand only marks the keyboard shortcut, and its place depends on the translation.
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Да"));
  }
  // Null means nothing was installed: Qt's own texts are already English, "Elvish" is unknown, and
  // the last folder holds no translation files.
  QVERIFY(InstallQtTranslations(QStringLiteral("English")) == nullptr);
  QVERIFY(InstallQtTranslations(QStringLiteral("Elvish")) == nullptr);
  QVERIFY(InstallQtTranslations(QStringLiteral("Russian"), dir_.path()) == nullptr);
  QMessageBox english(QMessageBox::Question, QString(), QString(), QMessageBox::Cancel);
  QCOMPARE(english.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));

  // The program's start-up installs them for the language it loads.
  QTemporaryDir program;
  QVERIFY(QDir().mkpath(program.filePath(QStringLiteral("Language"))));
  // Russian goes first so that the second pass also shows start-up dropping the translator left by
  // the first.
  for (const auto& [name, loaded] : {std::pair{"Russian", true}, std::pair{"English", false}}) {
    QFile ini(program.filePath(QStringLiteral("Language/language.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QByteArray("Language=") + name + "\r\n");
    ini.close();
    // No file of this name exists in the folder; the path only tells start-up where the Language
    // folder is.
    InitialiseUnits(program.filePath(QStringLiteral("Velmora")));
    QCOMPARE(LanguageName(), QString::fromLatin1(name));
    QCOMPARE(QtTranslationsLoaded(), loaded);
  }
  ResetLanguage();
}

// The dialogs and message boxes need the QApplication that this macro creates. The include below
// it brings in the meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
