#!/usr/bin/python3
"""Throughput of orbenza-sweep against one-thread orbenza-cli runs.

    bench/sweep/throughput.py BUILD [--workers N] [--runs 60] [--steps 400000]

Times one `orbenza-cli run -j 1 --summary` of the sweep's run (the best of three),
then the whole sweep of RUNS such runs on a local cluster of N single-threaded
workers (default: one per core), cluster start included, and prints the sweep's
steps per second as a share of N times the single run's. The default run is
about 7 s on a current core; the sweep's fixed start (about 2 s for the
interpreter, Dask and the cluster) weighs more on shorter runs.
"""

import argparse
import os
import pathlib
import subprocess
import sys
import tempfile
import time

SOURCE = pathlib.Path(__file__).resolve().parents[2]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=pathlib.Path)
    parser.add_argument("--workers", type=int, default=os.cpu_count())
    parser.add_argument("--runs", type=int, default=60)
    parser.add_argument("--steps", type=int, default=400000)
    args = parser.parse_args()
    cli = args.build / "app/cli/orbenza-cli"
    base = SOURCE / "examples/square.orbz"
    env = dict(os.environ, PYTHONPATH=str(args.build / "python"))
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        single = []
        for _ in range(3):
            start = time.perf_counter()
            subprocess.run([cli, "run", base, "-n", str(args.steps), "-f", "PES", "-m", "taon",
                            "-j", "1", "--summary", folder / "s.json"], check=True,
                           capture_output=True)
            single.append(time.perf_counter() - start)
        one = args.steps / min(single)
        dts = ", ".join(f'"0.001{k:03d}"' for k in range(args.runs))
        sweep_file = folder / "sweep.toml"
        sweep_file.write_text(f'base = "{base}"\nsteps = {args.steps}\nformula = "PES"\n'
                        f'mode = "taon"\n[axes]\ndt = [{dts}]\n')
        start = time.perf_counter()
        subprocess.run([sys.executable, "-m", "orbenza.sweep", sweep_file, "-o", folder / "rows.csv",
                        "--workers", str(args.workers)], check=True, env=env, capture_output=True)
        wall = time.perf_counter() - start
    sweep = args.runs * args.steps / wall
    print(f"one-thread orbenza-cli: {one:,.0f} steps/s")
    print(f"sweep of {args.runs} runs on {args.workers} workers: {sweep:,.0f} steps/s in {wall:.1f} s")
    print(f"share of {args.workers} x one thread: {sweep / (args.workers * one):.0%}")


if __name__ == "__main__":
    main()
