"""The module's values equal the tools' on the same inputs, and bad input raises clear
exceptions."""

import math
from pathlib import Path

import numpy as np
import pytest

import velmora
from conftest import run_tool
from velmora_data import make_database, synthetic_rr, write_beats, write_record_file


def tool_list(program, file, *options):
    """velmora-hrv FILE's list as (key, text) pairs, and its exit status."""
    result = run_tool(program, "velmora-hrv", *options, file)
    assert result.returncode in (0, 1), result.stderr
    return [tuple(line.split("=", 1)) for line in result.stdout.splitlines()], result


def assert_equals_tool(program, file, beats):
    """hrv_beats and standard_beats of `beats` against velmora-hrv --standard FILE."""
    lines, _ = tool_list(program, file, "--standard")
    listed = velmora.hrv_beats(beats["beat_times"], beats["excluded"], spectrum=True)
    standard = velmora.standard_beats(beats["beat_times"], beats["excluded"])
    if lines[0][0] == "Error":
        assert listed == {"Error": velmora.SMALL_SAMPLE_ERROR} == {"Error": lines[0][1]}
        lines = lines[1:]
    frequencies, powers = [], []
    for key, text in lines:
        if key in velmora.STANDARD_KEYS:
            # the tool writes six significant digits
            assert standard[key] == pytest.approx(float(text), rel=5e-6, abs=1e-12), key
        elif key.startswith("FF") and key[2:].isdigit():
            frequencies.append(float(text))
        elif key.startswith("FA") and key[2:].isdigit():
            powers.append(float(text))
        else:
            assert key in listed, key
            assert listed[key] == (int(text) if key == "N" else float(text)), key
    # the same keys in the same order
    assert [key for key in listed if key in velmora.HRV_KEYS] == [
        key for key, _ in lines if key in velmora.HRV_KEYS]
    if frequencies:
        assert list(listed["FF"]) == frequencies and list(listed["FA"]) == powers
    # every standard key the tool left out is undefined here
    written = {key for key, _ in lines}
    assert all(standard[key] is None for key in velmora.STANDARD_KEYS if key not in written)


@pytest.fixture(scope="module")
def record_with_exclusions(tmp_path_factory):
    """An examination of a participant: stage 1 with excluded intervals, stage 2 as well."""
    root = tmp_path_factory.mktemp("db")
    return make_database(root, participants=1, examinations=2, intervals=400, stages=2)[1]


def test_text_inputs_equal_the_tool(program, fixtures):
    """Interval lists: the emulation's, a six-minute fixture, a too short series."""
    for file in [program / "device_mini.emu", fixtures / "six_minutes.txt",
                 fixtures / "two_intervals.txt"]:
        beats = velmora.read_beats(file)
        assert beats["notices"] == []
        assert_equals_tool(program, file, beats)
        # the same list from the intervals themselves
        rr = np.loadtxt(file, comments="#", ndmin=1)
        assert velmora.hrv(rr) == velmora.hrv_beats(beats["beat_times"])
        assert velmora.standard(rr) == velmora.standard_beats(beats["beat_times"])


def test_examination_equals_the_tool(program, record_with_exclusions):
    examination = velmora.read_examination(record_with_exclusions)
    assert examination["examination"] == "Testblock0002"
    assert examination["participant_folder"] == "Student0001_P1"
    assert examination["card"]["Name"] == "P1" and examination["card"]["Surname"] == "Иванов"
    assert examination["card"]["Antro1"] == "175"
    assert (examination["date"], examination["status"], examination["kind"]) == (
        "02-03-2026 10:00", "recorded", "training")
    assert [r["stage"] for r in examination["recordings"]] == [1, 2]
    for recording in examination["recordings"]:
        assert recording["error"] is None and recording["notices"] == []
        assert recording["excluded"].sum() == 5  # positions 5, 102, 199, 296, 393
        assert len(recording["beat_times"]) == 401
        assert_equals_tool(program, recording["record_file"], recording)
        # read_beats takes the same file by the same rule
        beats = velmora.read_beats(recording["record_file"])
        np.testing.assert_array_equal(beats["beat_times"], recording["beat_times"])
        np.testing.assert_array_equal(beats["excluded"], recording["excluded"])
    # the exclusions change the result: the flags reach the analysis
    first = examination["recordings"][0]
    assert velmora.hrv_beats(first["beat_times"]) != velmora.hrv_beats(
        first["beat_times"], first["excluded"])
    # one flag per interval means the same as one per beat
    assert velmora.hrv_beats(first["beat_times"], first["excluded"][:-1]) == velmora.hrv_beats(
        first["beat_times"], first["excluded"])


def test_left_out_beats_are_named_as_the_tool_names_them(program, tmp_path):
    folder = tmp_path / "exam"
    folder.mkdir()
    rr = synthetic_rr(200, seed=3)
    times = np.concatenate([[0.0], np.cumsum(rr)]) / 1000
    times[50] = times[49]  # not after the one before
    write_record_file(folder / "RR.bfd", times, np.zeros(len(times)))
    with open(folder / "RR.bfd", "ab") as stream:
        stream.write(b"\x01\x02\x03")  # a part record
    beats = velmora.read_beats(folder / "RR.bfd")
    _, result = tool_list(program, folder / "RR.bfd")
    assert result.returncode == 1
    assert [f"velmora-hrv: {n}" for n in beats["notices"]] == result.stderr.splitlines()
    assert len(beats["beat_times"]) == len(times) - 1
    assert_equals_tool(program, folder / "RR.bfd", beats)


def test_read_record_gives_both_columns_without_copying(tmp_path):
    write_record_file(tmp_path / "ECG.bfd", [0.0, 0.002, 0.004], [10.5, -3.25, 7.0])
    times, values = velmora.read_record(tmp_path / "ECG.bfd")
    assert times.dtype == values.dtype == np.float32
    np.testing.assert_array_equal(values, np.float32([10.5, -3.25, 7.0]))
    np.testing.assert_array_equal(times, np.float32([0.0, 0.002, 0.004]))
    assert values.base is not None and times.strides == values.strides == (8,)


def test_exact_values_round_to_the_listed_ones(fixtures):
    rr = np.loadtxt(fixtures / "six_minutes.txt")
    listed, exact = velmora.hrv(rr), velmora.hrv(rr, exact=True)
    assert listed.keys() == exact.keys()
    for key, value in exact.items():
        decimals = 1 if value > 1 else 3
        # the list rounds ties away from zero; float32 values never sit on a tie here
        assert listed[key] == pytest.approx(round(value, decimals), abs=1e-9), key
    assert isinstance(listed["N"], int) and 0 < listed["N"] <= len(rr)


BAD_ARRAYS = [
    # function, argument, exception, words of the message
    (velmora.hrv, np.array(["800", "810"]), TypeError, "rr_ms: expected numbers"),
    (velmora.hrv, np.ones((3, 3)) * 800, TypeError, "1-d array"),
    (velmora.hrv, np.array([800, 810], dtype=complex), TypeError, "rr_ms: expected numbers"),
    (velmora.hrv, [800.0, math.nan, 810.0], ValueError, "rr_ms[1]: not a finite number"),
    (velmora.hrv, [800.0, -5.0], ValueError, "rr_ms[1]: not a positive RR interval"),
    (velmora.hrv, [800.0, 70000.0], ValueError, "rr_ms[1]: RR interval above 65535 ms"),
    (velmora.hrv, np.array([], dtype=float), ValueError, "no interval to analyse"),
    (velmora.standard, [], ValueError, "no interval to analyse"),
    (velmora.hrv_beats, [1.0], ValueError, "no interval to analyse (1 beats)"),
    (velmora.hrv_beats, [0.0, 1.0, 1.0], ValueError, "beat_times_s[2]: not after"),
    (velmora.hrv_beats, [0.0, math.inf], ValueError, "beat_times_s[1]: not a finite number"),
    (velmora.detect_beats, np.float32([]), ValueError, "ecg_uV: no samples"),
    (velmora.detect_beats, np.float32([1, math.nan]), ValueError, "ecg_uV[1]: not a finite"),
    (velmora.detect_beats, np.array([b"x"]), TypeError, "ecg_uV: expected numbers"),
]


@pytest.mark.parametrize("function,argument,error,words", BAD_ARRAYS)
def test_bad_arrays_raise_clear_exceptions(function, argument, error, words):
    with pytest.raises(error) as raised:
        function(argument)
    assert words in str(raised.value)


def test_bad_arguments_raise_clear_exceptions():
    with pytest.raises(ValueError, match="excluded: 2 flags for 3 intervals"):
        velmora.hrv([800, 810, 820], [True, False])
    with pytest.raises(ValueError, match="runs at 500 samples/s, not 360"):
        velmora.detect_beats(np.zeros(10, np.float32), fs=360)
    with pytest.raises(ValueError, match="method"):
        velmora.detect_beats(np.zeros(10, np.float32), method="wavelet")


def test_bad_files_raise_the_tools_messages(program, tmp_path):
    missing = tmp_path / "nothing" / "RR.bfd"
    damaged = tmp_path / "damaged" / "RR.bfd"  # the header never ends: no NUL byte
    damaged.parent.mkdir()
    damaged.write_bytes(b"ECG DATA FILE\r\nVersion=1.01\r\n" + b"\x01" * 64)
    short = tmp_path / "short" / "RR.bfd"
    short.parent.mkdir()
    write_record_file(short, [0.0], [0.0])
    cases = [
        (missing, FileNotFoundError, [velmora.read_record, velmora.read_beats]),
        (damaged, ValueError, [velmora.read_record, velmora.read_beats]),
        (short, ValueError, [velmora.read_beats]),
        (tmp_path, OSError, [velmora.read_record, velmora.read_beats]),  # a folder
    ]
    for file, error, functions in cases:
        tool = run_tool(program, "velmora-hrv", file)
        for function in functions:
            with pytest.raises(error) as raised:
                function(file)
            assert str(file) in str(raised.value)
            if function is velmora.read_beats and file != tmp_path:
                assert tool.stderr.strip() == f"velmora-hrv: {raised.value}"
    with pytest.raises(FileNotFoundError, match="no such examination folder"):
        velmora.read_examination(tmp_path / "nothing")
    with pytest.raises(ValueError, match="no NUL byte"):
        velmora.read_examination(damaged.parent)
    kept = velmora.read_examination(damaged.parent, errors="keep")["recordings"]
    assert len(kept) == 1 and "no NUL byte" in kept[0]["error"]
    assert len(kept[0]["beat_times"]) == 0


def test_every_function_is_documented():
    for name in velmora.__all__:
        item = getattr(velmora, name)
        if callable(item):
            assert len(item.__doc__ or "") > 100, name
