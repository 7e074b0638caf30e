"""Velmora's analysis from Python.

A thin binding of the program's own libraries: record files and examination folders read
as the review reads them, the ECG recorder's beat detection, the HRV result list and the
standard indices, the coherence ratio, the resonance table of paced breathing and the
artefact correction. The values equal those of the command-line tools (``velmora-hrv``,
``velmora-ecg``). ``velmora-cohort`` (``velmora.cohort``) analyses whole databases on Dask.
"""

from ._core import (
    HRV_KEYS,
    SMALL_SAMPLE_ERROR,
    STANDARD_KEYS,
    coherence,
    correct_artefacts,
    detect_beats,
    find_record_files,
    hrv,
    hrv_beats,
    read_beats,
    read_examination,
    read_record,
    resonance,
    standard,
    standard_beats,
)

__all__ = [
    "HRV_KEYS",
    "SMALL_SAMPLE_ERROR",
    "STANDARD_KEYS",
    "coherence",
    "correct_artefacts",
    "detect_beats",
    "find_record_files",
    "hrv",
    "hrv_beats",
    "read_beats",
    "read_examination",
    "read_record",
    "resonance",
    "standard",
    "standard_beats",
]
