/*
 * Replaces unusable characters one for one, so the length stays, but different texts can give the
 * same name: "a:b" and "a?b" both become "a_b".
 */
#include "storage/valid_file_name.h"

namespace velmora {

QString ValidFileName(const QString& text) {
  QString result = text;
  for (QChar& c : result) {
    switch (c.unicode()) {
      case u'"':
      case u'*':
      case u'/':
      case u':':
      case u'<':
      case u'>':
      case u'?':
      case u'\\':
      case u'|':
      case u'\0':
        c = u'_';
        break;
      default:
        break;
    }
  }
  return result;
}

}  // namespace velmora
