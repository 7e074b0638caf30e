/*
 * Produces one report for an examination folder without any window. LoadReportLanguage supplies
 * texts, locale and template folder; BuildReportJob then reads the participant's card and fills
 * the document, either from the trend charts or from a recording it loads and analyses through
 * ReviewDocument. Failures come back as false with a single line of text.
 */
#include "review/report_tool.h"

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

#include "examination/examination_layout.h"
#include "review/dynamics_model.h"
#include "review/report_charts.h"
#include "review/review_document.h"
#include "storage/info_file.h"
#include "storage/language_loader.h"
#include "storage/name_value_lines.h"
#include "storage/program_paths.h"

namespace velmora {
namespace {

// Text and number are set together: height "178" gives 178, while "178.5" keeps its text but gives
// the number 0. Unknown keys are ignored.
void SetCardValue(TReportCard& card, const QString& key, const QString& value) {
  const QString k = key.trimmed().toLower();
  const auto number = [](const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;  // a field that does not read as a number counts as empty
  };
  if (k == u"name") {
    card.Name = value;
  } else if (k == u"age") {
    card.Age = value;
  } else if (k == u"height" || k == u"antro1") {
    card.HeightText = value;
    card.Height = number(value);
  } else if (k == u"weight" || k == u"antro5") {
    card.WeightText = value;
    card.Weight = number(value);
  }
}

}  // namespace

// The returned function holds a pointer to this object, so the language must outlive it and stay
// where it is.
TTextLookup TReportLanguage::Texts() const {
  return [this](QStringView id, const QString& builtIn) { return Table.Lookup(id, builtIn); };
}

TReportLanguage LoadReportLanguage(const QString& programFolder, const QString& languageName) {
  TLanguageLoad load = LoadLanguageFrom(WithTrailingSeparator(programFolder), languageName);
  TReportLanguage language;
  language.Folder = load.Folder;
  // A requested name wins over the one the loader reports, and the locale below follows from it.
  language.Name = languageName.isEmpty() ? load.Name : languageName;
  language.Table = std::move(load.Table);
  language.Warning = load.Warning;
  language.Locale = language.Name.compare(u"Russian", Qt::CaseInsensitive) == 0
                        ? QLocale(QLocale::Russian, QLocale::Russia)
                        : QLocale(QLocale::English, QLocale::UnitedKingdom);
  // Looks texts up in the table, so it has to come after the table has been moved in.
  language.JobTitle = language.Table.Lookup(u"app.title", QStringLiteral("Velmora")) +
                      QStringLiteral(" - ") + ConclusionText(language.Texts(), u"svf.print.concl");
  return language;
}

TReportCard ReadParticipantCard(const QString& examinationFolder,
                                const QList<QPair<QString, QString>>& overrides) {
  TReportCard card;
  QDir parent(examinationFolder);
  if (parent.cdUp()) {
    const QStringList lines =
        ReadInfoFile(parent.filePath(QString::fromUtf16(kInfoFileName))).Lines;
    // Values missing from the file leave the card's defaults alone. The overrides below are
    // applied even when empty, so an empty "age" wipes a stored 34.
    for (const char16_t* name : {u"Name", u"Age", u"Antro1", u"Antro5"}) {
      const QString stored = ValueOfName(lines, QStringView(name));
      if (!stored.isEmpty())
        SetCardValue(card, QString::fromUtf16(name), UnescapeInfoValue(stored));
    }
  }
  for (const auto& [key, value] : overrides)
    SetCardValue(card, key, value);
  return card;
}

bool BuildReportJob(const TReportJob& job, const QString& examinationFolder,
                    const TReportLanguage& language, QTextDocument* document, QString* error) {
  const QString folder = QFileInfo(examinationFolder).absoluteFilePath() + u'/';
  const TReportCard card = ReadParticipantCard(folder, job.Participant);
  const TTextLookup texts = language.Texts();
  QString notice;
  TTemplateStatus status;
  if (job.Dynamics) {
    TTrendCharts charts = MakeTrendCharts(texts);
    status = BuildDynamicsReport(document, folder, card, charts, language.Folder, language.Name,
                                 language.Locale, texts, &notice);
  } else {
    const QString prefix = StagePrefix(folder, job.Stage);
    // Load returns no status, so a missing recording has to be caught before it.
    if (!QFileInfo::exists(prefix + QLatin1String(kRRRecordName))) {
      *error = QDir::toNativeSeparators(prefix + QLatin1String(kRRRecordName)) +
               QStringLiteral(": no such recording");
      return false;
    }
    ReviewDocument recording;
    // The sign of the ECG does not matter here, since the report input is taken from the beats and
    // their analysis.
    recording.Load(prefix, false);
    status = BuildReport(document, ReportInputOf(recording, card, texts), language.Folder,
                         language.Name, language.Locale, texts, &notice);
  }
  // Both branches end here, with `notice` holding the reason when the template was not loaded.
  if (status != TTemplateStatus::Loaded) {
    *error = QDir::toNativeSeparators(examinationFolder) + QStringLiteral(": ") + notice;
    return false;
  }
  return true;
}

}  // namespace velmora
