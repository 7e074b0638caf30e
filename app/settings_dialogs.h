#pragma once

// The two dialogs of the settings menu: `TfmLanguage` picks the language of the texts,
// `TfmDevice` the beat source of the sessions from a list of device entries.

#include <QDialog>
#include <QStringList>

#include <optional>
#include <vector>

#include "app/device_entries.h"

class QLabel;
class QListWidget;

namespace velmora {

// A list with OK and Cancel; what the list holds is the caller's.
class TfmChoiceList : public QDialog {
  Q_OBJECT

 public:
  TfmChoiceList(const char* objectName, QWidget* parent);

  QListWidget* List() const { return list_; }
  QLabel* Note() const { return note_; }

 protected:
  // Shows `items` with `current` selected; the row chosen, none when cancelled.
  std::optional<int> Choose(const QStringList& items, int current);

 private:
  QListWidget* list_;
  QLabel* note_;
};

class TfmLanguage : public TfmChoiceList {
  Q_OBJECT

 public:
  explicit TfmLanguage(QWidget* parent = nullptr);

  // The language chosen among `languages` (workbook names), none when cancelled.
  std::optional<QString> Execute(const QStringList& languages, const QString& current);
};

class TfmDevice : public TfmChoiceList {
  Q_OBJECT

 public:
  explicit TfmDevice(QWidget* parent = nullptr);

  std::optional<TDeviceChoice> Execute(const std::vector<TDeviceEntry>& entries,
                                       const TDeviceChoice& current);
};

// How a workbook's language name is shown: its own name, then the workbook's
// ("Русский (Russian)"); the workbook's name alone when Qt does not know it.
QString LanguageCaption(const QString& name);

}  // namespace velmora
