"""Examination folders and record files written for the tests and the cohort benchmark,
in the layout README's "The database" describes (what the program writes)."""

from __future__ import annotations

import os
import struct
from pathlib import Path
from typing import Iterable, Sequence

import numpy as np

RECORD_HEADER = b"ECG DATA FILE\r\nVersion=1.01\r\nPatient=%s\r\n<DATA>\x00"


def write_record_file(path: Path, times_s: Sequence[float], values: Sequence[float],
                      owner: str = "Test") -> None:
    """A record file: the header, then (time, value) pairs of little-endian float32."""
    records = np.empty((len(times_s), 2), dtype="<f4")
    records[:, 0] = times_s
    records[:, 1] = values
    path.write_bytes(RECORD_HEADER % owner.encode("cp1251") + records.tobytes())


def write_beats(prefix: str, rr_ms: Sequence[float], excluded: Iterable[int] = ()) -> None:
    """A stage's beats as a recording writes them: RR.bfd with a beat at 0 and one at the
    end of each interval (its value the interval to the next beat), and badrr.dat of the
    1-based positions of the beats that start the excluded intervals."""
    rr = np.asarray(rr_ms, dtype=float)
    times = np.concatenate([[0.0], np.cumsum(rr)]) / 1000.0
    values = np.concatenate([rr, [0.0]])
    write_record_file(Path(os.fspath(prefix) + "RR.bfd"), times, values)
    positions = sorted(set(excluded))
    if positions:
        Path(os.fspath(prefix) + "badrr.dat").write_bytes(
            b"".join(b"%d\r\n" % (p + 1) for p in positions))


def write_info(folder: Path, values: dict[str, str]) -> None:
    folder.mkdir(parents=True, exist_ok=True)
    text = "".join(f"{k}={v}\r\n" for k, v in values.items())
    (folder / "Info.txt").write_bytes(text.encode("cp1251"))


def synthetic_rr(count: int, seed: int, mean: float = 850.0) -> np.ndarray:
    """A rhythm with respiratory (HF) and slower (LF) waves and noise, ms."""
    rng = np.random.default_rng(seed)
    beat = np.arange(count)
    rr = (mean + 40 * np.sin(2 * np.pi * beat / 4.3) + 30 * np.sin(2 * np.pi * beat / 11.0)
          + rng.normal(0, 15, count))
    return np.round(rr, 1)


def make_database(root: Path, participants: int, examinations: int, intervals: int,
                  stages: int = 1) -> list[Path]:
    """DB/DATA/StudentNNNN_PN/TestblockNNNN examinations with synthetic beats; the
    examination folders in order."""
    folders = []
    for p in range(participants):
        participant = root / "DATA" / f"Student{p + 1:04d}_P{p + 1}"
        write_info(participant, {"Name": f"P{p + 1}", "Surname": "Иванов", "Age": str(20 + p),
                                 "Gender": "M" if p % 2 else "W", "Antro1": "175",
                                 "Antro5": "70"})
        for e in range(examinations):
            folder = participant / f"Testblock{e + 1:04d}"
            kind = e % 2
            write_info(folder, {"Date": f"{e + 1:02d}-03-2026 10:{p % 60:02d}", "Status": "1",
                                "DataType": str(kind)})
            for stage in range(1, (stages if kind == 1 else 1) + 1):
                prefix = os.fspath(folder) + "/" + ("" if stage == 1 else f"{stage}_")
                rr = synthetic_rr(intervals, seed=(p * 100 + e) * 10 + stage)
                write_beats(prefix, rr, excluded=range(5, intervals, 97))
            folders.append(folder)
    return folders
