#!/usr/bin/python3
"""Stepping from Python against orbenza-cli: steps per second of
Simulation.run(n) and of `orbenza-cli run -n n` on the same configuration with
the same threads, best of several repetitions each, interleaved.

    PYTHONPATH=BUILD/python /usr/bin/python3 bench/python/run_speed.py \\
        --cli BUILD/app/cli/orbenza-cli [--config examples/square.orbz] [--steps N]

Two pairs: the steps alone (run(n, trajectory=False, diagnostics=False) against
a plain run), and every step recorded (run(n) with its defaults, every=1,
against a run writing --trajectory and --diagnostics with --every 1).
orbenza-cli's figure is its own summary line (the steps and its outputs,
without process start or file loading); the module's is the time of run().
"""

import argparse
import pathlib
import re
import subprocess
import tempfile
import time

import orbenza

SOURCE = pathlib.Path(__file__).resolve().parents[2]


def cli_rate(cli, config, steps, formula, mode, threads, extra):
    done = subprocess.run([cli, "run", str(config), "-n", str(steps), "-f", formula, "-m", mode,
                           "-j", str(threads), *extra], capture_output=True, text=True, check=True)
    return float(re.search(r"([0-9.]+) steps/s", done.stdout).group(1))


def module_rate(config, steps, formula, mode, threads, options):
    sim = orbenza.Simulation(config, formula=formula, mode=mode, threads=threads)
    start = time.perf_counter()
    sim.run(steps, **options)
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
    scratch = pathlib.Path(tempfile.mkdtemp())
    pairs = [
        ("steps alone", [], dict(trajectory=False, diagnostics=False)),
        ("every step recorded", ["--trajectory", str(scratch / "t.csv"), "--diagnostics",
                                 str(scratch / "d.csv"), "--every", "1"], dict()),
    ]
    print(f"{args.config.name}: {int(config.present.sum())} slots, {args.formula}, {args.mode}, "
          f"{args.steps} steps, best of {args.repetitions}")
    print(f"  {'threads':8s}{'case':22s}{'orbenza-cli':>14s}{'Simulation.run':>16s}{'share':>8s}")
    for threads in args.threads:
        for name, extra, options in pairs:
            cli_best = module_best = 0.0
            for _ in range(args.repetitions):
                cli_best = max(cli_best, cli_rate(args.cli, args.config, args.steps, args.formula,
                                                  args.mode, threads, extra))
                module_best = max(module_best, module_rate(config, args.steps, args.formula,
                                                           args.mode, threads, options))
            print(f"  {threads:<8d}{name:22s}{cli_best:14.0f}{module_best:16.0f}"
                  f"{100 * module_best / cli_best:7.1f}%")


if __name__ == "__main__":
    main()
