"""coherence, resonance and correct_artefacts equal velmora-hrv --coherence, --resonance and
--correct on the same file, and refuse bad arguments."""

import math

import numpy as np
import pytest

import velmora
from conftest import run_tool


@pytest.fixture(scope="module")
def paced(tmp_path_factory):
    """Six minutes of breathing at 0.1 Hz whose swing grows in the middle part, with one
    beat the detector missed and one it found twice, as a text file of intervals."""
    rr, t = [], 0.0
    while t < 360.0:
        swing = 30.0 if t < 120 else 90.0 if t < 240 else 45.0
        rr.append(900.0 + swing * math.sin(2 * math.pi * 0.1 * t))
        t += rr[-1] / 1000.0
    rr[100] += rr.pop(101)  # missed
    rr[200:201] = [rr[200] * 0.4, rr[200] * 0.6]  # extra
    path = tmp_path_factory.mktemp("paced") / "paced.txt"
    path.write_text("".join(f"{value!r}\n" for value in rr))
    return path


def optional(text):
    return None if text == "" else float(text)


def test_coherence_equals_the_tool(program, paced):
    beats = velmora.read_beats(paced)
    ours = velmora.coherence(beats["beat_times"], beats["excluded"])
    result = run_tool(program, "velmora-hrv", "--coherence", paced)
    assert result.returncode == 0, result.stderr
    rows = [line.split(",") for line in result.stdout.splitlines()]
    curve = [(float(a), float(b)) for a, b in rows[1:-4]]
    assert list(zip(ours["time"], ours["ratio"])) == curve
    summary = dict(rows[-4:])
    assert (ours["low_s"], ours["medium_s"], ours["high_s"]) == (
        float(summary["low_s"]), float(summary["medium_s"]), float(summary["high_s"]))
    assert ours["mean"] == float(summary["mean"]) and ours["mean"] > 2.0
    assert np.all((ours["peak_hz"] > 0.09) & (ours["peak_hz"] < 0.11))


def test_resonance_equals_the_tool(program, paced):
    steps = [(0, 120, 6.5), (120, 240, 6.0), (240, 355, 5.5, 0.4)]
    beats = velmora.read_beats(paced)
    ours = velmora.resonance(beats["beat_times"], steps, beats["excluded"])
    args = ["--resonance", paced]
    for step in steps:
        args += ["--step", f"{step[0]}-{step[1]}@{step[2]}"]
    result = run_tool(program, "velmora-hrv", *args)
    assert result.returncode == 0, result.stderr
    rows = [line.split(",") for line in result.stdout.splitlines()]
    for row, line in zip(ours["rows"][:2], rows[1:3]):  # the third's inhale share differs
        assert [row["rate"], row["start_s"], row["end_s"], row["intervals"]] == [
            float(line[0]), float(line[1]), float(line[2]), int(line[3])]
        for key, text in zip(["lf_ms2", "lf_peak_hz", "lf_peak_density", "amplitude_bpm",
                              "phase_deg", "coherence"], line[4:]):
            assert row[key] == optional(text), key
    assert ours["recommended"] == 1 and rows[-1] == ["recommended", "6"]


def test_correction_equals_the_tool(program, paced):
    beats = velmora.read_beats(paced)
    ours = velmora.correct_artefacts(beats["beat_times"])
    result = run_tool(program, "velmora-hrv", "--correct", paced)
    assert result.returncode == 0, result.stderr
    lines = dict(line.split("=", 1) for line in result.stdout.splitlines()
                 if not line.startswith("Artefact="))
    listed = [line.split("=", 1)[1].split(",") for line in result.stdout.splitlines()
              if line.startswith("Artefact=")]
    assert [kind for _, kind in ours["artefacts"]] == [kind for _, kind in listed]
    assert [t for t, _ in ours["artefacts"]] == pytest.approx([float(t) for t, _ in listed],
                                                             abs=1e-3)
    assert ours["counts"]["missed"] == 1 and ours["counts"]["extra"] == 1
    assert ours["corrected_percent"] == pytest.approx(float(lines["CorrectedPercent"]), abs=0.05)
    # the corrected beats give the tool's indices
    corrected = velmora.hrv_beats(ours["beat_times"])
    assert corrected["N"] == int(lines["N"])
    assert corrected["StdDev"] == pytest.approx(float(lines["StdDev"]), abs=0.051)
    assert len(ours["beat_times"]) == len(beats["beat_times"])  # one in, one out


@pytest.mark.parametrize("call, error", [
    (lambda t: velmora.resonance(t, [(0, 60)]), TypeError),
    (lambda t: velmora.resonance(t, [(60, 0, 6)]), ValueError),
    (lambda t: velmora.resonance(t, [(0, 60, 0.5)]), ValueError),
    (lambda t: velmora.resonance(t, [(0, 60, 6, 1.0)]), ValueError),
    (lambda t: velmora.correct_artefacts(t, "gentle"), ValueError),
    (lambda t: velmora.coherence(t[::-1]), ValueError),
    (lambda t: velmora.coherence(np.array(["a", "b"])), TypeError),
])
def test_bad_arguments_raise(call, error):
    times = np.cumsum(np.full(200, 0.8))
    with pytest.raises(error):
        call(times)
