/*
 * Builds a tool bar over a rich-text editor and moves one examination's notes between that editor
 * and a file in the examination folder. The buttons are the editor's own actions, which get just
 * their icons and translated texts here. The editor's modified flag links loading and saving: Load
 * clears it, and SaveIfModified writes only while it is set. When examinations change, the old
 * notes are therefore saved before the new ones are loaded.
 */
#include "app/notes_page.h"

#include <QAction>
#include <QGuiApplication>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/toolbar_icons.h"
#include "platform/richtext/rich_text_editor.h"
#include "storage/lang.h"

namespace velmora {

TNotesPage::TNotesPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("NotesPage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  rveRR = new richtext::RichTextEditor(this);
  rveRR->setObjectName(QStringLiteral("rveRR"));
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(11);
  rveRR->document()->setDefaultFont(font);
  QPalette pal = rveRR->palette();
  pal.setColor(QPalette::Base, Qt::white);
  rveRR->setPalette(pal);
  rveRR->setPrintJobTitle(QGuiApplication::applicationDisplayName());

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbNotes"));
  bar->setIconSize(QSize(24, 24));
  struct TButton {
    QAction* action;
    TToolbarIcon icon;
    const char16_t* id;
    const char* hint;
  };
  const TButton buttons[] = {
      {rveRR->saveAction(), TToolbarIcon::NotesSave, u"mf.notes.btn1",
       "Сохранить в файл (Microsoft Word)"},
      {rveRR->copyAction(), TToolbarIcon::NotesCopy, u"mf.notes.btn2",
       "Копировать выделенный фрагмент в буфер обмена"},
      {rveRR->pasteAction(), TToolbarIcon::NotesPaste, u"mf.notes.btn3",
       "Вставить из буфера обмена"},
      {rveRR->printAction(), TToolbarIcon::NotesPrint, u"mf.notes.btn4", "Распечатать заключение"},
  };
  for (const TButton& b : buttons) {
    // The Russian text is the fallback handed to LangText along with the ID.
    const QString hint = LangText(b.id, QString::fromUtf8(b.hint));
    b.action->setIcon(MakeToolbarIcon(b.icon));
    b.action->setText(hint);
    b.action->setToolTip(hint);
    bar->addAction(b.action);
    if (b.icon == TToolbarIcon::NotesSave || b.icon == TToolbarIcon::NotesPaste) {
      bar->addSeparator();
    }
  }
  layout->addWidget(bar);
  layout->addWidget(rveRR, 1);
}

void TNotesPage::Load(const QString& seanceFolder) {
  if (seanceFolder.isEmpty()) {
    rveRR->clear();
    rveRR->setModified(false);
    return;
  }
  // The file name is appended directly, so the folder must end with a separator.
  rveRR->loadNotes(seanceFolder + QString::fromUtf16(kNotesFileName));
  // Loaded text must not count as an edit, or it would be written back on leaving.
  rveRR->setModified(false);
}

bool TNotesPage::SaveIfModified(const QString& seanceFolder) {
  if (seanceFolder.isEmpty() || !rveRR->isModified()) {
    return true;
  }
  if (!rveRR->saveNotes(seanceFolder + QString::fromUtf16(kNotesFileName))) {
    return false;
  }
  rveRR->clear();
  rveRR->setModified(false);
  return true;
}

}  // namespace velmora
