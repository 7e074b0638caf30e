/*
 * Shows a list of choices in a modal dialog and hands back the chosen entry, or nothing when
 * cancelled. The base class builds the widgets and deals in row numbers; the language and device
 * dialogs turn their entries into captions and the row back into an entry. This works because
 * captions are added one per entry and in the same order, which any change must keep.
 */
#include "app/settings_dialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt_translations.h"
#include "storage/lang.h"

namespace velmora {

TfmChoiceList::TfmChoiceList(const char* objectName, QWidget* parent) : QDialog(parent) {
  setObjectName(QLatin1StringView(objectName));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lbChoices"));
  list_->setMinimumSize(440, 160);
  list_->setSpacing(2);
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("lblNote"));
  note_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(LangText(u"set.btn.cancel", QStringLiteral("Отмена")),
                                           QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // A double click on an item accepts the dialog just as OK does.
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addWidget(note_);
  layout->addWidget(buttons);
}

// The list is refilled on each call, so one dialog object can be shown repeatedly.
std::optional<int> TfmChoiceList::Choose(const QStringList& items, int current) {
  list_->clear();
  list_->addItems(items);
  // A negative `current` means no known choice, and the first row is selected instead.
  list_->setCurrentRow(current >= 0 ? current : 0);
  list_->setFocus();
  // With an empty list no row becomes current, so even OK gives no choice.
  if (exec() != QDialog::Accepted || list_->currentRow() < 0) {
    return std::nullopt;
  }
  return list_->currentRow();
}

// For "Russian" Qt's own name is "русский", which gives "Русский (Russian)".
QString LanguageCaption(const QString& name) {
  const std::optional<QLocale::Language> language = LanguageOfName(name);
  if (!language) {
    return name;
  }
  QString own = QLocale(*language).nativeLanguageName();
  // English is its own name ("American English" would name a variant).
  if (own.isEmpty() || own.contains(name, Qt::CaseInsensitive)) {
    return name;
  }
  // The first character exists, since an empty name has already returned above.
  own[0] = own[0].toUpper();
  return own + QStringLiteral(" (") + name + u')';
}

TfmLanguage::TfmLanguage(QWidget* parent) : TfmChoiceList("fmLanguage", parent) {
  setWindowTitle(LangText(u"set.lang.caption", QStringLiteral("Язык программы")));
  Note()->setText(
      LangText(u"set.lang.note", QStringLiteral("Выбранный язык действует со следующего запуска "
                                                "программы.")));
}

std::optional<QString> TfmLanguage::Execute(const QStringList& languages, const QString& current) {
  QStringList captions;
  // Stays -1 when the current language is not among those offered, and Choose then starts at the
  // first row.
  int shown = -1;
  for (const QString& name : languages) {
    if (name.compare(current, Qt::CaseInsensitive) == 0) {
      // The caption is appended after this, so the size so far is this language's row.
      shown = static_cast<int>(captions.size());
    }
    captions << LanguageCaption(name);
  }
  const std::optional<int> row = Choose(captions, shown);
  if (!row) {
    return std::nullopt;
  }
  return languages[*row];
}

TfmDevice::TfmDevice(QWidget* parent) : TfmChoiceList("fmDevice", parent) {
  setWindowTitle(LangText(u"set.dev.caption", QStringLiteral("Устройство")));
  Note()->setText(
      LangText(u"set.dev.note", QStringLiteral("Выбор запоминается и действует с ближайшей сессии; "
                                               "файл options.ini не меняется.")));
}

std::optional<TDeviceChoice> TfmDevice::Execute(const std::vector<TDeviceEntry>& entries,
                                                const TDeviceChoice& current) {
  QStringList captions;
  for (const TDeviceEntry& entry : entries) {
    // The line break puts the detail under the caption within the same list row.
    captions << entry.Caption + u'\n' + entry.Detail;
  }
  const std::optional<int> row = Choose(captions, IndexOfChoice(entries, current));
  if (!row) {
    return std::nullopt;
  }
  return entries[static_cast<size_t>(*row)].Choice;
}

}  // namespace velmora
