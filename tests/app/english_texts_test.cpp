// With "Language=English" no Cyrillic text is left in any window, dialog or menu: every
// widget's visible texts (captions, labels, buttons, tabs, hints, menus, list items) are
// walked on the main window with everything it creates, and on the dynamics window.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTreeView>

#include "app/main_window.h"
#include "app/patient_card.h"
#include "app/patient_database.h"
#include "app/startup.h"
#include "app_test_support.h"
#include "review/dynamics_window.h"
#include "storage/lang.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Gathers the Cyrillic texts of a window and fails with the whole list if there are any.
// CyrillicTexts walks the object tree, HasCyrillic judges one string and Where gives the path of
// the object holding it. The language is state shared by the process, so initTestCase sets it up
// before a test builds a window and cleanupTestCase resets it at the end.
bool HasCyrillic(const QString& text) {
  for (const QChar c : text) {
    // The Cyrillic block of Unicode, both ends included: "ё" is U+0451 and matches, while Latin
    // letters, digits and punctuation lie below it.
    if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) {
      return true;
    }
  }
  return false;
}

// Parents are prepended, so the outermost object comes first; the class name stands in for an
// empty object name. An unnamed QLabel in a window named "a" gives "/a/QLabel", and a null pointer
// an empty path.
QString Where(const QObject* o) {
  QString path;
  for (; o != nullptr; o = o->parent()) {
    path.prepend(QStringLiteral("/") + (o->objectName().isEmpty()
                                            ? QString::fromLatin1(o->metaObject()->className())
                                            : o->objectName()));
  }
  return path;
}

// Every visible text of `root` and its children that holds Cyrillic letters.
QStringList CyrillicTexts(QWidget* root) {
  QStringList found;
  auto check = [&found](const QObject* o, const QString& what, const QString& text) {
    if (HasCyrillic(text)) {
      found << Where(o) + u' ' + what + QStringLiteral(": ") + text;
    }
  };
  // The search is recursive and ignores visibility, so hidden pages are walked too. It leaves out
  // the root itself, whose title would otherwise go unchecked.
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    check(w, QStringLiteral("title"), w->windowTitle());
    check(w, QStringLiteral("hint"), w->toolTip());
    check(w, QStringLiteral("status"), w->statusTip());
    if (auto* l = qobject_cast<QLabel*>(w)) {
      check(w, QStringLiteral("label"), l->text());
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      check(w, QStringLiteral("button"), b->text());
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
      check(w, QStringLiteral("group"), g->title());
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      check(w, QStringLiteral("placeholder"), e->placeholderText());
    }
    if (auto* t = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < t->count(); ++i) {
        check(w, QStringLiteral("tab"), t->tabText(i));
        check(w, QStringLiteral("tab hint"), t->tabToolTip(i));
      }
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < c->count(); ++i) {
        check(w, QStringLiteral("item"), c->itemText(i));
      }
    }
    if (auto* m = qobject_cast<QMenu*>(w)) {
      check(w, QStringLiteral("menu"), m->title());
    }
    // A view may have no model yet, hence the null test. Top-level rows alone are read, in column
    // 0.
    if (auto* v = qobject_cast<QTreeView*>(w); v != nullptr && v->model() != nullptr) {
      for (int r = 0; r < v->model()->rowCount(); ++r) {
        check(w, QStringLiteral("row"), v->model()->index(r, 0).data().toString());
      }
    }
  }
  // Actions are not widgets, so the loop above misses them. An action without its own tooltip
  // returns its text there, so one faulty text can be listed twice.
  for (const QAction* a : root->findChildren<QAction*>()) {
    check(a, QStringLiteral("action"), a->text());
    check(a, QStringLiteral("action hint"), a->toolTip());
  }
  return found;
}

}  // namespace

class EnglishTextsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;

 private slots:
  void initTestCase() {
    const QString program = MakeProgramFolder(
        root_, "English", "EmulationDevice=1\r\nDeviceType=ecg\r\nDefaultPassword=velmora\r\n");
    QCOMPARE(InitialiseUnits(program + QStringLiteral("Velmora")), QString());
    QCOMPARE(LanguageName(), QStringLiteral("English"));
  }
  void cleanupTestCase() { ResetLanguage(); }

  void noCyrillicInTheMainWindowAndItsDialogs() {
    TfmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A participant with an examination of each state, typed in English.
    w.AddPatient();
    w.Card()->IdentifierField()->setText(QStringLiteral("Walsh"));
    w.SaveChanges();
    // Read after SaveChanges, so that the ID is the one the participant has under the new name.
    const QString patient = w.Database().Patients().value(0).ID;
    const auto done = w.Database().AddSeance(patient, QDateTime(QDate(2020, 1, 1), QTime(9, 0)));
    QVERIFY(w.Database().AddSeance(patient, QDateTime::currentDateTime()));
    // The optional is tested before it is dereferenced. Marking this examination alone leaves the
    // other one new.
    QVERIFY(done && w.Database().MarkRecorded(done->ID, 1).Written);
    w.sbPatientViewClick();
    w.SetVisiblePatientInfo(true);  // a password is configured: the details start hidden
    QStringList found = CyrillicTexts(&w);
    w.SetVisiblePatientInfo(false);  // the hidden card tells why and how to show it
    found << CyrillicTexts(&w);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
  }

  void noCyrillicInTheDynamicsWindow() {
    TfmDynamics dynamics;
    // The window is never shown: its child widgets can be found once the constructor has made
    // them.
    const QStringList found = CyrillicTexts(&dynamics);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
  }
};

QTEST_MAIN(EnglishTextsTest)
#include "english_texts_test.moc"
