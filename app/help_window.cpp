/*
 * Shows a local manual in a text browser with buttons for back, forward, the start page and the
 * desktop's browser. The constructor stores the start page in `home_`, and ShowSection builds its
 * addresses from it, so an empty `home_` marks a window without a manual. The browser keeps the
 * history itself and switches the back and forward buttons through its signals.
 */
#include "app/help_window.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "storage/lang.h"

namespace velmora {

namespace {

QToolButton* Button(const QString& text, QWidget* parent, const char* name) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setObjectName(QLatin1String(name));
  return button;
}

}  // namespace

THelpWindow::THelpWindow(const QString& manualFile, QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("fmHelp"));
  setWindowTitle(LangText(u"help.caption", QStringLiteral("Руководство пользователя")));
  back_ = Button(LangText(u"help.back", QStringLiteral("Назад")), this, "btnBack");
  forward_ = Button(LangText(u"help.forward", QStringLiteral("Вперёд")), this, "btnForward");
  auto* contents =
      Button(LangText(u"help.contents", QStringLiteral("Содержание")), this, "btnContents");
  auto* external =
      Button(LangText(u"help.browser", QStringLiteral("Открыть в браузере")), this, "btnBrowser");
  // Both start disabled because there is no history yet; the browser's availability signals
  // connected below switch them later.
  back_->setEnabled(false);
  forward_->setEnabled(false);

  auto* bar = new QHBoxLayout;
  bar->addWidget(back_);
  bar->addWidget(forward_);
  bar->addWidget(contents);
  bar->addStretch(1);
  bar->addWidget(external);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(browser_, 1);

  // Links inside the manual stay here; links to the web go to the desktop's browser.
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(true);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
  connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  // An empty anchor means the top of the start page. It is an ordinary page change for the
  // browser, so "back" can return from it.
  connect(contents, &QToolButton::clicked, this, [this] { ShowSection(QString()); });
  connect(external, &QToolButton::clicked, this, &THelpWindow::OpenInBrowser);

  // `home_` stays empty on this path, which makes ShowSection do nothing, and the two buttons that
  // need a page are switched off.
  if (manualFile.isEmpty()) {
    external->setEnabled(false);
    contents->setEnabled(false);
    browser_->setPlainText(
        LangText(u"help.missing", QStringLiteral("Руководство не найдено: в папке программы нет "
                                                 "папки Manual. Установите программу заново.")));
  } else {
    home_ = QUrl::fromLocalFile(manualFile);
    browser_->setSource(home_);
  }
  resize(980, 760);
}

void THelpWindow::ShowSection(const QString& anchor) {
  if (home_.isEmpty())
    return;
  // Works on a copy, so `home_` never gets a fragment: the anchor "review" gives the start page's
  // address ending in "#review", and the next call begins from the bare page again.
  QUrl url = home_;
  if (!anchor.isEmpty())
    url.setFragment(anchor);
  browser_->setSource(url);
  if (!anchor.isEmpty())
    browser_->scrollToAnchor(anchor);
}

void THelpWindow::OpenInBrowser() {
  // Hands over the page being read, which may differ from the start page after following links. If
  // the desktop cannot open it, the message gives its path as a local file, so the reader can
  // still find it.
  const QUrl page = browser_->source().isEmpty() ? home_ : browser_->source();
  if (!QDesktopServices::openUrl(page)) {
    QMessageBox::information(
        this, windowTitle(),
        LangText(u"help.nobrowser",
                 QStringLiteral("Браузер не найден. Руководство открыто в этом окне; его файл: %1"))
            .arg(page.toLocalFile()));
  }
}

}  // namespace velmora
