"""Type stubs of the extension velmora._core (see the docstrings for the details)."""

import os
from typing import Literal, Sequence, TypedDict, Union

import numpy as np
import numpy.typing as npt

_Path = Union[str, os.PathLike[str]]
_Numbers = Union[npt.NDArray[np.floating], npt.NDArray[np.integer], Sequence[float]]
_Flags = Union[npt.NDArray[np.bool_], Sequence[bool], None]

HRV_KEYS: tuple[str, ...]
STANDARD_KEYS: tuple[str, ...]
SMALL_SAMPLE_ERROR: str

class Beats(TypedDict):
    beat_times: npt.NDArray[np.float64]
    excluded: npt.NDArray[np.bool_]
    notices: list[str]

class Recording(TypedDict):
    stage: int
    record_file: os.PathLike[str]
    ecg_file: os.PathLike[str] | None
    beat_times: npt.NDArray[np.float64]
    excluded: npt.NDArray[np.bool_]
    notices: list[str]
    error: str | None

class Examination(TypedDict):
    folder: os.PathLike[str]
    examination: str
    participant_folder: str
    card: dict[str, str]
    date: str
    status: Literal["open", "recorded", "locked"]
    kind: Literal["monitoring", "training", "game"] | None
    recordings: list[Recording]

def read_record(path: _Path) -> tuple[npt.NDArray[np.float32], npt.NDArray[np.float32]]: ...
def read_beats(path: _Path) -> Beats: ...
def find_record_files(folder: _Path) -> list[os.PathLike[str]]: ...
def read_examination(
    folder: _Path, *, errors: Literal["raise", "keep"] = "raise"
) -> Examination: ...
def detect_beats(
    ecg_uV: _Numbers,
    fs: int = 500,
    method: Literal["auto", "threshold"] = "auto",
    threshold: float = 100.0,
    skip: float = 400.0,
    invert: bool = False,
) -> npt.NDArray[np.float64]: ...
def hrv(
    rr_ms: _Numbers, excluded: _Flags = None, *, exact: bool = False, spectrum: bool = False
) -> dict[str, float | int | str | npt.NDArray[np.float64]]: ...
def hrv_beats(
    beat_times_s: _Numbers, excluded: _Flags = None, *, exact: bool = False, spectrum: bool = False
) -> dict[str, float | int | str | npt.NDArray[np.float64]]: ...
def standard(rr_ms: _Numbers, excluded: _Flags = None) -> dict[str, float | None]: ...
def standard_beats(beat_times_s: _Numbers, excluded: _Flags = None) -> dict[str, float | None]: ...

class Coherence(TypedDict):
    time: npt.NDArray[np.float64]
    ratio: npt.NDArray[np.float64]
    peak_hz: npt.NDArray[np.float64]
    low_s: float
    medium_s: float
    high_s: float
    mean: float | None

class ResonanceRow(TypedDict):
    rate: float
    start_s: float
    end_s: float
    intervals: int
    lf_ms2: float | None
    lf_peak_hz: float | None
    lf_peak_density: float | None
    amplitude_bpm: float | None
    phase_deg: float | None
    coherence: float | None

class Resonance(TypedDict):
    rows: list[ResonanceRow]
    recommended: int | None

class Correction(TypedDict):
    beat_times: npt.NDArray[np.float64]
    artefacts: list[tuple[float, str]]
    counts: dict[str, int]
    corrected_percent: float
    passes: int

def coherence(
    beat_times_s: _Numbers, excluded: _Flags = None, *, medium: float = 0.5, high: float = 2.0
) -> Coherence: ...
def resonance(
    beat_times_s: _Numbers,
    steps: Sequence[tuple[float, float, float] | tuple[float, float, float, float]],
    excluded: _Flags = None,
) -> Resonance: ...
def correct_artefacts(
    beat_times_s: _Numbers,
    method: Literal["auto", "verylow", "low", "medium", "strong", "verystrong"] = "auto",
) -> Correction: ...
