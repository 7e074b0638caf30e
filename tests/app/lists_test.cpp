// The two lists: their orders, captions and images, the selection kept across a sort,
// the node confirmation's place and the transition frames of the form container.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "app/data_tree.h"
#include "app/find_dialog.h"
#include "app/form_container.h"
#include "app/session_buttons.h"
#include "storage/lang.h"

using namespace velmora;

namespace {

// Builds the record in memory only; no folder is made. The ID is a folder path that ends in "/"
// and contains the caption, so a test can look a row up by ID: caption "ёж" gives "/db/DATA/ёж/".
TPatientData Patient(const QString& caption) {
  TPatientData p;
  p.ID = QStringLiteral("/db/DATA/") + caption + u'/';
  p.Caption = caption;
  return p;
}

// The date is text as dd-mm-yyyy hh:mm and also forms the last folder of the ID. An empty status
// means not finished. Every ID starts with "/db/DATA/p/", the prefix that the rename check
// replaces.
TSeanceData Seance(const QString& date, const QString& status, int dataType = 0) {
  TSeanceData s;
  s.ID = QStringLiteral("/db/DATA/p/") + date + u'/';
  s.Date = date;
  s.Status = status;
  s.DataType = dataType;
  return s;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. The tests build their own trees, dialogs
// and folders, so they do not depend on one another's order.
class ListsTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each test function. The language is program-wide state, so it is put back before
  // the next test compares captions.
  void cleanup() { ResetLanguage(); }

  // Latin names sort without regard to case: "bob" stands between "Alice" and "Zed", though its
  // small b has a higher code than Z. The Cyrillic names follow their character codes: Ё (U+0401)
  // comes before Б (U+0411), and ё (U+0451) after я (U+044F), so "ёж" ends last.
  void participantsSortLatinThenCyrillicCapitalsThenSmall() {
    TPatientTV tree;
    for (const char* name : {"яблоко", "Борис", "bob", "Alice", "Ёжик", "ёж", "Zed", "абв"}) {
      tree.AddPatient(Patient(QString::fromUtf8(name)));
    }
    // The row is found by ID because row numbers change with the sort; the participant focused
    // here must still be the focused one afterwards.
    tree.FocusRow(tree.Model().RowOfID(QStringLiteral("/db/DATA/ёж/")));
    tree.SortByName();
    QCOMPARE(tree.Model().Captions(),
             (QStringList{"Alice", "bob", "Zed", "Ёжик", "Борис", "абв", "яблоко", "ёж"}));
    // The focus stays on its participant, now in another row.
    QCOMPARE(tree.FocusedPatient()->Caption, QStringLiteral("ёж"));
    // A participant's own index comes back unchanged. An invalid index gives an invalid node and
    // null data, so callers must test the result when nothing is focused.
    QCOMPARE(tree.GetPatientNode(tree.currentIndex()), tree.currentIndex());
    QVERIFY(!tree.GetPatientNode(QModelIndex()).isValid());
    QVERIFY(tree.GetPatientData(QModelIndex()) == nullptr);
  }

  // The dates are picked so that sorting their text would fail: "02-01-2014" is greater than
  // "01-01-2015" as text but is a year older. Status and kind differ from row to row, so the same
  // four rows also serve the caption and image checks.
  void examinationsNewestFirstWithCaptionsAndImages() {
    TCourseTV tree;
    tree.AddSeance(Seance(QStringLiteral("31-12-2014 23:59"), QStringLiteral("1"), 1));
    tree.AddSeance(Seance(QStringLiteral("01-01-2015 00:00"), QString()));
    tree.AddSeance(Seance(QStringLiteral("02-01-2014 10:00"), QStringLiteral("1"), 2));
    tree.AddSeance(Seance(QStringLiteral("01-02-2014 09:00"), QStringLiteral("1"), 0));
    tree.SortByDate();
    QStringList dates;
    for (int i = 0; i < tree.Model().rowCount(); ++i) {
      dates << tree.Model().Seance(i)->Date;
    }
    QCOMPARE(dates, (QStringList{"01-01-2015 00:00", "31-12-2014 23:59", "01-02-2014 09:00",
                                 "02-01-2014 10:00"}));
    // GetCaption keeps everything on one line and adds the mark only to the unfinished
    // examination; the kind is not named here, unlike in the list text below.
    const QModelIndex first = tree.Model().index(0);
    QCOMPARE(tree.GetCaption(first),
             QStringLiteral("Обследование от 01-01-2015 00:00 [не завершено]"));
    QCOMPARE(tree.GetCaption(tree.Model().index(1)),
             QStringLiteral("Обследование от 31-12-2014 23:59"));
    // The list says the kind in words on a second line, so the narrow panel cuts nothing.
    const QStringList shown{"Обследование от 01-01-2015 00:00\n[не завершено]",
                            "Обследование от 31-12-2014 23:59\nБиоуправление",
                            "Обследование от 01-02-2014 09:00\nМониторинг",
                            "Обследование от 02-01-2014 10:00\nИгровое биоуправление"};
    for (int i = 0; i < shown.size(); ++i) {
      QCOMPARE(tree.Model().data(tree.Model().index(i), Qt::DisplayRole).toString(), shown[i]);
    }
    // Records with an empty status read as interrupted, not as unfinished. The second line then
    // names the kind beside the mark, while row 0, which has no records, shows the mark alone. The
    // text is made from the record itself, so it need not be in the list.
    TSeanceData interrupted = Seance(QStringLiteral("03-01-2015 00:00"), QString());
    interrupted.HasRecords = true;
    interrupted.StartedType = 0;
    QCOMPARE(tree.Model().ListText(interrupted),
             QStringLiteral("Обследование от 03-01-2015 00:00\nМониторинг [прервано]"));
    // Rows are numbered as sorted above: the unfinished one gets the open image, the finished ones
    // the image of their kind (1 training, 0 monitoring, 2 game).
    QCOMPARE(SeanceImage(*tree.Model().Seance(0)), TToolbarIcon::SeanceOpen);
    QCOMPARE(SeanceImage(*tree.Model().Seance(1)), TToolbarIcon::SeanceTraining);
    QCOMPARE(SeanceImage(*tree.Model().Seance(2)), TToolbarIcon::SeanceMonitoring);
    QCOMPARE(SeanceImage(*tree.Model().Seance(3)), TToolbarIcon::SeanceGame);
    // Year, month, day, hour and minute in fixed widths make text order equal to time order:
    // 201412312359 is less than 201501010000.
    QCOMPARE(SeanceDateKey(u"31-12-2014 23:59"), QStringLiteral("201412312359"));

    // A participant renamed: the listed IDs follow.
    tree.Model().ReplaceIDPrefix(QStringLiteral("/DB/data/p/"), QStringLiteral("/db/DATA/q/"));
    QVERIFY(tree.Model().Seance(0)->ID.startsWith(QStringLiteral("/db/DATA/q/")));
  }

  // The result is a row number, or -1 for no match. "бор" begins both row 1 and row 2 and also
  // occurs inside row 4; the first of the beginnings wins.
  void findMatchesAnyPartIgnoringCaseBeginningsFirst() {
    const QStringList captions{"Alice", "Борис", "борщ", "Ёжик", "Иванов-Борисов"};
    QCOMPARE(FindPatientRow(captions, QStringLiteral("бор")), 1);
    QCOMPARE(FindPatientRow(captions, QStringLiteral("БОРЩ")), 2);
    QCOMPARE(FindPatientRow(captions, QStringLiteral("ёж")), 3);
    QCOMPARE(FindPatientRow(captions, QStringLiteral("ALI")), 0);
    QCOMPARE(FindPatientRow(captions, QStringLiteral("ICE")), 0);  // the end
    QCOMPARE(FindPatientRow(captions, QStringLiteral("рис")), 1);  // the middle
    QCOMPARE(FindPatientRow(captions, QStringLiteral("ов-б")), 4);
    // "Alice" contains "lic" but not "lis", so nothing matches. Empty text is part of any caption,
    // yet it must choose no row.
    QCOMPARE(FindPatientRow(captions, QStringLiteral("lis")), -1);
    QCOMPARE(FindPatientRow(captions, QString()), -1);
  }

  // Setting the text is enough to start the search; no button is pressed. Each change must update
  // the focused row, the highlight and the message together.
  void findSaysNotFoundAndDropsTheHighlight() {
    TPatientTV tree;
    for (const char* name : {"Alice", "Борис"}) {
      TPatientData patient;
      patient.ID = QString::fromUtf8(name);
      patient.Caption = QString::fromUtf8(name);
      tree.AddPatient(patient);
    }
    // Declared after the tree it points to, so it is destroyed first.
    TfmFind find(&tree, nullptr);
    find.Text()->setText(QStringLiteral("рис"));
    QCOMPARE(tree.FocusedRow(), 1);
    QVERIFY(tree.selectionModel()->isRowSelected(1, {}));
    // The dialog is never shown, so isVisible() would be false in either case; isHidden() tells
    // whether the label itself is hidden.
    QVERIFY(find.NotFound()->isHidden());
    // Typing on past a match: "рис" had selected row 1, and the longer text must take that
    // selection away, not leave the old hit highlighted.
    find.Text()->setText(QStringLiteral("рисунок"));
    QVERIFY(!find.NotFound()->isHidden());
    QVERIFY(!tree.selectionModel()->hasSelection());
    find.Text()->clear();
    QVERIFY(find.NotFound()->isHidden());
  }

  void confirmationStaysNearTheNodeAndOnScreen() {
    const QRect client(0, 0, 300, 400);
    const QSize screen(1600, 1000);
    // The box goes to the node's lower right corner, moved by the client area's place on screen: x
    // = 100 + 300 = 400, y = 200 + 36 + 36 = 272.
    QCOMPARE(ConfirmationPlace(QRect(0, 36, 300, 36), client, QPoint(100, 200), screen),
             QPoint(400, 272));
    // A node scrolled below the client area: its corner is kept inside.
    QCOMPARE(ConfirmationPlace(QRect(0, 900, 300, 36), client, QPoint(100, 200), screen),
             QPoint(400, 600));
    // Near the screen's edges the box keeps 300 x 170 on screen.
    QCOMPARE(ConfirmationPlace(QRect(0, 360, 300, 36), client, QPoint(1500, 900), screen),
             QPoint(1300, 830));
    // Here the corner falls at (-490, -490), and both coordinates are raised to 0.
    QCOMPARE(ConfirmationPlace(QRect(0, 0, 10, 10), client, QPoint(-500, -500), screen),
             QPoint(0, 0));
  }

  // Button i belongs to the files with SessionPrefix(i): index 0 has no prefix, index 1 has "2_",
  // index 3 has "4_". Empty files are enough, since only their presence counts.
  void sessionColumnShowsRecordedSessionsStacked() {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    for (const char* name : {"RR.bfd", "2_RR.bfd", "4_RR.bfd"}) {
      QFile f(folder + QString::fromLatin1(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const auto column = LayOutSessionButtons(folder, 1);
    QVERIFY(column[0].Visible && column[0].Enabled);
    QVERIFY(column[1].Visible && !column[2].Visible && column[3].Visible && !column[4].Visible);
    // Tops count only the visible buttons above, so a session without a recording leaves no gap.
    QCOMPARE(column[1].Top, kSessionButtonHeight);
    QCOMPARE(column[3].Top, 2 * kSessionButtonHeight);  // "4" directly below "2"
    QCOMPARE(column[0].Image, 15);
    QCOMPARE(column[1].Image, 16);
    // The image depends on the second argument as well as on the button: the first button has 15
    // when it is 1 and 14 when it is 2.
    QCOMPARE(LayOutSessionButtons(folder, 2)[0].Image, 14);
    QCOMPARE(LayOutSessionButtons(folder, 0)[3].Image, 15);
    QFile::remove(folder + QStringLiteral("RR.bfd"));
    QVERIFY(!LayOutSessionButtons(folder, 0)[0].Enabled);
    QCOMPARE(SessionPrefix(0), QString());
    QCOMPARE(SessionPrefix(5), QStringLiteral("6_"));
  }

  // Plain red and blue pictures make each pixel show which form it came from.
  void transitionFramesBlendSlideAndGrow() {
    QImage red(100, 50, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(100, 50, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    auto at = [](const QImage& img, int x, int y) { return QColor(img.pixel(x, y)); };

    // Halfway, each colour is near 255 / 2 = 127.5; the tolerance of 2 allows for rounding in the
    // blend. At 1 the frame must be exactly the new picture.
    const QImage half = ComposeTransitionFrame(red, blue, TFormTransition::ftAlpha, 0.5);
    QVERIFY(qAbs(at(half, 50, 25).red() - 127) <= 2 && qAbs(at(half, 50, 25).blue() - 128) <= 2);
    QCOMPARE(at(ComposeTransitionFrame(red, blue, TFormTransition::ftAlpha, 1), 0, 0),
             QColor(Qt::blue));

    // Slide left: the new picture enters from the right.
    const QImage left = ComposeTransitionFrame(red, blue, TFormTransition::ftMoveLeft, 0.25);
    QCOMPARE(at(left, 74, 10), QColor(Qt::red));
    QCOMPARE(at(left, 75, 10), QColor(Qt::blue));
    const QImage right = ComposeTransitionFrame(red, blue, TFormTransition::ftMoveRight, 0.25);
    QCOMPARE(at(right, 24, 10), QColor(Qt::blue));
    QCOMPARE(at(right, 25, 10), QColor(Qt::red));

    // The circle grows from the middle: at 0.1 it covers the centre but not the corner, about 56
    // pixels away.
    const QImage circle = ComposeTransitionFrame(red, blue, TFormTransition::ftCircle, 0.1);
    QCOMPARE(at(circle, 50, 25), QColor(Qt::blue));
    QCOMPARE(at(circle, 0, 0), QColor(Qt::red));
  }

  void containerShowsTheFormEvenWhenItCannotAnimate() {
    TFormContainer hidden;  // never shown, zero size
    auto* a = new QLabel(QStringLiteral("a"));
    auto* b = new QLabel(QStringLiteral("b"));
    hidden.AddForm(a);
    hidden.AddForm(b);
    // A container that is not on screen must switch at once and start no animation, or the caller
    // would wait for frames that nobody sees.
    hidden.ShowForm(a, TFormTransition::ftMoveLeft, 500);
    QCOMPARE(hidden.CurrentForm(), a);
    QVERIFY(!hidden.IsAnimating());

    QWidget window;
    window.resize(300, 200);
    auto* shown = new TFormContainer(&window);
    shown->resize(300, 200);
    auto* c = new QLabel(QStringLiteral("c"));
    auto* d = new QLabel(QStringLiteral("d"));
    shown->AddForm(c);
    shown->AddForm(d);
    window.show();
    // The animated case needs a container that is really on screen, so the switches wait until the
    // window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    shown->ShowForm(c, TFormTransition::ftAlpha, 200);
    // Follows the first switch without a wait, so the later form must win whatever the earlier
    // transition has reached.
    shown->ShowForm(d, TFormTransition::ftMoveRight, 200);
    QCOMPARE(shown->CurrentForm(), d);  // in place at once; the frames play over it
    QVERIFY(d->isVisible() && !c->isVisible());
    QVERIFY(shown->IsAnimating());
    // Runs the event loop until the frames end; the limit is far above the length asked for, to
    // suit slow machines.
    QTRY_VERIFY_WITH_TIMEOUT(!shown->IsAnimating(), 3000);
  }
};

QTEST_MAIN(ListsTest)
#include "lists_test.moc"
