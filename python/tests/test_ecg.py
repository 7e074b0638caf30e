"""detect_beats finds the beats velmora-ecg finds: on the shared annotated record (read from
../shared/data, never copied) and on the emulation's ECG."""

import numpy as np
import pytest

import velmora
from conftest import run_tool

MINUTES = 10  # of the record's 30: enough beats, a quick test


def read_format212(path, signals, samples):
    """The ADC values of a WFDB format-212 file: two 12-bit samples in three bytes,
    signals interleaved."""
    raw = np.fromfile(path, dtype=np.uint8, count=samples * signals * 3 // 2)
    raw = raw.reshape(-1, 3).astype(np.int16)
    first = raw[:, 0] | ((raw[:, 1] & 0x0F) << 8)
    second = raw[:, 2] | ((raw[:, 1] & 0xF0) << 4)
    values = np.empty(len(raw) * 2, dtype=np.int16)
    values[0::2], values[1::2] = first, second
    values = np.where(values > 2047, values - 4096, values)
    return values.reshape(-1, signals).T


@pytest.fixture(scope="module")
def record100(shared_data):
    """MLII of record 100 in µV at 500 samples/s (linear interpolation from 360)."""
    header = (shared_data / "mitdb" / "100.hea").read_text().split("\n")
    name, signals, rate, _ = header[1].split()
    fields = header[2].split()
    gain, zero, first = float(fields[2]), int(fields[4]), int(fields[5])
    rate = float(rate)
    count = int(MINUTES * 60 * rate)
    adc = read_format212(shared_data / "mitdb" / "100.dat", int(signals), count)[0]
    assert adc[0] == first  # the header's first value: the decoding is right
    microvolts = (adc - zero) / gain * 1000
    times = np.arange(0, (count - 1) / rate, 1 / 500)
    return np.interp(times, np.arange(count) / rate, microvolts).astype(np.float32)


@pytest.mark.parametrize("options", [[], ["--manual"], ["--manual", "--threshold", "200"]])
def test_beats_of_the_annotated_record_equal_the_tool(program, record100, tmp_path, options):
    text = tmp_path / "100.txt"
    np.savetxt(text, record100, fmt="%.9g")  # nine digits give back every float32
    result = run_tool(program, "velmora-ecg", *options, text)
    assert result.returncode == 0, result.stderr
    expected = np.array([float(line.split("\t")[0]) for line in result.stdout.splitlines()])
    method = "threshold" if options else "auto"
    threshold = float(options[2]) if len(options) > 1 else 100.0
    beats = velmora.detect_beats(record100, method=method, threshold=threshold)
    assert len(beats) > MINUTES * 60  # about 75 beats a minute
    assert len(beats) == len(expected)
    np.testing.assert_allclose(beats, expected, atol=0.0005)  # the tool prints ms


def test_beats_of_the_emulation_equal_the_tool(program):
    result = run_tool(program, "velmora-ecg", program / "device.emu")
    assert result.returncode == 0, result.stderr
    expected = np.array([float(line.split("\t")[0]) for line in result.stdout.splitlines()])
    ecg = np.fromfile(program / "device.emu", dtype="<f4").reshape(-1, 2)[:, 0]
    beats = velmora.detect_beats(ecg)
    assert len(beats) > 100
    np.testing.assert_allclose(beats, expected, atol=0.0005)
    # float64 input is converted, with the same beats
    np.testing.assert_array_equal(velmora.detect_beats(ecg.astype(np.float64)), beats)
    inverted = velmora.detect_beats(-ecg, invert=True)
    np.testing.assert_array_equal(inverted, beats)
