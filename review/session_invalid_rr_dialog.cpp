/*
 * Builds a modal question with one label above two buttons, whose texts the caller supplies before
 * running it. Each button ends the dialog with its own result code, and the caller compares that
 * code.
 */
#include "review/session_invalid_rr_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "storage/lang.h"

namespace velmora {

TfmSessionInvalidRR::TfmSessionInvalidRR(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("fmSessionInvalidRR"));
  // No built-in caption: the review sets it.
  setWindowTitle(LangText(u"SV.ArtefactsCaption"));

  sLabel1 = new QLabel(this);
  sLabel1->setObjectName(QStringLiteral("sLabel1"));
  sLabel1->setWordWrap(true);
  QFont bold = sLabel1->font();
  bold.setBold(true);
  sLabel1->setFont(bold);
  sButton1 = new QPushButton(this);
  sButton1->setObjectName(QStringLiteral("sButton1"));
  // Enter therefore chooses going back to editing, not acceptance.
  sButton1->setDefault(true);
  sButton1->setMinimumHeight(36);
  sButton2 = new QPushButton(this);
  sButton2->setObjectName(QStringLiteral("sButton2"));
  sButton2->setMinimumHeight(36);
  connect(sButton1, &QPushButton::clicked, this, [this] { done(kBackToEditing); });
  // Closing the window or pressing Escape ends with QDialog::Rejected, 0. That differs from
  // kAcceptAsItIs, 5, so only this button can accept the recording.
  connect(sButton2, &QPushButton::clicked, this, [this] { done(kAcceptAsItIs); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 16);
  layout->setSpacing(16);
  layout->addWidget(sLabel1);
  layout->addWidget(sButton1);
  layout->addWidget(sButton2);
  setMinimumWidth(460);
}

void TfmSessionInvalidRR::Arrange() {
  adjustSize();
}

}  // namespace velmora
