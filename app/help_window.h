#pragma once

// The user manual inside the program: its pages, pictures and links shown by Qt's text
// browser, so that help works offline and with no web browser installed. "Open in
// browser" hands the same page to the desktop's browser where there is one.

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace velmora {

class THelpWindow : public QWidget {
  Q_OBJECT

 public:
  // `manualFile`: the start page (ManualFile()); the window says so when it is empty.
  explicit THelpWindow(const QString& manualFile, QWidget* parent = nullptr);

  // Shows the page's section `anchor` ("review", empty for the top).
  void ShowSection(const QString& anchor);
  QTextBrowser* Browser() const { return browser_; }

 private:
  void OpenInBrowser();

  QUrl home_;
  QTextBrowser* browser_;
  QToolButton* back_;
  QToolButton* forward_;
};

}  // namespace velmora
