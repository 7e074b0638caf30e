/*
 * Turns control word names into keywords, and keywords into the class that decides how the reader
 * treats their group. The reader looks a name up, asks for its class and then switches on the
 * keyword, going back to the name for special characters. These are pure lookups in constant
 * tables and share no state with the reader. A word missing from the table has no effect of its
 * own, but its group is skipped when it follows \*.
 */
#include "platform/richtext/rtf_keywords.h"

#include <QHash>

namespace velmora::richtext {
namespace {

using K = RtfKeyword;

const QHash<QByteArray, RtfKeyword>& Keywords() {
  // clang-format off
  static const QHash<QByteArray, RtfKeyword> table = {
      {"ansicpg", K::ansicpg}, {"mac", K::mac}, {"pc", K::pc}, {"pca", K::pca},
      {"deff", K::deff}, {"uc", K::uc}, {"u", K::u},
      {"fonttbl", K::fonttbl}, {"colortbl", K::colortbl}, {"pict", K::pict},
      {"fcharset", K::fcharset}, {"red", K::red}, {"green", K::green}, {"blue", K::blue},
      {"pngblip", K::pngblip}, {"jpegblip", K::jpegblip}, {"emfblip", K::unsupportedblip},
      {"wmetafile", K::unsupportedblip}, {"macpict", K::unsupportedblip},
      {"pmmetafile", K::unsupportedblip}, {"dibitmap", K::unsupportedblip},
      {"wbitmap", K::unsupportedblip}, {"picw", K::picw}, {"pich", K::pich},
      {"picwgoal", K::picwgoal}, {"pichgoal", K::pichgoal}, {"picscalex", K::picscalex},
      {"picscaley", K::picscaley},
      {"plain", K::plain}, {"f", K::f}, {"fs", K::fs}, {"b", K::b}, {"i", K::i},
      {"strike", K::strike}, {"striked", K::strike}, {"v", K::v}, {"ul", K::ul},
      {"ulnone", K::ulnone}, {"uld", K::uldot}, {"ulldash", K::uldash}, {"uldash", K::uldash},
      {"uldashd", K::uldash}, {"uldashdd", K::uldash}, {"ulwave", K::ulwave},
      {"ulhwave", K::ulwave}, {"ululdbwave", K::ulwave}, {"uldb", K::ul}, {"ulth", K::ul},
      {"ulw", K::ul}, {"ulthd", K::uldot}, {"ulthdash", K::uldash}, {"cf", K::cf},
      {"cb", K::cb}, {"chcbpat", K::cb}, {"highlight", K::cb}, {"super", K::super},
      {"sub", K::sub}, {"nosupersub", K::nosupersub}, {"tab", K::tab}, {"line", K::line},
      {"emdash", K::special}, {"endash", K::special}, {"bullet", K::special},
      {"lquote", K::special}, {"rquote", K::special}, {"ldblquote", K::special},
      {"rdblquote", K::special}, {"emspace", K::special}, {"enspace", K::special},
      {"qmspace", K::special}, {"zwj", K::special}, {"zwnj", K::special},
      {"ltrmark", K::special}, {"rtlmark", K::special}, {"zwbo", K::special},
      {"pard", K::pard}, {"ql", K::ql}, {"qr", K::qr}, {"qc", K::qc}, {"qj", K::qj},
      {"li", K::li}, {"lin", K::li}, {"ri", K::ri}, {"rin", K::ri}, {"fi", K::fi},
      {"sb", K::sb}, {"sa", K::sa}, {"sl", K::sl}, {"slmult", K::slmult}, {"intbl", K::intbl},
      {"itap", K::itap}, {"pagebb", K::pagebb}, {"par", K::par}, {"sect", K::par},
      {"page", K::page},
      {"trowd", K::trowd}, {"trgaph", K::trgaph}, {"trleft", K::trleft}, {"trql", K::trql},
      {"trqc", K::trqc}, {"trqr", K::trqr}, {"cellx", K::cellx}, {"clbrdrt", K::clbrdrt},
      {"clbrdrl", K::clbrdrl}, {"clbrdrb", K::clbrdrb}, {"clbrdrr", K::clbrdrr},
      {"trbrdrt", K::trbrdrt}, {"trbrdrl", K::trbrdrl}, {"trbrdrb", K::trbrdrb},
      {"trbrdrr", K::trbrdrr}, {"trbrdrh", K::trbrdrh}, {"trbrdrv", K::trbrdrv},
      {"brdrt", K::paraborder}, {"brdrb", K::paraborder}, {"brdrl", K::paraborder},
      {"brdrr", K::paraborder}, {"box", K::paraborder}, {"brdrbtw", K::paraborder},
      {"brdrbar", K::paraborder}, {"brdrs", K::brdrstyle}, {"brdrth", K::brdrstyle},
      {"brdrsh", K::brdrstyle}, {"brdrdb", K::brdrstyle}, {"brdrdot", K::brdrstyle},
      {"brdrdash", K::brdrstyle}, {"brdrhair", K::brdrstyle}, {"brdrtriple", K::brdrstyle},
      {"brdrdashsm", K::brdrstyle}, {"brdrdashd", K::brdrstyle}, {"brdrdashdd", K::brdrstyle},
      {"brdrinset", K::brdrstyle}, {"brdroutset", K::brdrstyle}, {"brdrframe", K::brdrstyle},
      {"brdrnone", K::brdrnone}, {"brdrnil", K::brdrnone}, {"brdrtbl", K::brdrnone},
      {"brdrw", K::brdrw}, {"brdrcf", K::brdrcf}, {"clcbpat", K::clcbpat},
      {"clvertalt", K::clvertalt}, {"clvertalc", K::clvertalc}, {"clvertalb", K::clvertalb},
      {"clmgf", K::clmgf}, {"clmrg", K::clmrg}, {"clvmgf", K::clvmgf}, {"clvmrg", K::clvmrg},
      {"cell", K::cell}, {"row", K::row}, {"nestcell", K::nestcell},
      {"nesttableprops", K::nesttableprops}, {"nonesttables", K::skippedDestination},
      {"shp", K::shp}, {"shpinst", K::shpinst}, {"sn", K::sn}, {"sv", K::sv},
      {"shprslt", K::shprslt}, {"shpleft", K::shpleft}, {"shptop", K::shptop},
      {"shpright", K::shpright}, {"shpbottom", K::shpbottom},
      // Destinations whose text is the visible part: field results, list numbers, the
      // pictures of shapes and objects.
      {"shppict", K::readDestination}, {"fldrslt", K::readDestination},
      {"listtext", K::readDestination}, {"pntext", K::readDestination},
      {"result", K::readDestination}, {"field", K::readDestination},
      // Destinations that hold no visible text of the body.
      {"stylesheet", K::skippedDestination}, {"info", K::skippedDestination},
      {"header", K::skippedDestination}, {"headerl", K::skippedDestination},
      {"headerr", K::skippedDestination}, {"headerf", K::skippedDestination},
      {"footer", K::skippedDestination}, {"footerl", K::skippedDestination},
      {"footerr", K::skippedDestination}, {"footerf", K::skippedDestination},
      {"footnote", K::skippedDestination}, {"annotation", K::skippedDestination},
      {"pn", K::skippedDestination}, {"fldinst", K::skippedDestination},
      {"nonshppict", K::skippedDestination}, {"shptxt", K::skippedDestination},
      {"objdata", K::skippedDestination}, {"objclass", K::skippedDestination},
      {"txe", K::skippedDestination}, {"xe", K::skippedDestination},
      {"tc", K::skippedDestination}, {"do", K::skippedDestination},
      {"listtable", K::skippedDestination}, {"listoverridetable", K::skippedDestination},
      {"revtbl", K::skippedDestination}, {"rsidtbl", K::skippedDestination},
      {"filetbl", K::skippedDestination}, {"pgdsctbl", K::skippedDestination},
      {"xmlnstbl", K::skippedDestination}, {"generator", K::skippedDestination},
      {"themedata", K::skippedDestination}, {"colorschememapping", K::skippedDestination},
      {"latentstyles", K::skippedDestination}, {"datastore", K::skippedDestination},
      {"bkmkstart", K::skippedDestination}, {"bkmkend", K::skippedDestination},
      {"private", K::skippedDestination}, {"template", K::skippedDestination},
      {"userprops", K::skippedDestination}, {"docvar", K::skippedDestination},
      {"mmath", K::skippedDestination}, {"atnid", K::skippedDestination},
      {"atnauthor", K::skippedDestination}, {"atrfstart", K::skippedDestination},
      {"atrfend", K::skippedDestination}, {"comment", K::skippedDestination},
  };
  // clang-format on
  return table;
}

}  // namespace

// An unknown name is normal input, not an error. It gives RtfKeyword::unknown, which
// ClassOfRtfKeyword() treats as Plain: \foo alone is ignored while the text of its group is still
// read, but {\*\foo ...} is dropped whole.
RtfKeyword LookUpRtfKeyword(const QByteArray& word) {
  return Keywords().value(word, RtfKeyword::unknown);
}

// Decides the fate of the group in which the word stands. A skipped destination is dropped with or
// without \*, a read destination is read in both cases, and a plain word costs its group only
// after \*. For example, {\*\shppict ...} is read for its picture, {\generator ...} is dropped,
// and \b goes on to the format handlers.
RtfKeywordClass ClassOfRtfKeyword(RtfKeyword keyword) {
  switch (keyword) {
    case K::skippedDestination:
      return RtfKeywordClass::SkippedDestination;
    // RTF writes some of these after \*, \shpinst for one. A destination that falls to the default
    // instead would lose its whole group whenever \* precedes it, so a new destination to be read
    // has to be listed here.
    case K::readDestination:
    case K::shpinst:
    case K::shprslt:
    case K::nesttableprops:
    case K::fonttbl:
    case K::colortbl:
    case K::pict:
      return RtfKeywordClass::ReadDestination;
    default:
      return RtfKeywordClass::Plain;
  }
}

// Needs the name because the whole family shares one keyword: \emdash and \bullet both arrive as
// special, and the name alone tells U+2014 from U+2022. A name added to the family in Keywords()
// needs an entry here too.
char16_t RtfSpecialCharacter(const QByteArray& word) {
  static const QHash<QByteArray, char16_t> table = {
      {"emdash", 0x2014},  {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
      {"rquote", 0x2019},  {"ldblquote", 0x201c}, {"rdblquote", 0x201d}, {"emspace", 0x2003},
      {"enspace", 0x2002}, {"qmspace", 0x2005},   {"zwj", 0x200d},       {"zwnj", 0x200c},
      {"ltrmark", 0x200e}, {"rtlmark", 0x200f},   {"zwbo", 0x200b},
  };
  // A special word without an entry becomes a blank, which keeps the text on either side apart.
  return table.value(word, u' ');
}

}  // namespace velmora::richtext
