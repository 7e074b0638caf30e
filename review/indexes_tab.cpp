/*
 * Shows four index bars and a text that grades the same four numbers, which come from the
 * document's HRV result. The constructor builds the bars, gives each its scale and coloured
 * regions, and ties Refresh to the document's changed signal. Refresh passes the numbers to the
 * bars and to the text together, so the two agree. A bar's hint callback leads to OnIndShowHint,
 * which places the shared hint window or hides it. The document, hint window and body source are
 * only referenced, so they must outlive the tab's use of them.
 */
#include "review/indexes_tab.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "review/health_index.h"
#include "review/hint_window.h"
#include "review/index_bars.h"
#include "review/index_texts.h"
#include "review/participant_body.h"
#include "review/review_document.h"
#include "storage/lang.h"

namespace velmora {
namespace {

QLabel* BarLabel(const char16_t* id, QWidget* parent) {
  auto* label = new QLabel(LangText(id), parent);
  QFont font = label->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.1);
  label->setFont(font);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// Refresh is not called here: until the document reports a change or the caller refreshes, the
// text is empty and Health() returns -1.
TIndexesTab::TIndexesTab(const ReviewDocument& document, TMyHintWindow& hint,
                         const QString& resFolder, QWidget* parent)
    : QWidget(parent), FDocument(document), FHint(hint) {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("IndexesPanel"));
  panel->setMinimumSize(700, 500);
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, Qt::white);
  panel->setPalette(palette);

  HB = new TsAdaptBar(resFolder, panel);
  HB->setObjectName(QStringLiteral("HB"));
  HBS = new TsBiolStarBar(resFolder, panel);
  HBS->setObjectName(QStringLiteral("HBS"));
  VB = new TsIndZdorovBar(resFolder, panel);
  VB->setObjectName(QStringLiteral("VB"));
  VBS = new TsIndStressBar(resFolder, panel);
  VBS->setObjectName(QStringLiteral("VBS"));
  for (TIndBar* bar : {static_cast<TIndBar*>(HB), static_cast<TIndBar*>(HBS)}) {
    bar->setFixedHeight(80);
  }
  for (TIndBar* bar : {static_cast<TIndBar*>(VB), static_cast<TIndBar*>(VBS)}) {
    bar->setFixedWidth(120);
    bar->setMinimumHeight(360);
  }

  // One enumerator selects both the scale and its bands, so the regions of a bar belong to the
  // scale it was given.
  const std::pair<TIndBar*, TIndexBar> bars[] = {{HB, TIndexBar::Adaptation},
                                                 {HBS, TIndexBar::Ageing},
                                                 {VB, TIndexBar::Health},
                                                 {VBS, TIndexBar::Stress}};
  for (const auto& [bar, which] : bars) {
    bar->SetScale(&BarScale(which));
    for (const TBarBand& band : BarBands(which)) {
      bar->AddRegion(band.From, band.To, band.Color, band.Hint);
    }
  }
  for (TIndBar* bar : {static_cast<TIndBar*>(HB), static_cast<TIndBar*>(HBS),
                       static_cast<TIndBar*>(VB), static_cast<TIndBar*>(VBS)}) {
    bar->OnShowHint = [this](TIndBar* sender, int x, int y, const TRegionInfo* r) {
      OnIndShowHint(sender, x, y, r);
    };
  }

  RVIntIndexes1 = new QTextBrowser(panel);
  RVIntIndexes1->setObjectName(QStringLiteral("RVIntIndexes1"));
  RVIntIndexes1->setFrameShape(QFrame::NoFrame);
  RVIntIndexes1->installEventFilter(this);
  // The button is a child of the text view and in no layout, so it floats over the text and
  // PlaceCopyButton must position it.
  btnCopyIndexes = new QToolButton(RVIntIndexes1);
  btnCopyIndexes->setObjectName(QStringLiteral("btnCopyIndexes"));
  btnCopyIndexes->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  btnCopyIndexes->setToolTip(
      LangText(u"svf.btn.copy_to_clipboard", QStringLiteral("Скопировать график в буфер обмена")));
  connect(btnCopyIndexes, &QToolButton::clicked, this, [this] {
    if (QClipboard* clipboard = QApplication::clipboard()) {
      clipboard->setText(RVIntIndexes1->toPlainText());
    }
    // textCursor() returns a copy, so the cleared cursor has to be set back before the selection
    // disappears.
    QTextCursor cursor = RVIntIndexes1->textCursor();
    cursor.clearSelection();
    RVIntIndexes1->setTextCursor(cursor);
  });

  auto* middle = new QVBoxLayout;
  middle->addWidget(BarLabel(u"svf.intind2", panel));
  middle->addWidget(HB);
  middle->addSpacing(18);
  middle->addWidget(BarLabel(u"svf.intind4", panel));
  middle->addWidget(HBS);
  middle->addSpacing(18);
  middle->addWidget(RVIntIndexes1, 1);
  auto* left = new QVBoxLayout;
  left->addWidget(BarLabel(u"svf.intind1", panel));
  left->addWidget(VB, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(BarLabel(u"svf.intind3", panel));
  right->addWidget(VBS, 1);
  auto* grid = new QHBoxLayout(panel);
  grid->setContentsMargins(16, 12, 16, 12);
  grid->setSpacing(24);
  grid->addLayout(left);
  grid->addLayout(middle, 1);
  grid->addLayout(right);
  // Item 0 is the title only because it was added first; a widget inserted above it would get the
  // fixed width instead.
  for (QLayout* column : {static_cast<QLayout*>(left), static_cast<QLayout*>(right)}) {
    column->itemAt(0)->widget()->setFixedWidth(150);
  }

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("IndexesScrollBox"));
  scroll->setWidgetResizable(true);
  // The scroll area takes ownership of the parentless panel and scrolls it rather than shrink it
  // below its 700 by 500 minimum.
  scroll->setWidget(panel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  // Drawn again whenever the document is recalculated.
  connect(&FDocument, &ReviewDocument::changed, this, &TIndexesTab::Refresh);
}

void TIndexesTab::Refresh() {
  const THRVResult& result = FDocument.Result();
  // An absent index becomes -1 for the bars and texts, while HealthIndex gets the optionals
  // themselves and can tell absent from a number.
  const double in = result.Listed(THRVIndex::IN).value_or(-1);
  const double amoda = result.Listed(THRVIndex::AModa).value_or(-1);
  const double lfhf = result.Listed(THRVIndex::LFtoHF).value_or(-1);
  FHealth = HealthIndex(FBody ? FBody->Body() : std::nullopt, result.Listed(THRVIndex::Pulse),
                        result.Listed(THRVIndex::TP), result.Listed(THRVIndex::IN));
  VBS->SetPosition(in);
  VB->SetPosition(FHealth);
  HB->SetPosition(amoda);
  HBS->SetPosition(lfhf);

  QString html;
  for (const TIndexBlock& block : IndexBlocks(FHealth, in, amoda, lfhf)) {
    // Escaping shows "<" or "&" in the texts literally, and the two-argument arg() fills both
    // places in one pass, so a "%2" inside a heading stays as it is.
    html += QStringLiteral("<p style=\"margin-bottom:2px\"><b>%1</b></p><p>%2</p><p></p>")
                .arg(block.Heading.toHtmlEscaped(), block.Text.toHtmlEscaped());
  }
  RVIntIndexes1->setHtml(html);
}

void TIndexesTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceCopyButton();
}

// The view's own resize is watched because the layout may set its width after the tab's
// resizeEvent has run. The event is passed on, not consumed.
bool TIndexesTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RVIntIndexes1 && event->type() == QEvent::Resize) {
    PlaceCopyButton();
  }
  return QWidget::eventFilter(watched, event);
}

void TIndexesTab::PlaceCopyButton() {
  // 4 pixels inside the text view's top right corner.
  btnCopyIndexes->move(RVIntIndexes1->width() - btnCopyIndexes->width() - 4, 4);
}

void TIndexesTab::OnIndShowHint(TIndBar* bar, int x, int y, const TRegionInfo* region) {
  if (!region) {
    FHint.HideHint();
    return;
  }
  QString s1;
  // The ageing bar needs a decimal, since a bound such as 0.7 would round to 1; the others show
  // whole numbers.
  if (bar == HBS) {
    const QLocale locale;
    s1 = locale.toString(region->V1, 'f', 1) + QStringLiteral(" - ") +
         locale.toString(region->V2, 'f', 1);
  } else {
    s1 = QStringLiteral("%1 - %2").arg(std::llround(region->V1)).arg(std::llround(region->V2));
  }
  const int width = 300;
  const int h = TMyHintWindow::CalcHintHeight(width, s1, region->Text);
  QPoint at;
  if (bar == VBS || bar == VB) {
    // VBS stands in the right column, so its hint opens leftwards: 300 wide plus a gap of 20 gives
    // x - 320.
    at = bar->mapToGlobal(QPoint(bar == VBS ? x - 320 : x + 20, y));
    const QRect screen = bar->screen() ? bar->screen()->geometry() : QRect(0, 0, 1920, 1080);
    // Centred on y, then raised if the lower edge would pass the screen: with h 200, bottom 1079
    // and y 1000, 900 becomes 879.
    at.setY(std::min(at.y() - h / 2, screen.bottom() - h));
  } else if (bar == HB) {
    at = bar->mapToGlobal(QPoint(x - 150, y + 20));
  } else {
    at = bar->mapToGlobal(QPoint(x - 150, static_cast<int>(bar->BarRect().top()) - h - 2));
  }
  FHint.ActivateHint(at.x(), at.y(), width, s1, region->Text);
}

}  // namespace velmora
