// Builds the report templates shipped in "Language/": each source "<Name>.html" (the
// reviewable form, plain HTML that Qt's rich text reads) becomes "<Name>.rtf", written by
// the program's own RTF writer, so the templates read back exactly as the program writes.
//
//   make_templates OUTDIR SOURCE.html...
//
// A source whose text holds no placeholder ("$...$") is refused: it would fill nothing.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextDocument>
#include <cstdio>

#include "platform/richtext/rtf_writer.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: make_templates OUTDIR SOURCE.html...\n");
    return 2;
  }
  const QString outDir = args[1];
  for (qsizetype i = 2; i < args.size(); ++i) {
    QFile source(args[i]);
    if (!source.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "%s: cannot be read\n", qPrintable(args[i]));
      return 1;
    }
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    document.setHtml(QString::fromUtf8(source.readAll()));
    static const QRegularExpression placeholder(QStringLiteral("\\$[A-Za-z_%]+\\$"));
    if (!document.toPlainText().contains(placeholder)) {
      std::fprintf(stderr, "%s: no placeholder in the text\n", qPrintable(args[i]));
      return 1;
    }
    const QString out =
        outDir + u'/' + QFileInfo(args[i]).completeBaseName() + QStringLiteral(".rtf");
    if (!velmora::richtext::SaveRtfFile(out, document)) {
      std::fprintf(stderr, "%s: cannot be written\n", qPrintable(out));
      return 1;
    }
  }
  return 0;
}
