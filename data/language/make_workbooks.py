#!/usr/bin/python3
"""Builds the language workbooks (Excel 97-2003, .xls) from their text sources.

usage: make_workbooks.py OUTDIR SOURCE.tsv...

Each source is UTF-8 text: a header row ("ID" and one column per language, e.g.
"ID<TAB>Russian<TAB>English"), then one row per text identifier. Lines starting with
"#" and empty lines are notes for the reader and are left out. Values are written
exactly as they stand (blanks included); "^n" is the program's line break. Every
source becomes OUTDIR/<name>.xls with one sheet, active on opening. Identifiers must
be unique across all sources (Latin letter case ignored), because the program keeps
only the first one it reads.
"""

import os
import sys

import xlwt


def read_source(path):
    rows = []
    with open(path, encoding="utf-8", newline="") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if rows and len(fields) != len(rows[0][1]):
                sys.exit(f"{path}:{number}: {len(fields)} columns, the header has {len(rows[0][1])}")
            rows.append((number, fields))
    if not rows or "ID" not in rows[0][1]:
        sys.exit(f"{path}: the first row must be the header with an \"ID\" column")
    return rows


def check_identifiers(sources):
    seen = {}
    for path, rows in sources:
        id_column = rows[0][1].index("ID")
        for number, fields in rows[1:]:
            key = fields[id_column]
            if not key or key != key.strip():
                sys.exit(f"{path}:{number}: empty identifier or blanks around it")
            folded = key.upper()
            if folded in seen:
                sys.exit(f"{path}:{number}: {key} repeats {seen[folded]}")
            seen[folded] = f"{path}:{number}"


def write_workbook(rows, out_path):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Language")
    for r, (_, fields) in enumerate(rows):
        for c, value in enumerate(fields):
            if value:
                sheet.write(r, c, value)
    book.set_active_sheet(0)
    tmp = out_path + ".tmp"
    book.save(tmp)
    os.replace(tmp, out_path)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    out_dir = argv[1]
    sources = [(path, read_source(path)) for path in argv[2:]]
    check_identifiers(sources)
    os.makedirs(out_dir, exist_ok=True)
    for path, rows in sources:
        name = os.path.splitext(os.path.basename(path))[0]
        write_workbook(rows, os.path.join(out_dir, name + ".xls"))


if __name__ == "__main__":
    main(sys.argv)
