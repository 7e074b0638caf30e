"""Where the tests find the program folder (its tools and emulation files) and the shared
reference data; CTest sets both."""

import os
import subprocess
import sys
from pathlib import Path

import pytest

sys.path.insert(0, os.path.dirname(__file__))  # velmora_data

SOURCE = Path(__file__).resolve().parents[2]


def _folder(variable: str, fallback: Path) -> Path:
    return Path(os.environ.get(variable, fallback))


@pytest.fixture(scope="session")
def program() -> Path:
    return _folder("VELMORA_PROGRAM_DIR", SOURCE / "build" / "program")


@pytest.fixture(scope="session")
def shared_data() -> Path:
    return _folder("VELMORA_SHARED_DATA", SOURCE.parent / "shared" / "data")


@pytest.fixture(scope="session")
def fixtures() -> Path:
    return SOURCE / "tests" / "analysis" / "fixtures" / "hrv"


def run_tool(program: Path, name: str, *args) -> subprocess.CompletedProcess:
    return subprocess.run([str(program / name), *map(str, args)], capture_output=True,
                          text=True, check=False)
