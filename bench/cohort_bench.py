#!/usr/bin/python3
"""Cohort analysis on the local Dask cluster against a serial loop in one process.

    PYTHONPATH=build/python /usr/bin/python3 bench/cohort_bench.py [--recordings 200]
        [--intervals 100000] [--workers N] [--folder DIR]

Writes a database of synthetic day-long recordings (100,000 intervals each: excluded
intervals every 97 beats, as the tests' generator writes them), analyses it with
velmora-cohort's own functions, once serially and once on a LocalCluster (default one
worker process per core), checks that both give the same table and prints recordings per
second for each. The cluster's start-up is timed apart from its analysis. Not run by CTest:
about a second per recording and core.
"""

import argparse
import os
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "python" / "tests"))

from velmora import cohort  # noqa: E402
from velmora_data import make_database  # noqa: E402


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--recordings", type=int, default=200)
    parser.add_argument("--intervals", type=int, default=100_000)
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--folder", help="where the database is written (default: a temporary folder)")
    arguments = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="velmora-cohort-bench-", dir=arguments.folder) as work:
        database = Path(work) / "DB"
        start = time.perf_counter()
        per_participant = 5
        participants = -(-arguments.recordings // per_participant)
        make_database(database, participants, per_participant, arguments.intervals)
        tasks, _ = cohort.collect_tasks([str(database)])
        tasks = tasks[: arguments.recordings]
        print(f"{len(tasks)} recordings of {arguments.intervals} intervals written in "
              f"{time.perf_counter() - start:.1f} s", flush=True)

        start = time.perf_counter()
        serial = cohort.run_serial(tasks)
        serial_seconds = time.perf_counter() - start
        print(f"serial, one process: {serial_seconds:.1f} s, "
              f"{len(tasks) / serial_seconds:.2f} recordings/s", flush=True)

        import dask
        from dask.distributed import Client, LocalCluster

        start = time.perf_counter()
        # The cluster velmora-cohort starts, started here so that its start-up is timed apart.
        with dask.config.set({"distributed.nanny.pre-spawn-environ": cohort.worker_environment()}):
            cluster = LocalCluster(n_workers=arguments.workers, threads_per_worker=1,
                                   processes=True, dashboard_address=None)
        with cluster, Client(cluster) as client:
            client.wait_for_workers(arguments.workers)
            startup = time.perf_counter() - start
            start = time.perf_counter()
            parallel = cohort.run_dask(tasks, cluster.scheduler_address, None, progress=False)
            cluster_seconds = time.perf_counter() - start
        print(f"local cluster, {arguments.workers} workers: {cluster_seconds:.1f} s "
              f"(start-up {startup:.1f} s more), {len(tasks) / cluster_seconds:.2f} recordings/s",
              flush=True)

        same = cohort.table(sum(serial, [])).equals(cohort.table(sum(parallel, [])))
        print(f"tables equal: {same}; speed-up {serial_seconds / cluster_seconds:.2f}")
        return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
