#!/usr/bin/python3
"""The square of four taons built in Python (the bytes of examples/square.orbz),
run under PES in taon mode with dt 0.001 and with dt 0.004 over the same time,
and the relative energy error of both runs drawn to energy-error.png with
matplotlib.

    /usr/bin/python3 energy_error.py [OUTPUT_FOLDER] [--steps N]
"""

import argparse
import pathlib

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import orbenza  # noqa: E402


def square(half_side="0.212"):
    """Four taons on the corners of a square in the plane y = half_side."""
    config = orbenza.Configuration()
    h = np.longdouble(half_side)
    corners = np.array([[h, h, -h], [h, h, h], [-h, h, h], [-h, h, -h]], dtype=np.longdouble)
    config.present = np.arange(60) < 4

    def first_four(values):  # slots 1 to 4 hold `values`, the empty slots keep 0
        column = np.zeros(60, dtype=np.longdouble)
        column[:4] = values
        return column

    for name, value in zip("ABCDF", [1, 1, 5, 10, 15]):  # the default parameters
        setattr(config, name, first_four(value))
    for axis, name in enumerate("XYZ"):
        setattr(config, name, first_four(corners[:, axis]))
    config.dt = "0.001"
    return config


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", nargs="?", default=".", type=pathlib.Path)
    parser.add_argument("--steps", type=int, default=20000)
    args = parser.parse_args()

    args.output.mkdir(parents=True, exist_ok=True)
    square().save(args.output / "square-built.orbz")
    figure, axes = plt.subplots(figsize=(8, 5))
    for dt, steps in [("0.001", args.steps), ("0.004", args.steps // 4)]:
        config = square()
        config.dt = dt
        sim = orbenza.Simulation(config, formula="PES", mode="taon", threads=1)
        result = sim.run(steps, every=max(1, steps // 500), trajectory=False)
        table = result.diagnostics_array
        error = table["relative_error"].astype(float)  # float for drawing only
        print(f"dt {dt}: energy conserved: {result.energy_conserved}, "
              f"largest relative error {np.abs(table['relative_error']).max():.3e}")
        axes.plot(table["time"].astype(float), error, label=f"dt = {dt}")
    axes.set_xlabel("time (step x dt)")
    axes.set_ylabel("(E - E0) / |E0|")
    axes.set_title("Square of four taons under PES: relative energy error")
    axes.legend()
    figure.tight_layout()
    figure.savefig(args.output / "energy-error.png", dpi=100)


if __name__ == "__main__":
    main()
