#pragma once

// The RTF control words the reader acts on. Families of words with one meaning to us
// (border styles, special characters, picture kinds we cannot show) share one keyword.

#include <QByteArray>

namespace velmora::richtext {

// clang-format off
enum class RtfKeyword {
  unknown,
  // document
  ansicpg, mac, pc, pca, deff, uc, u,
  // destinations
  fonttbl, colortbl, pict, fcharset, red, green, blue,
  // pictures
  pngblip, jpegblip, unsupportedblip, picw, pich, picwgoal, pichgoal, picscalex, picscaley,
  // characters
  plain, f, fs, b, i, strike, v, ul, ulnone, uldot, uldash, ulwave, cf, cb, super, sub,
  nosupersub, tab, line, special,
  // paragraphs
  pard, ql, qr, qc, qj, li, ri, fi, sb, sa, sl, slmult, intbl, itap, pagebb, par, page,
  // tables
  trowd, trgaph, trleft, trql, trqc, trqr, cellx, clbrdrt, clbrdrl, clbrdrb, clbrdrr, trbrdrt,
  trbrdrl, trbrdrb, trbrdrr, trbrdrh, trbrdrv, paraborder, brdrstyle, brdrnone, brdrw, brdrcf,
  clcbpat, clvertalt, clvertalc, clvertalb, clmgf, clmrg, clvmgf, clvmrg, cell, row,
  // tables in table cells are flattened: cells become tab stops, rows paragraphs
  nestcell, nesttableprops,
  // shapes: pictures are read from the "pib" property of a shape's instructions
  shp, shpinst, sn, sv, shprslt, shpleft, shptop, shpright, shpbottom,
  // destinations read as text or skipped
  readDestination, skippedDestination,
};
// clang-format on

enum class RtfKeywordClass {
  Plain,               // acts on the current group
  ReadDestination,     // a destination we read, even after "\*"
  SkippedDestination,  // a destination whose group is skipped whole
};

RtfKeyword LookUpRtfKeyword(const QByteArray& word);
RtfKeywordClass ClassOfRtfKeyword(RtfKeyword keyword);
// The character of a keyword of the "special" family (\emdash, \bullet ...).
char16_t RtfSpecialCharacter(const QByteArray& word);

}  // namespace velmora::richtext
