/*
 * Builds the dialog that previews an artefact correction: the user picks a method, and the chart,
 * the counts per kind, the share of changed beats and the warning follow. The combo box index is
 * translated into a method, FPreview evaluates it, and Show redraws everything from FPreview, so
 * SetMethod has to come before Show. FBeats supplies the interval lengths, and the marks of
 * FPreview are matched to them by index. The two text functions for kinds and methods are usable
 * outside the dialog as well.
 */
#include "review/artefact_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/charts/rhythmogram_chart.h"
#include "review/review_colors.h"
#include "storage/lang.h"

namespace velmora {

namespace {

// One decimal in the default locale, so 5 per cent reads "5,0" under a Russian locale.
QString PercentText(double percent) {
  return QLocale().toString(percent, 'f', 1);
}

}  // namespace

// Short shares the final return, so the function yields a text for an unexpected value too.
QString ArtefactKindText(TArtefactKind kind) {
  switch (kind) {
    case TArtefactKind::Ectopic:
      return LangText(u"art.kind.ectopic", QStringLiteral("Эктопические"));
    case TArtefactKind::Missed:
      return LangText(u"art.kind.missed", QStringLiteral("Пропущенные"));
    case TArtefactKind::Extra:
      return LangText(u"art.kind.extra", QStringLiteral("Лишние"));
    case TArtefactKind::Long:
      return LangText(u"art.kind.long", QStringLiteral("Смещённые (длинный интервал)"));
    case TArtefactKind::Short:
      break;
  }
  return LangText(u"art.kind.short", QStringLiteral("Смещённые (короткий интервал)"));
}

QString ArtefactMethodText(const TArtefactMethod& method) {
  if (!method.Threshold) {
    return LangText(u"art.method.auto",
                    QStringLiteral("Автоматически (Lipponen, Tarvainen, 2019)"));
  }
  // Both tables are indexed by the numeric value of the level, so their order must follow
  // TThresholdLevel and a new level needs an entry in each.
  static const char16_t* const ids[] = {u"art.level.verylow", u"art.level.low", u"art.level.medium",
                                        u"art.level.strong", u"art.level.verystrong"};
  static const QString defaults[] = {QStringLiteral("очень слабый"), QStringLiteral("слабый"),
                                     QStringLiteral("средний"), QStringLiteral("сильный"),
                                     QStringLiteral("очень сильный")};
  const auto level = static_cast<std::size_t>(*method.Threshold);
  // The first arg fills %1 with the level's name, the second %2 with its limit. The texts are
  // substituted in turn, so a translated level name must not contain a place marker itself.
  return LangText(u"art.method.threshold", QStringLiteral("Порог: %1 (%2 мс)"))
      .arg(LangText(ids[level], defaults[level]))
      .arg(ThresholdLevelMs(*method.Threshold));
}

QString TfmArtefactCorrection::EditText() {
  return LangText(u"art.edit", QStringLiteral("Исправление артефактов"));
}

TfmArtefactCorrection::TfmArtefactCorrection(const TRRList& beats, QWidget* parent)
    : QDialog(parent), FBeats(beats), FPreview(beats) {
  setObjectName(QStringLiteral("TfmArtefactCorrection"));
  setWindowTitle(LangText(u"art.caption", QStringLiteral("Исправление артефактов")));

  auto* methodLabel = new QLabel(LangText(u"art.method", QStringLiteral("Метод:")), this);
  cbMethod = new QComboBox(this);
  cbMethod->setObjectName(QStringLiteral("cbMethod"));
  // The empty method comes first, which puts automatic at index 0 and level n at index n + 1.
  // MethodChanged relies on this order.
  cbMethod->addItem(ArtefactMethodText({}));
  for (int level = 0; level < kThresholdLevels; ++level) {
    cbMethod->addItem(ArtefactMethodText({static_cast<TThresholdLevel>(level)}));
  }
  methodLabel->setBuddy(cbMethod);
  auto* methodRow = new QHBoxLayout;
  methodRow->addWidget(methodLabel);
  methodRow->addWidget(cbMethod, 1);

  chArtefacts = new TRhythmogramChart(this);
  chArtefacts->setObjectName(QStringLiteral("chArtefacts"));
  chArtefacts->SetTitle(LangText(u"svf.rr.chart2.tt", QStringLiteral("Кардиоинтервалограмма")));
  chArtefacts->SetAxisTitles(
      LangText(u"svf.rr.chart2.lt", QStringLiteral("Длительность кардиоинтервала, мс")),
      LangText(u"svf.rr.chart2.bt", QStringLiteral("Порядковый номер кардиоинтервала")));
  chArtefacts->setMinimumSize(720, 300);

  lblCounts = new QLabel(this);
  lblCounts->setObjectName(QStringLiteral("lblCounts"));
  // The counts are set as an HTML table, so the format is fixed rather than left to Qt's
  // detection.
  lblCounts->setTextFormat(Qt::RichText);
  lblCorrected = new QLabel(this);
  lblCorrected->setObjectName(QStringLiteral("lblCorrected"));
  lblWarning = new QLabel(this);
  lblWarning->setObjectName(QStringLiteral("lblWarning"));
  lblWarning->setWordWrap(true);
  lblWarning->setStyleSheet(
      QStringLiteral("QLabel { background: #fff3cd; color: #664d03; padding: 4px; }"));

  btnApply = new QPushButton(LangText(u"art.apply", QStringLiteral("Применить")), this);
  btnApply->setObjectName(QStringLiteral("btnApply"));
  btnApply->setDefault(true);
  btnCancel = new QPushButton(LangText(u"art.cancel", QStringLiteral("Отмена")), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnApply);
  buttons->addWidget(btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(methodRow);
  layout->addWidget(chArtefacts, 1);
  layout->addWidget(lblCounts);
  layout->addWidget(lblCorrected);
  layout->addWidget(lblWarning);
  layout->addLayout(buttons);

  // Connected only after the box is filled: adding the first item changes the current index, and
  // MethodChanged would then run before the chart and labels exist.
  connect(cbMethod, &QComboBox::currentIndexChanged, this, &TfmArtefactCorrection::MethodChanged);
  // Apply only closes the dialog as accepted; no beat list is changed in this code.
  connect(btnApply, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Fills the widgets for the initial automatic method. This is the dialog's own Show, not
  // QWidget::show, and does not open the window.
  Show();
}

// Index 0 leaves Threshold empty, meaning automatic. Index 3 gives level 2, the medium one.
void TfmArtefactCorrection::MethodChanged() {
  const int index = cbMethod->currentIndex();
  TArtefactMethod method;
  if (index > 0) {
    method.Threshold = static_cast<TThresholdLevel>(index - 1);
  }
  FPreview.SetMethod(method);
  Show();
}

void TfmArtefactCorrection::Show() {
  const auto marks = FPreview.Marks();
  std::vector<TColouredPoint> points;
  points.reserve(marks.size());
  const QString tip = LangText(u"svf.rr.tip2", QStringLiteral("RR=%1 мс"));
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // Mark i belongs to the interval between beats i and i + 1, so there must be fewer marks than
    // beats. Beats at 0, 800 and 1610 ms give the points (1, 800) and (2, 810).
    const double rr = FBeats[i + 1].Rtime - FBeats[i].Rtime;
    QString text = QStringLiteral("№ %1\n").arg(i + 1) + tip.arg(QString::number(rr, 'f', 0));
    if (marks[i]) {
      text += QStringLiteral("\n") + ArtefactKindText(*marks[i]);
    }
    points.push_back(
        {static_cast<double>(i + 1), rr,
         marks[i] ? ArtefactKindColor(*marks[i]) : IntervalStatusColor(TIntervalStatus::Normal),
         text});
  }
  // The count is taken from marks because points is moved away in the same call.
  chArtefacts->SetPoints(std::move(points), static_cast<double>(marks.size()));
  chArtefacts->RequestReplot();

  QString rows;
  // Kinds without a find keep their row with 0, so the table does not change its shape from method
  // to method.
  for (int k = 0; k < kArtefactKinds; ++k) {
    const auto kind = static_cast<TArtefactKind>(k);
    // The kind's text is escaped because it lands in HTML. The last per cent sign has no digit
    // after it, so arg leaves it in place.
    rows += QStringLiteral(
                "<tr><td><span style=\"color:%1\">&#9632;</span> %2</td>"
                "<td align=\"right\">&nbsp;&nbsp;%3</td>"
                "<td align=\"right\">&nbsp;&nbsp;%4&nbsp;%</td></tr>")
                .arg(ArtefactKindColor(kind).name(), ArtefactKindText(kind).toHtmlEscaped())
                .arg(FPreview.Count(kind))
                .arg(PercentText(FPreview.Percent(kind)));
  }
  lblCounts->setText(QStringLiteral("<table>") + rows + QStringLiteral("</table>"));
  // Counts the beats the correction would edit, which need not equal the sum of the rows above.
  lblCorrected->setText(
      LangText(u"art.corrected", QStringLiteral("Будет изменено ударов: %1 (%2 %)"))
          .arg(FPreview.Correction().Edits.size())
          .arg(PercentText(FPreview.CorrectedPercent())));
  lblWarning->setText(
      LangText(u"art.warning",
               QStringLiteral("Исправляется более 5 % ударов: показатели такой записи ненадёжны, "
                              "проверьте её вручную.")));
  // Set on each pass in both directions, since another method may bring the share back under the
  // limit.
  lblWarning->setVisible(FPreview.WarningDue());
  btnApply->setEnabled(FPreview.CanApply());
}

}  // namespace velmora
