// The manual inside the program: which page a language gets, the shipped manuals in both
// languages with their pictures, in-page links, and what the window says with no manual.

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include "app/help_window.h"
#include "app/manual_file.h"

using namespace velmora;

namespace {

// Checks the manual in three steps: which page ManualFile picks, whether the shipped HTML is
// complete, and how THelpWindow shows it. ManualFile's result is the window's input, and an empty
// path means that there is no manual. The folder comes from a macro set at build time; its closing
// slash matters because paths are appended directly.
const QString kProgram = QStringLiteral(VELMORA_PROGRAM_DIR "/");

}  // namespace

class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void languageChoosesThePage() {
    QTemporaryDir root;
    const QString program = root.path() + u'/';
    QCOMPARE(ManualFile(program, QStringLiteral("Russian")), QString());
    QDir().mkpath(program + QStringLiteral("Manual/en"));
    QFile en(program + QStringLiteral("Manual/en/index.html"));
    QVERIFY(en.open(QIODevice::WriteOnly));
    // An empty file will do, since the choice depends on the page being there and not on its
    // content.
    en.close();
    // Without a Russian manual every language reads the English one.
    for (const char* language : {"Russian", "English", "German", ""})
      QCOMPARE(ManualFile(program, QString::fromLatin1(language)), en.fileName());
    QDir().mkpath(program + QStringLiteral("Manual/ru"));
    QFile ru(program + QStringLiteral("Manual/ru/index.html"));
    QVERIFY(ru.open(QIODevice::WriteOnly));
    ru.close();
    // Lower case and a trailing space must still match the language.
    QCOMPARE(ManualFile(program, QStringLiteral("russian ")), ru.fileName());
    QCOMPARE(ManualFile(program, QStringLiteral("English")), en.fileName());
  }

  // Every picture and in-page link of both shipped manuals resolves, and each manual is
  // in its own language.
  void shippedManualsAreWhole() {
    for (const QString& code : {QStringLiteral("ru"), QStringLiteral("en")}) {
      const QString file =
          kProgram + QStringLiteral("Manual/") + code + QStringLiteral("/index.html");
      QFile page(file);
      QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(file));
      const QString html = QString::fromUtf8(page.readAll());
      QVERIFY(html.contains(QStringLiteral("id=\"beat-editing\"")));
      const bool cyrillicHeading = html.contains(QStringLiteral("Правка ударов"));
      QCOMPARE(cyrillicHeading, code == QStringLiteral("ru"));
      const QRegularExpression picture(QStringLiteral("src=\"([^\"]+)\""));
      int pictures = 0;
      for (const auto& match : picture.globalMatch(html)) {
        // Links are relative to the page: "../images/ru-08-review.png" in Manual/ru leads to
        // Manual/images.
        const QString target = QFileInfo(file).dir().filePath(match.captured(1));
        QVERIFY2(QFileInfo(target).isFile(), qPrintable(target));
        // The file name must begin with the language code, so an English picture in the Russian
        // manual fails even though it exists.
        QVERIFY2(match.captured(1).contains(u'/' + code + u'-'), qPrintable(match.captured(1)));
        ++pictures;
      }
      // Without a minimum the loop would pass on a page where the pattern matches nothing.
      QVERIFY(pictures >= 10);
      const QRegularExpression anchor(QStringLiteral("href=\"#([^\"]+)\""));
      for (const auto& match : anchor.globalMatch(html))
        QVERIFY2(html.contains(QStringLiteral("id=\"") + match.captured(1) + u'"'),
                 qPrintable(match.captured(1)));
    }
  }

  void windowShowsTheManualWithPictures() {
    THelpWindow window(ManualFile(kProgram, QStringLiteral("Russian")));
    window.show();
    QTextBrowser* browser = window.Browser();
    QVERIFY(browser->document()->toPlainText().contains(QStringLiteral("Правка ударов")));
    // The pictures are loaded from the page's folder, not left as broken boxes.
    const QVariant image = browser->loadResource(
        QTextDocument::ImageResource, QUrl(QStringLiteral("../images/ru-08-review.png")));
    QVERIFY(image.isValid());
    auto* back = window.findChild<QToolButton*>(QStringLiteral("btnBack"));
    // Only the first page has been opened, so there is nothing to go back to.
    QVERIFY(back && !back->isEnabled());
    window.ShowSection(QStringLiteral("beat-editing"));
    QCOMPARE(browser->source().fragment(), QStringLiteral("beat-editing"));
    QVERIFY(back->isEnabled());
    back->click();
    // Going back returns to the page as first opened, whose address has no fragment.
    QCOMPARE(browser->source().fragment(), QString());
  }

  void withoutAManualTheWindowSaysWhy() {
    // Braces are needed: with round brackets the line would declare a function.
    THelpWindow window{QString()};
    QVERIFY(window.Browser()->toPlainText().contains(QStringLiteral("Manual")));
    QVERIFY(!window.findChild<QToolButton*>(QStringLiteral("btnBrowser"))->isEnabled());
  }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
