// Screenshots of the review: a recording made from the reference ECG, each of its six
// tabs, a hint over the stress bar and the export menu, grabbed to PNG files; then, with a
// few beats put out of place, the artefact correction's preview and the review after it.
//
// usage: review_screens PROGRAM_FOLDER SHARED_DATA OUTDIR WIDTHxHEIGHT

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

#include "reference_recording.h"
#include "review/artefact_dialog.h"
#include "review/beats_tab.h"
#include "review/hint_window.h"
#include "review/index_bars.h"
#include "review/indexes_tab.h"
#include "review/participant_body.h"
#include "review/signalsview.h"
#include "review/standard_tab.h"
#include "storage/lang.h"

using namespace velmora;

namespace {

class TFixedBody : public TParticipantBodySource {
 public:
  std::optional<TParticipantBody> Body() const override { return TParticipantBody{176, 72, "M"}; }
};

void Settle() {
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: review_screens PROGRAM_FOLDER SHARED_DATA OUTDIR WxH\n");
    return 2;
  }
  const QString program = QString::fromLocal8Bit(argv[1]);
  const QString shared = QString::fromLocal8Bit(argv[2]);
  const QString out = QString::fromLocal8Bit(argv[3]);
  const QStringList size = QString::fromLocal8Bit(argv[4]).split(QLatin1Char('x'));
  const QString warning = LoadLanguage(program);
  if (!warning.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(warning));
  }
  QDir().mkpath(out);
  QTemporaryDir dir;
  const QString prefix = dir.path() + QStringLiteral("/Testblock0001/");
  QDir().mkpath(prefix);
  QString error;
  if (!test::WriteReferenceRecording(shared, prefix, 420, &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }

  TFixedBody body;
  TfmSignalsview frame(nullptr, program + QStringLiteral("/res/"));
  frame.SetBodySource(&body);
  frame.resize(size.value(0).toInt(), size.value(1).toInt());
  frame.show();
  frame.SetSessionID(prefix);
  // One excluded interval, so its label colour shows.
  frame.Document().SetExcluded(9, true);
  frame.Document().SetIgnoreInvalidRR(true);  // the warning would block the tab changes
  Settle();

  const char* names[] = {"1-beats",   "2-spectrum",   "3-histogram",
                         "4-indexes", "5-statistics", "7-standard"};
  for (int tab = 0; tab < 6; ++tab) {
    frame.sPageControl1->setCurrentIndex(tab);
    Settle();
    if (frame.sPageControl1->currentWidget() == frame.tsStandard) {
      // Its indices come from a worker thread.
      while (frame.tsStandard->Busy()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
      }
      Settle();
    }
    frame.grab().save(out + QStringLiteral("/review-%1.png").arg(QLatin1String(names[tab])));
  }

  // A hint over the stress bar, as pointing at its region shows it, drawn into the frame's
  // picture where it would appear on the screen.
  frame.sPageControl1->setCurrentIndex(3);
  Settle();
  TsIndStressBar* bar = frame.tsintIndexes->VBS;
  const QPoint inBar(static_cast<int>(bar->BarRect().center().x()),
                     static_cast<int>(bar->ValueToPos(bar->Position())));
  // The pointer really goes there, so the bar is not left again at once.
  QCursor::setPos(bar->mapToGlobal(inBar));
  Settle();
  QMouseEvent move(QEvent::MouseMove, inBar, bar->mapToGlobal(inBar), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(bar, &move);
  QImage shot = frame.grab().toImage();
  TMyHintWindow& hint = frame.HintWindow();
  if (hint.isVisible()) {
    QPainter painter(&shot);
    painter.drawImage(frame.mapFromGlobal(hint.pos()), hint.Picture());
  } else {
    std::fprintf(stderr, "no hint shown\n");
  }
  shot.save(out + QStringLiteral("/review-6-hint.png"));
  hint.HideHint();

  // The export menu open below its button, drawn into the frame's picture.
  frame.sPageControl1->setCurrentWidget(frame.tsStandard);
  frame.tsStandard->cbLombScargle->setChecked(true);
  Settle();
  QMenu* menu = frame.tbExport->menu();
  menu->popup(frame.tbExport->mapToGlobal(QPoint(0, frame.tbExport->height())));
  Settle();
  QImage withMenu = frame.grab().toImage();
  {
    QPainter painter(&withMenu);
    painter.drawImage(frame.mapFromGlobal(menu->pos()), menu->grab().toImage());
  }
  menu->hide();
  withMenu.save(out + QStringLiteral("/review-8-export.png"));

  // Artefacts as a strap would give them: a missed beat, an extra one, an early and a late
  // one; then the preview of their correction and the review once it is applied.
  ReviewDocument& document = frame.Document();
  const auto at = [&](int beat) { return static_cast<double>(document.Beats()[beat].Rtime); };
  document.DeleteBeat(60);
  document.InsertBeat(at(150) + 0.4 * (at(151) - at(150)));
  const double early = at(250);
  document.MoveBeatLive(250, early - 0.3 * (at(250) - at(249)));
  document.FinishMove(250, early);
  const double late = at(350);
  document.MoveBeatLive(350, late + 0.3 * (at(351) - at(350)));
  document.FinishMove(350, late);
  frame.sPageControl1->setCurrentIndex(0);
  Settle();
  TfmArtefactCorrection dialog(document.Beats(), &frame);
  dialog.resize(900, 620);
  dialog.show();
  Settle();
  dialog.grab().save(out + QStringLiteral("/review-9-artefacts.png"));
  dialog.Preview().Apply(document, TfmArtefactCorrection::EditText());
  dialog.accept();
  Settle();
  frame.grab().save(out + QStringLiteral("/review-10-corrected.png"));
  frame.sPageControl1->setCurrentWidget(frame.tsStandard);
  Settle();
  while (frame.tsStandard->Busy()) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  Settle();
  frame.grab().save(out + QStringLiteral("/review-11-corrected-standard.png"));
  return 0;
}
