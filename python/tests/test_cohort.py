"""velmora-cohort on a generated database: the local cluster's table equals the serial
run's, every value equals velmora-hrv's, and a damaged examination is an error row."""

import io
import os
import subprocess
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import velmora
from conftest import run_tool
from velmora_data import make_database, write_beats, write_info

LAUNCHER = Path(velmora.__file__).resolve().parents[1] / "velmora-cohort"


def cohort(*args):
    return subprocess.run([str(LAUNCHER), *map(str, args)], capture_output=True, text=True,
                          check=False, timeout=100)


@pytest.fixture(scope="module")
def database(tmp_path_factory):
    """32 examinations (the training ones with two stages), a damaged one, one whose second
    stage is damaged and one too short for the list."""
    root = tmp_path_factory.mktemp("cohort") / "DB"
    make_database(root, participants=8, examinations=4, intervals=200, stages=2)
    odd = root / "DATA" / "Student0009_P9"
    write_info(odd, {"Name": "P9"})
    damaged = odd / "Testblock0001"
    write_info(damaged, {"Date": "01-04-2026 09:00", "Status": "1", "DataType": "0"})
    (damaged / "RR.bfd").write_bytes(b"ECG DATA FILE\r\n" + b"\x07" * 80)  # no NUL
    half = odd / "Testblock0002"
    write_info(half, {"Status": "1", "DataType": "1"})
    write_beats(f"{half}/", np.full(100, 800.0))
    (half / "2_RR.bfd").write_bytes(b"")
    short = odd / "Testblock0003"
    write_info(short, {"Status": "1", "DataType": "0"})
    write_beats(f"{short}/", [800.0, 810.0])
    return root


@pytest.fixture(scope="module")
def tables(database, fixtures, tmp_path_factory):
    """The serial and the local cluster's runs over the database and a lone text file."""
    out = tmp_path_factory.mktemp("tables")
    lone = fixtures / "six_minutes.txt"
    serial = cohort(database, lone, "--output", out / "serial.csv", "--serial")
    parallel = cohort(database, lone, "--output", out / "cluster.csv", "--workers", "2",
                      "--no-progress")
    return serial, parallel, out


def test_cluster_table_equals_the_serial_one(tables):
    serial, parallel, out = tables
    assert serial.returncode == 1, serial.stderr  # the damaged recordings
    assert parallel.returncode == 1, parallel.stderr
    assert (out / "cluster.csv").read_bytes() == (out / "serial.csv").read_bytes()
    assert not list(out.glob(".*"))  # no temporary file left


def test_rows_hold_every_recording_in_order(tables, database):
    frame = pd.read_csv(tables[2] / "serial.csv", keep_default_na=False, dtype=str)
    assert list(frame.columns[:10]) == ["participant", "participant_folder", "examination",
                                        "stage", "date", "kind", "file", "duration_s", "beats",
                                        "artefact_percent"]
    assert set(velmora.HRV_KEYS) <= set(frame.columns)
    assert set(velmora.STANDARD_KEYS) <= set(frame.columns)
    # 32 examinations, half of them training with two stages, then the odd participant's
    # four recordings and the lone file
    assert len(frame) == 32 + 16 + 4 + 1
    # by examination folder, then stage
    order = [(os.path.dirname(f), int(s)) for f, s in zip(frame["file"][:-1], frame["stage"])]
    assert order == sorted(order) and frame["file"].iloc[-1].endswith("six_minutes.txt")
    first = frame.iloc[0]
    assert (first["participant"], first["examination"], first["stage"], first["date"],
            first["kind"]) == ("P1", "Testblock0001", "1", "01-03-2026 10:00", "monitoring")
    assert frame.iloc[1]["kind"] == "training" and frame.iloc[2]["stage"] == "2"
    by_file = frame.set_index("file")
    odd = database / "DATA" / "Student0009_P9"
    damaged = by_file.loc[str(odd / "Testblock0001" / "RR.bfd")]
    assert "no NUL byte ends the header" in damaged["error"] and damaged["N"] == ""
    assert by_file.loc[str(odd / "Testblock0002" / "RR.bfd")]["error"] == ""
    assert "2_RR.bfd" in by_file.loc[str(odd / "Testblock0002" / "2_RR.bfd")]["error"]
    short = by_file.loc[str(odd / "Testblock0003" / "RR.bfd")]
    assert (short["error"], short["beats"], short["N"]) == (velmora.SMALL_SAMPLE_ERROR, "3", "")
    # the automatic correction's share wherever the beats were read
    read = frame[frame["beats"] != ""]
    assert (read["artefact_percent"] != "").all()
    assert read["artefact_percent"].astype(float).between(0, 100).all()


def test_values_equal_the_tool(tables, database, program):
    result = run_tool(program, "velmora-hrv", "--csv", "--standard", database)
    assert result.returncode == 2  # the damaged files
    tool = pd.read_csv(io.StringIO(result.stdout), dtype=str,
                       keep_default_na=False).set_index("File")
    ours = pd.read_csv(tables[2] / "serial.csv", dtype=str, keep_default_na=False)
    ours = ours[ours["file"].isin(tool.index)].set_index("file")
    assert len(ours) == len(tool) and len(ours) > 50
    for file, row in ours.iterrows():
        expected = tool.loc[file]
        for key in velmora.HRV_KEYS:
            assert (row[key] and float(row[key])) == (expected[key] and float(expected[key])), (
                file, key)
        for key in velmora.STANDARD_KEYS:
            assert (row[key] == "") == (expected[key] == ""), (file, key)
            if row[key]:
                assert float(row[key]) == pytest.approx(float(expected[key]), rel=5e-6), key
        if row["error"] != velmora.SMALL_SAMPLE_ERROR:
            assert (row["error"] == "") == (expected["Error"] == ""), file


def test_a_table_that_cannot_be_written_is_status_2(database, tmp_path):
    result = cohort(database / "DATA" / "Student0001_P1", "--output",
                    tmp_path / "missing" / "table.csv", "--serial")
    assert result.returncode == 2
    assert str(tmp_path / "missing" / "table.csv") in result.stderr
    assert "No such file or directory" in result.stderr
