/*
 * Lets the operator choose a file of RR intervals, check how it was parsed and create an
 * examination from it. Execute resets the dialog and runs it; Browse leads to OpenFile, and a
 * change in a box leads to Override. Both do their work through RunOnCopy, which runs it on a copy
 * of `preview_` in another thread and swaps the copy in only if the operator did not cancel.
 * ShowPreview then redraws everything from `preview_`, and Accept creates the examination. `busy_`
 * and `filling_` keep these paths from starting one another.
 */
#include "app/import_rr_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/charts/rhythmogram_chart.h"
#include "storage/lang.h"

namespace velmora {
namespace {

constexpr int kShownLines = 40;
constexpr int kProgressDelayMs = 300;  // a quick read shows no progress window
constexpr int kProgressTickMs = 50;
const QColor kRhythmColour(0x2E, 0x6D, 0xA4);
const QColor kErrorColour(0xB0, 0x20, 0x20);

// Any unit other than Seconds is named as milliseconds, Auto included.
QString UnitName(TRRUnit unit) {
  return unit == TRRUnit::Seconds ? LangText(u"mf.imp.s", QStringLiteral("с"))
                                  : LangText(u"mf.imp.ms", QStringLiteral("мс"));
}

}  // namespace

// Rounds to whole seconds before splitting, so 59.6 gives "01:00" and not "00:60". Negative values
// count as zero and hours are not padded: 3725.6 becomes 3726, which is 1 h, 2 min and 6 s, or
// "1:02:06".
QString FormatImportDuration(double seconds) {
  const long total = std::lround(std::max(0.0, seconds));
  const long h = total / 3600, m = total / 60 % 60, s = total % 60;
  const QString mmss =
      QStringLiteral("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
  return h > 0 ? QStringLiteral("%1:").arg(h) + mmss : mmss;
}

TfmImportRR::TfmImportRR(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmImportRR"));
  setWindowTitle(LangText(u"mf.imp.caption", QStringLiteral("Импорт RR-интервалов")));
  setModal(true);

  edtFile = new QLineEdit(this);
  edtFile->setObjectName(QStringLiteral("edtFile"));
  edtFile->setReadOnly(true);
  edtFile->setPlaceholderText(
      LangText(u"mf.imp.nofile", QStringLiteral("Выберите файл с RR-интервалами.")));
  btnBrowse = new QPushButton(LangText(u"mf.imp.browse", QStringLiteral("Выбрать…")), this);
  btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
  connect(btnBrowse, &QPushButton::clicked, this, &TfmImportRR::Browse);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(new QLabel(LangText(u"mf.imp.file", QStringLiteral("Файл:")), this));
  fileRow->addWidget(edtFile, 1);
  fileRow->addWidget(btnBrowse);

  // Left: the file as it is; right: how it is read.
  auto* linesBox = new QGroupBox(LangText(u"mf.imp.lines", QStringLiteral("Начало файла")), this);
  memLines = new QPlainTextEdit(linesBox);
  memLines->setObjectName(QStringLiteral("memLines"));
  memLines->setReadOnly(true);
  memLines->setLineWrapMode(QPlainTextEdit::NoWrap);
  memLines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* linesLayout = new QVBoxLayout(linesBox);
  linesLayout->addWidget(memLines);

  auto* parseBox = new QGroupBox(LangText(u"mf.imp.parse", QStringLiteral("Разбор")), this);
  cbUnit = new QComboBox(parseBox);
  cbUnit->setObjectName(QStringLiteral("cbUnit"));
  cbUnit->addItem(LangText(u"mf.imp.unit.auto", QStringLiteral("определить")),
                  static_cast<int>(TRRUnit::Auto));
  cbUnit->addItem(LangText(u"mf.imp.unit.ms", QStringLiteral("миллисекунды")),
                  static_cast<int>(TRRUnit::Milliseconds));
  cbUnit->addItem(LangText(u"mf.imp.unit.s", QStringLiteral("секунды")),
                  static_cast<int>(TRRUnit::Seconds));
  cbColumn = new QComboBox(parseBox);
  cbColumn->setObjectName(QStringLiteral("cbColumn"));
  cbTimeColumn = new QComboBox(parseBox);
  cbTimeColumn->setObjectName(QStringLiteral("cbTimeColumn"));
  lblFound = new QLabel(parseBox);
  lblFound->setObjectName(QStringLiteral("lblFound"));
  lblFound->setWordWrap(true);
  lblCount = new QLabel(parseBox);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  lblDuration = new QLabel(parseBox);
  lblDuration->setObjectName(QStringLiteral("lblDuration"));
  lblMean = new QLabel(parseBox);
  lblMean->setObjectName(QStringLiteral("lblMean"));
  for (QLabel* value : {lblCount, lblDuration, lblMean}) {
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
  }
  auto* form = new QFormLayout(parseBox);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(LangText(u"mf.imp.unit", QStringLiteral("Единицы:")), cbUnit);
  form->addRow(LangText(u"mf.imp.column", QStringLiteral("Столбец RR:")), cbColumn);
  form->addRow(LangText(u"mf.imp.timecolumn", QStringLiteral("Столбец времени:")), cbTimeColumn);
  form->addRow(lblFound);
  form->addRow(LangText(u"mf.imp.count", QStringLiteral("Интервалов:")), lblCount);
  form->addRow(LangText(u"mf.imp.duration", QStringLiteral("Длительность:")), lblDuration);
  form->addRow(LangText(u"mf.imp.mean", QStringLiteral("Средний RR:")), lblMean);

  auto* middle = new QHBoxLayout;
  middle->addWidget(linesBox, 3);
  middle->addWidget(parseBox, 2);

  chRhythm = new TRhythmogramChart(this);
  chRhythm->setObjectName(QStringLiteral("chRhythm"));
  chRhythm->SetTitle(LangText(u"mf.imp.chart", QStringLiteral("Ритмограмма")));
  chRhythm->SetAxisTitles(LangText(u"mf.imp.chart.lt", QStringLiteral("RR, мс")),
                          LangText(u"mf.imp.chart.bt", QStringLiteral("Номер интервала")));
  chRhythm->setMinimumHeight(190);

  lblError = new QLabel(this);
  lblError->setObjectName(QStringLiteral("lblError"));
  lblError->setWordWrap(true);
  lblError->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPalette errorPalette = lblError->palette();
  errorPalette.setColor(QPalette::WindowText, kErrorColour);
  lblError->setPalette(errorPalette);

  btnOK = new QPushButton(LangText(u"mf.imp.ok", QStringLiteral("Импортировать")), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(LangText(u"mf.imp.cancel", QStringLiteral("Отмена")), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // Goes to Accept and not straight to QDialog::accept, so the dialog closes only after the
  // examination has been created.
  connect(btnOK, &QPushButton::clicked, this, &TfmImportRR::Accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblError, 1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fileRow);
  layout->addLayout(middle, 1);
  layout->addWidget(chRhythm);
  layout->addLayout(buttons);

  // The box handlers are connected after the unit items were added, so building the dialog does
  // not set off a parse. Each one reads its box here, in the GUI thread, and captures the plain
  // value, because the change itself runs in a worker thread, where widgets must not be touched.
  connect(cbUnit, &QComboBox::currentIndexChanged, this, [this] {
    const auto unit = static_cast<TRRUnit>(cbUnit->currentData().toInt());
    Override([unit](TRRImportPreview& p) { p.SetUnit(unit); });
  });
  connect(cbColumn, &QComboBox::currentIndexChanged, this, [this] {
    const QString column = cbColumn->currentData().toString();
    Override([column](TRRImportPreview& p) { p.SetColumn(column); });
  });
  connect(cbTimeColumn, &QComboBox::currentIndexChanged, this, [this] {
    const QString column = cbTimeColumn->currentData().toString();
    Override([column](TRRImportPreview& p) { p.SetTimeColumn(column); });
  });
  resize(920, 640);
}

// The dialog can be run again and again: the file, the preview and the last ID are cleared first,
// while `lastFolder_` is kept for the next choice of a file. The caller's `examinationID` is
// written only on success.
bool TfmImportRR::Execute(const QString& participantFolder, const QString& participantName,
                          QString& examinationID) {
  participantFolder_ = participantFolder;
  examinationID_.clear();
  preview_.Clear();
  edtFile->clear();
  setWindowTitle(LangText(u"mf.imp.caption", QStringLiteral("Импорт RR-интервалов")) +
                 QStringLiteral(" — ") + participantName);
  FillColumnBoxes();
  ShowPreview();
  if (exec() != QDialog::Accepted) {
    return false;
  }
  examinationID = examinationID_;
  return true;
}

void TfmImportRR::Browse() {
  const QString path = QFileDialog::getOpenFileName(
      this, LangText(u"mf.imp.caption", QStringLiteral("Импорт RR-интервалов")), lastFolder_,
      LangText(u"mf.imp.filter",
               QStringLiteral("Файлы RR-интервалов (*.txt *.csv *.tsv *.rr);;Все файлы (*)")));
  if (!path.isEmpty()) {
    // Remembered before the file is read, so the next choice starts in this folder even if reading
    // fails or is cancelled.
    lastFolder_ = QFileInfo(path).absolutePath();
    OpenFile(path);
  }
}

void TfmImportRR::OpenFile(const QString& path) {
  // RunOnCopy runs an event loop of its own, so a second call can arrive while the first is still
  // waiting; it is dropped.
  if (busy_) {
    return;
  }
  // Shared, not local, because after a cancel the worker may still write to them when this method
  // has already returned.
  auto error = std::make_shared<QString>();
  auto read = std::make_shared<bool>(false);
  if (!RunOnCopy([path, error, read](TRRImportPreview& p, TRRImportProgress& progress) {
        *read = p.Load(path, *error, &progress);
      })) {
    return;  // cancelled: the file shown before stays
  }
  edtFile->setText(QDir::toNativeSeparators(path));
  FillColumnBoxes();
  ShowPreview();
  // A failed read is not a cancel: RunOnCopy returned true and the preview has been replaced. The
  // text is set after ShowPreview, which writes `lblError` itself and would overwrite it.
  if (!*read) {
    lblError->setText(
        LangText(u"mf.imp.err.read", QStringLiteral("Файл не удалось прочитать: %1")).arg(*error));
  }
}

void TfmImportRR::Override(std::function<void(TRRImportPreview&)> change) {
  // `filling_` is set while FillColumnBoxes changes the boxes from code; without this test, those
  // signals would be taken for the operator's choices and start a parse.
  if (filling_ || busy_) {
    return;
  }
  if (!RunOnCopy([change](TRRImportPreview& p, TRRImportProgress& progress) {
        // No file is read on this path, so the progress window goes straight to the busy bar.
        progress.Parsing = true;
        change(p);
      })) {
    FillColumnBoxes();  // the boxes show what the preview was parsed with
    ShowPreview();
    return;
  }
  // The boxes are not refilled here: they already show the operator's choice.
  ShowPreview();
}

// Blocks its caller but not the window: the work runs in a pool thread while a local event loop
// here handles paint, timer and cancel. `preview_` is not touched until the work is done, so a
// cancel needs no undo.
bool TfmImportRR::RunOnCopy(std::function<void(TRRImportPreview&, TRRImportProgress&)> work) {
  auto copy = std::make_shared<TRRImportPreview>(preview_);
  auto progress = std::make_shared<TRRImportProgress>();
  // The copy and the progress belong to the thread as much as to us: a cancelled run
  // goes on to its end alone.
  QFuture<void> future =
      QtConcurrent::run([copy, progress, work = std::move(work)] { work(*copy, *progress); });
  busy_ = true;
  const QList<QWidget*> controls = {btnBrowse, btnOK, cbUnit, cbColumn, cbTimeColumn};
  // The states are saved because some controls may be off already, such as OK without a valid
  // preview or the column boxes without a header. Switching everything on afterwards would enable
  // them wrongly.
  QList<bool> enabled;
  for (QWidget* control : controls) {
    enabled.append(control->isEnabled());
    control->setEnabled(false);
  }

  QProgressDialog window(this);
  window.setObjectName(QStringLiteral("pdImport"));
  window.setWindowTitle(windowTitle());
  window.setCancelButtonText(LangText(u"mf.imp.cancel", QStringLiteral("Отмена")));
  window.setWindowModality(Qt::WindowModal);
  // With the default settings the window would reset and hide itself on reaching its maximum,
  // which happens when reading ends and parsing is still to come.
  window.setAutoReset(false);
  window.setAutoClose(false);
  window.setMinimumDuration(kProgressDelayMs);
  const QString reading = LangText(u"mf.imp.progress.read", QStringLiteral("Чтение файла…"));
  const QString parsing = LangText(u"mf.imp.progress.parse", QStringLiteral("Разбор строк…"));
  const auto update = [&window, progress, reading, parsing] {
    // Read once, so the test against zero and the division below use the same number even if the
    // worker changes it in between. The bar counts in thousandths: 512 of 2048 gives 250.
    const qint64 total = progress->Total;
    if (progress->Parsing || total <= 0) {
      window.setLabelText(parsing);
      window.setRange(0, 0);  // the parser tells no progress: a busy bar
    } else {
      window.setLabelText(reading);
      window.setRange(0, 1000);
      window.setValue(static_cast<int>(progress->Done * 1000 / total));
    }
  };
  update();
  QTimer tick;
  connect(&tick, &QTimer::timeout, &window, update);
  tick.start(kProgressTickMs);
  QEventLoop loop;
  QFutureWatcher<void> watcher;
  // Either the end of the work or a cancel leaves the loop. The signals are connected before
  // setFuture, so a finish that comes early is not missed.
  connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
  connect(&window, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
  watcher.setFuture(future);
  // Work that is already done needs no loop. If it finishes just after this test, the watcher's
  // signal is delivered inside the loop and ends it.
  if (!future.isFinished()) {
    loop.exec();
  }
  tick.stop();
  // A cancel wins even if the work finished at about the same moment: the result is then dropped.
  // The flag is passed on through the shared progress, and nobody waits here for the worker to see
  // it.
  const bool cancelled = window.wasCanceled();
  progress->Cancelled = cancelled;
  for (int i = 0; i < controls.size(); ++i) {
    controls[i]->setEnabled(enabled[i]);
  }
  busy_ = false;
  if (cancelled) {
    return false;
  }
  // The worker is done with the copy once it has finished, so its contents can be moved instead of
  // copied a second time.
  preview_ = std::move(*copy);
  return true;
}

// Makes the boxes match `preview_`. `filling_` is held throughout because clearing, adding and
// selecting items all emit the signal that leads to Override.
void TfmImportRR::FillColumnBoxes() {
  filling_ = true;
  cbUnit->setCurrentIndex(cbUnit->findData(static_cast<int>(preview_.Unit())));
  const QString detect = LangText(u"mf.imp.column.auto", QStringLiteral("определить"));
  const std::pair<QComboBox*, QString> boxes[] = {{cbColumn, preview_.Column()},
                                                  {cbTimeColumn, preview_.TimeColumn()}};
  for (const auto& [box, chosen] : boxes) {
    box->clear();
    box->addItem(detect, QString());
    for (const QString& name : preview_.Header()) {
      box->addItem(name, name);
    }
    // findData gives -1 for a column that is not in the header; the maximum turns that into row 0,
    // the entry for automatic detection.
    box->setCurrentIndex(std::max(0, box->findData(chosen)));
    // Without a header there are no columns to choose from, so the box shows only that entry and
    // is disabled.
    box->setEnabled(!preview_.Header().isEmpty());
  }
  filling_ = false;
}

void TfmImportRR::ShowPreview() {
  // Numbered as the error names them; the faulty line marked when it is among them.
  const long errorLine = preview_.HasFile() && !preview_.Valid() ? preview_.Error().Line : 0;
  QStringList numbered;
  const QStringList lines = preview_.FirstLines(kShownLines);
  for (int i = 0; i < lines.size(); ++i) {
    const QChar mark = i + 1 == errorLine ? QChar(0x25B6) : QChar(u' ');
    numbered.append(QStringLiteral("%1%2  %3").arg(mark).arg(i + 1, 3).arg(lines[i]));
  }
  memLines->setPlainText(numbered.join(u'\n'));

  const bool valid = preview_.Valid();
  const TRRImport& result = preview_.Result();
  const TRRImportSummary summary = preview_.Summary();
  const QLocale locale;
  if (valid) {
    // Column and unit go into one `arg` call, which replaces both at once, so a column name
    // containing "%2" stays as it is.
    QString found =
        result.Table ? LangText(u"mf.imp.found.table", QStringLiteral("Таблица, столбец «%1», %2"))
                           .arg(QString::fromStdString(result.Column), UnitName(result.Unit))
                     : LangText(u"mf.imp.found.list", QStringLiteral("Список интервалов, %1"))
                           .arg(UnitName(result.Unit));
    if (!result.TimeColumn.empty()) {
      found += LangText(u"mf.imp.found.time", QStringLiteral("; время ударов: «%1»"))
                   .arg(QString::fromStdString(result.TimeColumn));
    }
    lblFound->setText(found);
    lblCount->setText(locale.toString(summary.Count));
    lblDuration->setText(FormatImportDuration(summary.DurationS));
    lblMean->setText(LangText(u"mf.imp.mean.value", QStringLiteral("%1 мс (%2 … %3)"))
                         .arg(locale.toString(summary.MeanMs, 'f', 0),
                              locale.toString(summary.MinMs, 'f', 0),
                              locale.toString(summary.MaxMs, 'f', 0)));
    lblError->clear();
  } else {
    lblFound->clear();
    for (QLabel* value : {lblCount, lblDuration, lblMean}) {
      value->setText(QStringLiteral("—"));
    }
    const TRRImportError& error = preview_.Error();
    const QString message = LocalizedImportMessage(error.Message);
    // With no file chosen the label stays empty, as that is no error. A line number above zero is
    // put before the message; other errors concern no single line and show the message alone.
    lblError->setText(!preview_.HasFile() ? QString()
                      : error.Line > 0
                          ? LangText(u"mf.imp.err.line", QStringLiteral("Строка %1: %2"))
                                .arg(error.Line)
                                .arg(message)
                          : message);
  }

  std::vector<TColouredPoint> points;
  points.reserve(result.Intervals.size());
  for (std::size_t i = 0; i < result.Intervals.size(); ++i) {
    // The horizontal position counts from 1, to match the axis title, which promises the
    // interval's number.
    points.push_back({static_cast<double>(i + 1), result.Intervals[i], kRhythmColour, QString()});
  }
  // Taken before the call below, because the vector is moved away there.
  const double last = static_cast<double>(points.size());
  chRhythm->SetPoints(std::move(points), last);
  chRhythm->RequestReplot();
  btnOK->setEnabled(valid);
}

void TfmImportRR::Accept() {
  QString id, error;
  // On failure the dialog stays open with the preview intact, so the operator can try again or
  // cancel. The ID is stored only on success, and Execute hands it to the caller after the dialog
  // closes.
  if (!preview_.CreateExamination(participantFolder_, id, error)) {
    QMessageBox box(
        QMessageBox::Critical, windowTitle(),
        LangText(u"mf.imp.err.create", QStringLiteral("Обследование не удалось создать: %1"))
            .arg(error),
        QMessageBox::Ok, this);
    box.exec();
    return;
  }
  examinationID_ = id;
  accept();
}

}  // namespace velmora
