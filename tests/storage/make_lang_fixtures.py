#!/usr/bin/python3
"""Writes the small language workbooks the language tests read.

usage: make_lang_fixtures.py OUTDIR

Each workbook shows one thing the loader must get right; the tests copy the ones
they need into a temporary language folder.
"""

import os
import struct
import sys

import xlwt

BLANK = None  # an empty cell

WORKBOOKS = {
    # Header " id " with blanks and in lower case; an upper-case identifier; "^n" and
    # "^N"; an empty translation; blanks around a key and a value; number cells; a
    # duplicate; a blank ID in row 11 that hides the rows after it.
    "main.xls": {
        "sheets": [("Texts", [
            [" id ", "Russian", "English"],
            ["MF.CAPTION", "Главное окно", "Main window"],
            ["tw.break", "раз^nдва", "one^ntwo"],
            ["tw.upper", "раз^Nдва", "one^Ntwo"],
            ["tw.empty", "Пусто", BLANK],
            ["  tw.padded  ", " с пробелами ", " spaced "],
            [7, "семь", 7],
            ["tw.real", 1.5, 0.25],
            ["tw.dup", "первый", "first"],
            ["tw.dup", "второй", "second"],
            [BLANK, "пусто", "blank id"],
            ["tw.hidden", "скрыто", "hidden"],
        ])],
    },
    # The language column left of the ID column; a duplicate read after main.xls.
    "second.xls": {
        "sheets": [("Sheet1", [
            ["English", "Russian", "ID"],
            ["only second", "только во втором", "tw.second"],
            ["from second", "из второго", "tw.dup"],
        ])],
    },
    # Two sheets; the second was active when saved, and only it must be read.
    "active.xls": {
        "active": 1,
        "sheets": [
            ("Old", [["ID", "English"], ["tw.sheet", "first sheet"], ["tw.old", "old"]]),
            ("Current", [["ID", "English"], ["tw.sheet", "active sheet"]]),
        ],
    },
    # No "ID" header at all.
    "noid.xls": {
        "sheets": [("Sheet1", [["Key", "English"], ["tw.noid", "never read"]])],
    },
    # "ID" in column 255, the last one looked at; "English" only in column 256.
    "wide.xls": {
        "sheets": [("Sheet1", [[BLANK] * 254 + ["ID", "English"], [BLANK] * 254 + ["tw.wide", "x"]])],
    },
}


def write(path, spec):
    book = xlwt.Workbook(encoding="utf-8")
    for name, rows in spec["sheets"]:
        sheet = book.add_sheet(name)
        for r, row in enumerate(rows):
            for c, value in enumerate(row):
                if value is not BLANK:
                    sheet.write(r, c, value)
    active = spec.get("active", 0)
    book.set_active_sheet(active)
    for index in range(len(spec["sheets"])):
        book.get_sheet(index).set_selected(index == active)
    book.save(path)


def biff_record(kind, data):
    return struct.pack("<HH", kind, len(data)) + data


def mini_stream_workbook():
    """A compound file whose small workbook stream lies in the mini stream, as spreadsheet
    programs never write it but the format allows: sheets "A" and "\u0411", the second
    active. Only the globals records the active-sheet reader needs."""
    biff = b"".join([
        biff_record(0x0809, struct.pack("<HH", 0x0600, 0x0005) + bytes(12)),  # BOF
        biff_record(0x0085, struct.pack("<IBBBB", 0, 0, 0, 1, 0) + b"A"),  # BOUNDSHEET
        biff_record(0x0085, struct.pack("<IBBBB", 0, 0, 0, 1, 1) + "\u0411".encode("utf-16-le")),
        biff_record(0x003D, struct.pack("<HHHHHHHHH", 0, 0, 9000, 6000, 0x38, 1, 0, 1, 600)),
        biff_record(0x000A, b""),  # EOF
    ])
    mini = biff + bytes(-len(biff) % 64)
    mini_sectors = len(mini) // 64
    data_sectors = -(-len(mini) // 512)
    end, free = 0xFFFFFFFE, 0xFFFFFFFF
    # Sectors: 0 FAT, 1 directory, 2 mini FAT, 3.. the mini stream.
    fat = [0xFFFFFFFD, end, end] + [3 + i + 1 for i in range(data_sectors - 1)] + [end]
    fat += [free] * (128 - len(fat))
    minifat = [i + 1 for i in range(mini_sectors - 1)] + [end]
    minifat += [free] * (128 - len(minifat))

    def entry(name, kind, child, start, size):
        raw = name.encode("utf-16-le") + b"\0\0"
        return (raw.ljust(64, b"\0") + struct.pack("<HBB", len(raw), kind, 1)
                + struct.pack("<III", free, free, child) + bytes(16 + 4 + 16)
                + struct.pack("<IQ", start, size))

    directory = (entry("Root Entry", 5, 1, 3, len(mini)) + entry("Workbook", 2, free, 0, len(biff))
                 + bytes(256))
    header = (bytes([0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1]) + bytes(16)
              + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + bytes(6)
              + struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, 2, 1, end, 0)
              + struct.pack("<I", 0) + struct.pack("<108I", *([free] * 108)))
    assert len(header) == 512 and len(directory) == 512
    return (header + struct.pack("<128I", *fat) + directory + struct.pack("<128I", *minifat)
            + mini.ljust(data_sectors * 512, b"\0"))


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    os.makedirs(argv[1], exist_ok=True)
    for name, spec in WORKBOOKS.items():
        write(os.path.join(argv[1], name), spec)
    with open(os.path.join(argv[1], "mini.xls"), "wb") as f:
        f.write(mini_stream_workbook())


if __name__ == "__main__":
    main(sys.argv)
