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
