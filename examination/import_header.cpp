#include "examination/import_header.h"

#include <QStringDecoder>
#include <string>
#include <string_view>

#include "interchange/rr_import.h"

namespace velmora {

QStringList ImportHeader(const QByteArray& bytes) {
  QStringList names;
  for (const std::string& name : RRImportColumns(
           std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
    // A name may begin with a byte-order mark (one not at the start of the file): keep it,
    // or the name chosen would not be the parser's.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    names.append(decoder(QByteArrayView(name.data(), static_cast<qsizetype>(name.size()))));
  }
  return names;
}

}  // namespace velmora
