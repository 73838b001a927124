"""The extended XYZ trajectory reads in ASE: the same frames, slots, positions
and velocities as the CSV trajectory of the same run, with the colour class as
type, the slot as id and the run's origin in every frame's info.

Usage: xyz_reads_in_ase.py ORBENZA_CLI CONFIG.orbz
"""
import csv
import hashlib
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np
from ase.io import read

STEPS, EVERY = 30, 7


def run(cli, config, trajectory, mode):
    subprocess.run([cli, "run", config, "-n", str(STEPS), "--every", str(EVERY), "-m", mode,
                    "--trajectory", str(trajectory)], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def csv_frames(path):
    frames = {}
    with open(path, newline="") as table:
        lines = (line for line in table if not line.startswith("#"))
        for row in csv.DictReader(lines):
            frames.setdefault(int(row["step"]), []).append(row)
    return [frames[step] for step in sorted(frames)]


def expected_type(slot, mode):
    if mode == "taon":
        return "T1" if slot % 2 else "T2"
    return "G1" if slot <= 30 else "G2" if slot <= 50 else "G3"


def check(cli, config, mode, folder):
    xyz, table = folder / f"{mode}.xyz", folder / f"{mode}.csv"
    run(cli, config, xyz, mode)
    run(cli, config, table, mode)
    frames = read(xyz, index=":", format="extxyz")
    reference = csv_frames(table)
    # Step 0, every 7th step and the last one.
    steps = [0, 7, 14, 21, 28, 30]
    assert len(frames) == len(steps) == len(reference), (len(frames), len(reference))
    sha256 = hashlib.sha256(Path(config).read_bytes()).hexdigest()
    for atoms, rows, step in zip(frames, reference, steps):
        info = atoms.info
        assert info["step"] == step, info
        assert (info["formula"], info["mode"], info["omit"]) == ("E", mode, "none"), info
        assert (info["steps"], info["source"], info["sha256"]) == (STEPS, config, sha256), info
        ids = [int(row["slot"]) for row in rows]
        assert list(atoms.arrays["id"]) == ids, (list(atoms.arrays["id"]), ids)
        assert list(atoms.arrays["type"]) == [expected_type(i, mode) for i in ids]
        positions = np.array([[float(row[c]) for c in "xyz"] for row in rows])
        velocities = np.array([[float(row[c]) for c in ("ux", "uy", "uz")] for row in rows])
        np.testing.assert_allclose(atoms.positions, positions, rtol=1e-15, atol=0)
        np.testing.assert_allclose(atoms.get_velocities(), velocities, rtol=1e-15, atol=0)
    # The slots moved: the check compares more than the starting values.
    assert not np.allclose(frames[0].positions, frames[-1].positions, rtol=0, atol=1e-9)
    assert np.abs(frames[-1].get_velocities()).max() > 1e-6


def main():
    cli, config = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        # A name with blanks reaches ASE whole, as a quoted value.
        source = Path(folder) / "my runs" / "the start.orbz"
        source.parent.mkdir()
        shutil.copyfile(config, source)
        for mode in ("gravon", "taon"):
            check(cli, str(source), mode, Path(folder))
    print("ASE read every frame")


if __name__ == "__main__":
    main()
