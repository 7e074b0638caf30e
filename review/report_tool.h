#pragma once

// What the command-line report tool does for one examination folder, kept here beside the
// review's code it reuses: the card from the participant's "Info.txt", the recording loaded
// and analysed as the review does, the pictures, the template filled.

#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>

#include "review/conclusion.h"
#include "review/report_builder.h"
#include "review/report_output.h"
#include "storage/language_table.h"

class QTextDocument;

namespace velmora {

enum class TReportFormat { Pdf, Rtf };

struct TReportJob {
  int Stage = 0;          // 0 or 1: the examination itself; 2 ... 6: that stage
  bool Dynamics = false;  // the course's dynamics instead
  QList<QPair<QString, QString>> Participant;  // card values given on the command line
  TReportFormat Format = TReportFormat::Pdf;
};

struct TReportLanguage {
  QString Folder;  // with a trailing "/"; empty when none was found
  QString Name;
  TLanguageTable Table;
  QString Warning;
  QLocale Locale;    // numbers of the report's own texts ("$IMT$")
  QString JobTitle;  // application title, " - ", "svf.print.concl"
  TTextLookup Texts() const;
};

TReportLanguage LoadReportLanguage(const QString& programFolder, const QString& languageName);

// The card of the participant who owns the examination folder ("Info.txt" of its parent:
// "Name", "Age", "Antro1" height, "Antro5" weight), then the given values on top (keys
// name, age, height, weight in any letter case, or those of "Info.txt").
TReportCard ReadParticipantCard(const QString& examinationFolder,
                                const QList<QPair<QString, QString>>& overrides);

// Builds the report of the job for the examination folder into `document`. False with a
// one-line `error` when there is no recording or the template cannot be used.
bool BuildReportJob(const TReportJob& job, const QString& examinationFolder,
                    const TReportLanguage& language, QTextDocument* document, QString* error);

}  // namespace velmora
