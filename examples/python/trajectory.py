#!/usr/bin/python3
"""A ring of twelve particles built in Python, run under formula E in taon mode,
and the paths of its slots drawn to ring-path.png with matplotlib.

    /usr/bin/python3 trajectory.py [OUTPUT_FOLDER] [--steps N]
"""

import argparse
import pathlib

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import orbenza  # noqa: E402


def ring(count=12, radius="2", speed="0.3"):
    """`count` slots on a circle in the x-y plane, each moving along it."""
    config = orbenza.Configuration()
    pi = np.arctan2(np.longdouble(0), np.longdouble(-1))
    angle = 2 * pi * np.arange(60, dtype=np.longdouble) / count
    radius, speed = np.longdouble(radius), np.longdouble(speed)
    config.present = np.arange(60) < count
    config.A, config.B, config.C, config.D, config.F = 1, 1, 5, 10, 15
    config.X = radius * np.cos(angle)
    config.Y = radius * np.sin(angle)
    config.Ux = -speed * np.sin(angle)
    config.Uy = speed * np.cos(angle)
    config.dt = "0.001"
    return config


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", nargs="?", default=".", type=pathlib.Path)
    parser.add_argument("--steps", type=int, default=20000)
    args = parser.parse_args()

    config = ring()
    sim = orbenza.Simulation(config, formula="E", mode="taon", threads=1)
    result = sim.run(args.steps, every=max(1, args.steps // 200))
    print(f"{result.steps_done} steps, {len(result.steps)} frames recorded")

    figure, axes = plt.subplots(figsize=(6, 6))
    for slot in np.flatnonzero(config.present):
        path = result.positions[:, slot, :2].astype(float)  # float for drawing only
        axes.plot(path[:, 0], path[:, 1], linewidth=0.8, label=f"slot {slot + 1}")
        axes.plot(path[-1, 0], path[-1, 1], "o", markersize=3, color="black")
    axes.set_aspect("equal")
    axes.set_xlabel("x")
    axes.set_ylabel("y")
    axes.set_title(f"Ring of 12 under E, taon mode, {result.steps_done} steps")
    args.output.mkdir(parents=True, exist_ok=True)
    figure.savefig(args.output / "ring-path.png", dpi=100)
    sim.configuration.save(args.output / "ring-final.orbz")


if __name__ == "__main__":
    main()
