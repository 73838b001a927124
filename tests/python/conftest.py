"""Shared fixtures: the example configurations, the batch program, a folder."""

import os
import pathlib
import subprocess

import numpy as np
import pytest

SOURCE = pathlib.Path(os.environ.get("ORBENZA_SOURCE", pathlib.Path(__file__).parents[2]))
EXAMPLES = SOURCE / "examples"
CLI = os.environ.get("ORBENZA_CLI", "orbenza-cli")


def run_cli(*args, check=True):
    """orbenza-cli with `args`; returns the completed process (text output)."""
    done = subprocess.run([CLI, *map(str, args)], capture_output=True, text=True)
    if check and done.returncode != 0:
        raise AssertionError(f"orbenza-cli {' '.join(map(str, args))}: {done.stderr}")
    return done


def cli_errors(done):
    """orbenza-cli's standard error without the settings line of run, show and render."""
    return "".join(line for line in done.stderr.splitlines(keepends=True)
                   if not line.startswith("settings: "))


def extended_bits(values):
    """The 10 significant bytes of each np.longdouble (the rest is padding)."""
    array = np.ascontiguousarray(values, dtype=np.longdouble)
    return np.frombuffer(array.tobytes(), dtype=np.uint8).reshape(-1, array.itemsize)[:, :10]


def read_trajectory(path):
    """orbenza-cli's trajectory CSV as {step: {slot: (x, y, z, ux, uy, uz)}}."""
    frames = {}
    lines = pathlib.Path(path).read_text().splitlines()
    assert lines[0].startswith("# orbenza ")  # what produced it
    assert lines[1] == "step,slot,x,y,z,ux,uy,uz"
    for line in lines[2:]:
        step, slot, *values = line.split(",")
        frames.setdefault(int(step), {})[int(slot)] = [np.longdouble(v) for v in values]
    return frames


@pytest.fixture
def folder(tmp_path):
    return tmp_path
