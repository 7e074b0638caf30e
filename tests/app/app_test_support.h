#pragma once

// Helpers of the window tests: a program folder in a temporary directory with the shipped
// language workbooks, and answers to the modal boxes a command opens.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "tests/support/session_support.h"

namespace velmora::testing {

using TTestClock = TManualClock;

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    f.write(bytes);
  }
}

// A program folder: "Language/" with the shipped workbooks, "options.ini" as given.
inline QString MakeProgramFolder(const QTemporaryDir& root, const QByteArray& language,
                                 const QByteArray& options) {
  const QString program = root.path() + QStringLiteral("/program/");
  QDir().mkpath(program + QStringLiteral("Language"));
  const QDir shipped(QStringLiteral(VELMORA_PROGRAM_DIR "/Language"));
  for (const QString& name : shipped.entryList({QStringLiteral("*.xls")}, QDir::Files)) {
    QFile::remove(program + QStringLiteral("Language/") + name);
    QFile::copy(shipped.filePath(name), program + QStringLiteral("Language/") + name);
  }
  WriteBytes(program + QStringLiteral("Language/language.ini"), "Language=" + language + "\r\n");
  WriteBytes(program + QStringLiteral("options.ini"), options);
  return program;
}

// Runs `act` on the next modal window that opens (within `timeoutMs`); returns a flag
// that tells whether it came.
inline std::shared_ptr<bool> OnNextModal(std::function<void(QWidget*)> act, int timeoutMs = 5000) {
  auto came = std::make_shared<bool>(false);
  auto* timer = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, clock, act, came, timeoutMs] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible()) {
      timer->stop();
      timer->deleteLater();
      delete clock;
      *came = true;
      act(modal);
    } else if (clock->elapsed() > timeoutMs) {
      timer->stop();
      timer->deleteLater();
      delete clock;
    }
  });
  timer->start();
  return came;
}

// Presses the button of a message box.
inline void Press(QWidget* modal, QMessageBox::StandardButton button) {
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    box->button(button)->click();
  }
}

// The text of the message box, then presses `button`.
inline std::shared_ptr<QString> AnswerBox(QMessageBox::StandardButton button) {
  auto text = std::make_shared<QString>();
  OnNextModal([text, button](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      *text = box->text();
    }
    Press(modal, button);
  });
  return text;
}

}  // namespace velmora::testing
