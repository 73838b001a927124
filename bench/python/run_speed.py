#!/usr/bin/python3
"""Stepping from Python against orbenza-cli: steps per second of
Simulation.run(n) and of `orbenza-cli run -n n` on the same configuration with
the same threads, best of several repetitions each, interleaved.

    PYTHONPATH=BUILD/python /usr/bin/python3 bench/python/run_speed.py \
        --cli BUILD/app/cli/orbenza-cli [--config examples/square.orbz] [--steps N]

orbenza-cli's figure is its own summary line (the steps alone, without process
start or file loading); the module's is the time of the run() call alone.
"""

import argparse
import pathlib
import re
import subprocess
import time

import orbenza

SOURCE = pathlib.Path(__file__).resolve().parents[2]


def cli_rate(cli, config, steps, formula, mode, threads):
    done = subprocess.run([cli, "run", str(config), "-n", str(steps), "-f", formula, "-m", mode,
                           "-j", str(threads)], capture_output=True, text=True, check=True)
    return float(re.search(r"([0-9.]+) steps/s", done.stdout).group(1))


def module_rate(config, steps, formula, mode, threads, **run_options):
    sim = orbenza.Simulation(config, formula=formula, mode=mode, threads=threads)
    start = time.perf_counter()
    sim.run(steps, **run_options)
    return steps / (time.perf_counter() - start)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--config", default=SOURCE / "examples" / "square.orbz", type=pathlib.Path)
    parser.add_argument("--formula", default="PES")
    parser.add_argument("--mode", default="taon")
    parser.add_argument("--steps", type=int, default=100000)
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--threads", type=int, nargs="+", default=[1, 2])
    args = parser.parse_args()

    config = orbenza.Configuration.load(args.config)
    cases = {
        "run(n, trajectory=False)": dict(trajectory=False),
        "run(n), a trajectory frame every step": dict(),
    }
    print(f"{args.config.name}: {int(config.present.sum())} slots, {args.formula}, {args.mode}, "
          f"{args.steps} steps, best of {args.repetitions}")
    for threads in args.threads:
        best = {"orbenza-cli run": 0.0, **{name: 0.0 for name in cases}}
        for _ in range(args.repetitions):
            best["orbenza-cli run"] = max(best["orbenza-cli run"], cli_rate(
                args.cli, args.config, args.steps, args.formula, args.mode, threads))
            for name, options in cases.items():
                best[name] = max(best[name], module_rate(
                    config, args.steps, args.formula, args.mode, threads, **options))
        reference = best["orbenza-cli run"]
        for name, rate in best.items():
            print(f"  threads {threads}  {name:46s} {rate:10.0f} steps/s  {100 * rate / reference:6.1f}%")


if __name__ == "__main__":
    main()
