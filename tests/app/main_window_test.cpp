// The main window as the program creates it: texts from the shipped language workbook,
// settings from "options.ini", offscreen.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "app/main_window.h"
#include "app/startup.h"
#include "storage/lang.h"
#include "storage/program_paths.h"
#include "storage/settings.h"

using namespace velmora;

// The tests share one program folder, and each writes the ini files it needs there before it calls
// InitialiseUnits and creates a window. That order matters: the window takes its texts and
// settings from what the start-up has loaded.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Deleted with everything in it when the test object is destroyed.
  QTemporaryDir root_;
  QString program_;  // program folder with "/"

  // Truncates, so nothing of an earlier row's file remains. The file is closed on return, which
  // puts the bytes on disk before the start-up reads them.
  void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
  }

  // Separators become "|", so one list comparison checks the captions, their order and the
  // grouping.
  static QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* a : actions) {
      texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    }
    return texts;
  }

 private slots:
  // Runs once before the other tests. The workbook is copied into the temporary folder so that the
  // tests can write language.ini and options.ini beside it without touching the shipped program
  // folder.
  void initTestCase() {
    QVERIFY(root_.isValid());
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Velmora"));  // start-up step 2
    program_ = root_.path() + QStringLiteral("/program/");
    QVERIFY(QDir().mkpath(program_ + QStringLiteral("Language")));
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_PROGRAM_DIR "/Language/velmora.xls"),
                        program_ + QStringLiteral("Language/velmora.xls")));
  }

  // Each test and each data row starts from the built-in language, whatever the one before it
  // loaded.
  void cleanup() { ResetLanguage(); }

  // The argument is the path of the program file; its folder is derived from it, and the file
  // itself need not exist. Even when the warning is returned, the program folder is set and the
  // language is Russian.
  void startupReportsAMissingLanguageFolder() {
    QTemporaryDir bare;
    QCOMPARE(InitialiseUnits(bare.path() + QStringLiteral("/Velmora")),
             QStringLiteral("Language folder not found."));
    QCOMPARE(ProgramPaths().ProgramFolder, bare.path() + u'/');
    QCOMPARE(LanguageName(), QStringLiteral("Russian"));
  }

  // Each row runs createsLocalisedWindow once. The column names and types must match its QFETCH
  // lines, or the fetch fails at run time.
  void createsLocalisedWindow_data() {
    QTest::addColumn<QByteArray>("languageIni");
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<QStringList>("patientMenu");
    QTest::addColumn<QStringList>("toolBar");
    QTest::addColumn<bool>("emulation");

    // The other two option lines are there for the ConfigLines check, which expects the whole file
    // back, not just the switch.
    QTest::newRow("Russian, emulation on")
        << QByteArray("Language=Russian\r\n")
        << QByteArray("EmulationDevice=1\r\nDeviceType=ecg\r\nBeepSound=beep004.wav\r\n")
        << QStringList{"Участники", "Обследования", "Настройки"}
        << QStringList{"Добавить нового участника", "Удалить участника", "Информация об участнике",
                       "Найти участника", "Сохранить карточку участника"}
        << QStringList{"Добавить нового участника", "Удалить участника",    "Найти участника", "|",
                       "Новое обследование",        "Удалить обследование", "Справка"}
        << true;
    QTest::newRow("English, emulation off")
        << QByteArray("Language=English\r\n") << QByteArray("EmulationDevice=0\r\n")
        << QStringList{"Participants", "Examinations", "Settings"}
        << QStringList{"Add new participant", "Delete participant", "Participant information",
                       "Find participant", "Save participant card"}
        << QStringList{"Add new participant",
                       "Delete participant",
                       "Find participant",
                       "|",
                       "New examination",
                       "Delete examination",
                       "Help"}
        << false;
    // A language the workbook lacks: a warning, and the built-in Russian texts.
    QTest::newRow("unknown language, built-in texts")
        << QByteArray("Language=Deutsch\r\n") << QByteArray()
        << QStringList{"Участники", "Обследования", "Настройки"}
        << QStringList{"Добавить нового участника", "Удалить участника", "Информация об участнике",
                       "Найти участника", "Сохранить карточку участника"}
        << QStringList{"Добавить нового участника", "Удалить участника",    "Найти участника", "|",
                       "Новое обследование",        "Удалить обследование", "Справка"}
        << false;
  }

  void createsLocalisedWindow() {
    QFETCH(QByteArray, languageIni);
    QFETCH(QByteArray, options);
    QFETCH(QStringList, menus);
    QFETCH(QStringList, patientMenu);
    QFETCH(QStringList, toolBar);
    QFETCH(bool, emulation);

    Write(program_ + QStringLiteral("Language/language.ini"), languageIni);
    // The program folder is shared by all rows, so the previous row's options are removed first. A
    // row with empty options thus runs with no options.ini at all, and emulation must then be off.
    QFile::remove(program_ + QStringLiteral("options.ini"));
    if (!options.isEmpty()) {
      Write(program_ + QStringLiteral("options.ini"), options);
    }
    const QString warning = InitialiseUnits(program_ + QStringLiteral("Velmora"));
    // Ties the warning to the language name: there must be one for "Deutsch", which the workbook
    // lacks, and none for the other two rows.
    QCOMPARE(warning.isEmpty(), LanguageName() != QStringLiteral("Deutsch"));

    // Sets a decimal point first, so the comma checked at the end can only come from creating the
    // window and not from an earlier row.
    QLocale::setDefault(QLocale::c());
    TfmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), QStringLiteral("Velmora"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Velmora"));
    // The window state is a set of flags, so the maximized bit is tested alone instead of
    // comparing the whole value.
    QVERIFY(window.windowState() & Qt::WindowMaximized);
    QCOMPARE(Texts(window.menuBar()->actions()), menus);
    // Menus and toolbar are found by object name, so renaming mm1 or ToolBar1 in the window breaks
    // these lookups even if the screen looks the same.
    const auto* mm1 = window.findChild<QMenu*>(QStringLiteral("mm1"));
    QVERIFY(mm1 != nullptr);
    QCOMPARE(Texts(mm1->actions()), patientMenu);
    const auto* bar = window.findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    QVERIFY(bar != nullptr);
    QCOMPARE(Texts(bar->actions()), toolBar);
    QCOMPARE(bar->iconSize(), QSize(32, 32));
    for (QAction* a : bar->actions()) {
      QCOMPARE(a->toolTip(), a->text());  // the hint is the caption
      // Separators carry no icon, while every real button must have one.
      QVERIFY(a->isSeparator() || !a->icon().isNull());
    }

    QAction* emulationItem = window.Actions().Emulation;
    QCOMPARE(emulationItem->objectName(), QStringLiteral("miEmulation"));
    QVERIFY(emulationItem->isCheckable());
    QCOMPARE(emulationItem->isChecked(), emulation);
    QCOMPARE(Settings().EmulationDevice, emulation);
    // Splitting at "\r\n" leaves an empty piece after the last line, which SkipEmptyParts drops;
    // without options the expected list is empty.
    QCOMPARE(window.ConfigLines(),
             QString::fromLatin1(options).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    // trigger() acts like a click: it flips the check mark and runs the handler. Two clicks bring
    // the shared settings back to the row's value, which shows that the switch works both ways.
    emulationItem->trigger();  // a click inverts the switch
    QCOMPARE(Settings().EmulationDevice, !emulation);
    emulationItem->trigger();
    QCOMPARE(Settings().EmulationDevice, emulation);

    // The comma is expected in every row, the English one included: it does not follow the
    // language of the texts.
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    QCOMPARE(QLocale().toString(1.5), QStringLiteral("1,5"));
  }

  // Texts belong to the window that was built with them: the first is created with English loaded,
  // the second after the reset and so with the built-in Russian. Line breaks stay "\r\n", and "%s"
  // is still unfilled in the stored text.
  void keepsTextsLookedUpOnce() {
    Write(program_ + QStringLiteral("Language/language.ini"), "Language=English\r\n");
    QCOMPARE(InitialiseUnits(program_ + QStringLiteral("Velmora")), QString());
    TfmMain window;
    QCOMPARE(window.Texts().l2,
             QStringLiteral("Show the examination list\r\nof the selected participant"));
    QCOMPARE(window.Texts().msg1, QStringLiteral("Unnamed"));
    ResetLanguage();
    TfmMain builtIn;
    QCOMPARE(builtIn.Texts().l2,
             QStringLiteral("Показать список обследований\r\nдля указанного участника"));
    QCOMPARE(builtIn.Texts().msg2, QStringLiteral("Участник \"%s\" будет удалён. Удалить?"));
  }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file must be included here
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
