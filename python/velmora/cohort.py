"""velmora-cohort: the HRV indices of every recording of a cohort, one table, on Dask.

    velmora-cohort FOLDER|FILE... --output TABLE.csv [--scheduler ADDRESS] [--workers N]
                   [--serial] [--no-progress]

A FOLDER is a database (``DB/``), a participant's or an examination folder: every record
file below it (``RR.bfd``, ``2_RR.bfd``, ...) is analysed, each examination's stages
together with its card. A FILE is one ``velmora-hrv`` input (a record file or a text file
of intervals). One row per recording, in a stable order (by examination folder, then
stage; lone files by path), whatever ran them: the table of a cluster equals that of
``--serial``. A recording that cannot be analysed is a row with its error; the run goes on.

The work runs on Dask: ``--scheduler`` names an existing cluster's scheduler
(``tcp://host:8786``; its workers need the velmora package and read access to the
folders, under the same paths), otherwise a ``dask.distributed.LocalCluster`` of
``--workers`` processes (default: one per core) is started for the run.

Exit status: 0 when every recording was analysed (one too short for the list is, with
velmora-hrv's "Error" text), 1 when some could not be (their rows carry the reason; the
table is written all the same), 2 for a wrong command line, a scheduler that cannot be
reached or a table that cannot be written.
"""

from __future__ import annotations

import argparse
import os
import sys
import tempfile
from typing import Any, Iterable, Sequence

import velmora

# The table's columns; every index of the result list and the standard indices follow the
# recording's own columns.
ID_COLUMNS = [
    "participant",
    "participant_folder",
    "examination",
    "stage",
    "date",
    "kind",
    "file",
    "duration_s",
    "beats",
    "artefact_percent",  # beats the automatic artefact correction would change, per cent
]
COLUMNS = ID_COLUMNS + list(velmora.HRV_KEYS) + list(velmora.STANDARD_KEYS) + ["notices", "error"]
_INTEGER_COLUMNS = ["stage", "beats", "N", "NN"]

# One unit of work: an examination-like folder with the record files found in it, or a
# lone input file (files is empty then).
Task = tuple[str, tuple[str, ...]]


def _same(path: str | os.PathLike[str]) -> str:
    return os.path.normpath(os.path.abspath(os.fspath(path)))


def _row(**values: Any) -> dict[str, Any]:
    row: dict[str, Any] = dict.fromkeys(COLUMNS)
    row.update(values)
    return row


def _analysed(row: dict[str, Any], beat_times: Any, excluded: Any, notices: Sequence[str]) -> None:
    """Fills the recording's duration, beat count and indices into `row`."""
    row["duration_s"] = float(beat_times[-1])
    row["beats"] = len(beat_times)
    row["artefact_percent"] = round(velmora.correct_artefacts(beat_times)["corrected_percent"], 2)
    result = velmora.hrv_beats(beat_times, excluded)
    if "Error" in result:
        row["error"] = result["Error"]  # too short: velmora-hrv's Error column says the same
    else:
        row.update(result)
    row.update(velmora.standard_beats(beat_times, excluded))
    row["notices"] = "; ".join(notices) or None


def analyse_file(path: str) -> list[dict[str, Any]]:
    """The row of one velmora-hrv input (a record file or a text file of intervals)."""
    row = _row(file=path)
    try:
        beats = velmora.read_beats(path)
        _analysed(row, beats["beat_times"], beats["excluded"], beats["notices"])
    except Exception as error:  # the run goes on; the row says what went wrong
        row["error"] = str(error)
    return [row]


def analyse_folder(folder: str, files: Sequence[str]) -> list[dict[str, Any]]:
    """The rows of a folder's recordings: its examination's stages, then any other record
    file found in it (one not named as a stage is analysed on its own)."""
    try:
        examination = velmora.read_examination(folder, errors="keep")
    except Exception as error:
        return [_row(file=folder, error=str(error))]
    base = {
        "participant": examination["card"].get("Name") or None,
        "participant_folder": examination["participant_folder"],
        "examination": examination["examination"],
        "date": examination["date"] or None,
        "kind": examination["kind"],
    }
    rows = []
    covered = set()
    for recording in examination["recordings"]:
        covered.add(_same(recording["record_file"]))
        row = _row(**base, stage=recording["stage"], file=os.fspath(recording["record_file"]))
        try:
            if recording["error"] is not None:
                row["error"] = recording["error"]
                row["notices"] = "; ".join(recording["notices"]) or None
            else:
                _analysed(
                    row, recording["beat_times"], recording["excluded"], recording["notices"]
                )
        except Exception as error:
            row["error"] = str(error)
        rows.append(row)
    for path in files:
        if _same(path) not in covered:
            rows.extend(analyse_file(path))
    return rows


def analyse(task: Task) -> list[dict[str, Any]]:
    """The rows of one task (what a worker runs)."""
    folder, files = task
    if not files:
        return analyse_file(folder)
    return analyse_folder(folder, files)


def collect_tasks(inputs: Iterable[str]) -> tuple[list[Task], list[dict[str, Any]]]:
    """The tasks of the command line's inputs in a stable order, and error rows for
    inputs that cannot even be listed."""
    folders: dict[str, list[str]] = {}
    lone: list[str] = []
    errors: list[dict[str, Any]] = []
    for path in inputs:
        if not os.path.isdir(path):
            lone.append(path)
            continue
        try:
            found = velmora.find_record_files(path)
        except OSError as error:
            errors.append(_row(file=path, error=str(error)))
            continue
        if not found:
            errors.append(_row(file=path, error=f"{path}: no RR.bfd record files in this folder"))
        for file in found:
            file = os.fspath(file)
            folders.setdefault(os.path.dirname(file) or ".", []).append(file)
    tasks: list[Task] = [(folder, tuple(sorted(files))) for folder, files in sorted(folders.items())]
    tasks += [(path, ()) for path in sorted(set(lone))]
    return tasks, errors


def run_serial(tasks: Sequence[Task]) -> list[list[dict[str, Any]]]:
    return [analyse(task) for task in tasks]


def worker_environment() -> dict[str, Any]:
    """What Dask sets before it starts a worker process, without MALLOC_TRIM_THRESHOLD_:
    glibc takes any value of it as a fixed threshold, which fixes the mmap threshold too, so
    every large array of the analysis is mapped and unmapped afresh and a day-long
    recording takes two and a half times as long."""
    import dask

    environment = dict(dask.config.get("distributed.nanny.pre-spawn-environ", default={}))
    environment.pop("MALLOC_TRIM_THRESHOLD_", None)
    return environment


def run_dask(
    tasks: Sequence[Task], scheduler: str | None, workers: int | None, progress: bool
) -> list[list[dict[str, Any]]]:
    """Each task on the cluster; results in the order of the tasks. A task that failed on
    its worker (a worker that died with it included) is an error row."""
    import dask
    from dask.distributed import Client, LocalCluster
    from dask.distributed import progress as progress_bar

    cluster = None
    if scheduler:
        client = Client(scheduler)
    else:
        with dask.config.set({"distributed.nanny.pre-spawn-environ": worker_environment()}):
            cluster = LocalCluster(
                n_workers=workers or os.cpu_count() or 1,
                threads_per_worker=1,
                processes=True,
                dashboard_address=None,
            )
        client = Client(cluster)
    try:
        futures = client.map(analyse, list(tasks), pure=False)
        if progress:
            progress_bar(futures)
            print(file=sys.stderr)
        results = []
        for task, future in zip(tasks, futures):
            try:
                results.append(future.result())
            except Exception as error:
                results.append([_row(file=task[0], error=f"{task[0]}: {error}")])
        return results
    finally:
        client.close()
        if cluster is not None:
            cluster.close()


def table(rows: Sequence[dict[str, Any]]):  # -> pandas.DataFrame
    import pandas as pd

    frame = pd.DataFrame(list(rows), columns=COLUMNS)
    for column in _INTEGER_COLUMNS:
        frame[column] = frame[column].astype("Int64")
    return frame


def _write_atomically(path: str, write) -> None:
    """Writes beside `path` and renames into place only when complete."""
    folder = os.path.dirname(os.path.abspath(path))
    handle, temporary = tempfile.mkstemp(prefix="." + os.path.basename(path) + ".", dir=folder)
    os.close(handle)
    try:
        write(temporary)
        with open(temporary, "rb+") as stream:
            os.fsync(stream.fileno())
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def write_table(frame, output: str) -> list[str]:
    """The CSV, and the Parquet file beside it when pyarrow is there; the files written."""
    written = [output]
    _write_atomically(output, lambda path: frame.to_csv(path, index=False))
    try:
        import pyarrow  # noqa: F401
    except ImportError:
        return written
    parquet = os.path.splitext(output)[0] + ".parquet"
    _write_atomically(parquet, lambda path: frame.to_parquet(path, index=False))
    written.append(parquet)
    return written


def parse_arguments(argv: Sequence[str] | None):
    parser = argparse.ArgumentParser(
        prog="velmora-cohort",
        description="The HRV indices of every recording below the given folders, one table "
        "(CSV, and Parquet beside it when pyarrow is installed), computed on a Dask cluster.",
    )
    parser.add_argument("inputs", nargs="+", metavar="FOLDER|FILE",
                        help="a database, participant or examination folder, or a record "
                        "file / text file of RR intervals")
    parser.add_argument("--output", "-o", required=True, metavar="TABLE.csv")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="the scheduler of an existing Dask cluster (tcp://host:8786)")
    parser.add_argument("--workers", type=int, metavar="N",
                        help="worker processes of the local cluster (default: one per core)")
    parser.add_argument("--serial", action="store_true",
                        help="analyse in this process without Dask")
    parser.add_argument("--no-progress", action="store_true", help="no progress bar")
    arguments = parser.parse_args(argv)
    if arguments.workers is not None and arguments.workers < 1:
        parser.error("--workers needs a number of at least 1")
    if arguments.serial and (arguments.scheduler or arguments.workers):
        parser.error("--serial runs without a cluster: leave out --scheduler and --workers")
    return arguments


def main(argv: Sequence[str] | None = None) -> int:
    arguments = parse_arguments(argv)
    tasks, rows = collect_tasks(arguments.inputs)
    if arguments.serial:
        results = run_serial(tasks)
    else:
        try:
            results = run_dask(tasks, arguments.scheduler, arguments.workers,
                               not arguments.no_progress)
        except OSError as error:  # the scheduler cannot be reached (a timeout is one too)
            print(f"velmora-cohort: {arguments.scheduler or 'local cluster'}: {error}",
                  file=sys.stderr)
            return 2
    for task_rows in results:
        rows.extend(task_rows)
    frame = table(rows)
    try:
        written = write_table(frame, arguments.output)
    except (OSError, ValueError) as error:
        print(f"velmora-cohort: {arguments.output}: {error}", file=sys.stderr)
        return 2
    # A series too short for the list is a result (velmora-hrv's Error column), not a failure.
    failed = int((frame["error"].notna() & (frame["error"] != velmora.SMALL_SAMPLE_ERROR)).sum())
    print(f"velmora-cohort: {len(frame)} recordings, {failed} could not be analysed; "
          f"written: {', '.join(written)}", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
