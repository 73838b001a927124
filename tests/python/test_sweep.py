"""orbenza-sweep on a local Dask cluster of two worker processes: its rows are
those of serial orbenza-cli runs, a killed worker loses no run, an interrupted
sweep resumes with only the missing runs, a bad sweep file fails first."""

import csv
import json
import os
import pathlib
import signal
import subprocess
import sys
import time

import pytest

from conftest import EXAMPLES, run_cli
from orbenza import sweep as sweeping

SUMMARY_FIELDS = sweeping.SUMMARY_FIELDS


def sweep_command(*args):
    return [sys.executable, "-m", "orbenza.sweep", *map(str, args)]


def run_sweep(*args):
    return subprocess.run(sweep_command(*args), capture_output=True, text=True, timeout=300)


def read_rows(path):
    with open(path, newline="") as rows:
        return list(csv.DictReader(rows))


def write_sweep(folder, body, base=EXAMPLES / "square.orbz"):
    path = folder / "sweep.toml"
    path.write_text(f'base = "{base}"\n{body}')
    return path


# 32 runs over the axes a serial run can reproduce with options (mode, cool,
# dt, A) and with a file (the scaled velocities), the formula fixed.
SERIAL_SWEEP = """steps = 400
formula = "PES"
[axes]
mode = ["gravon", "taon"]
cool = [false, true]
dt = ["0.001", "0.0025"]
A = ["1", "1.5"]
velocity_scale = ["1", "-0.5"]
"""


def test_rows_are_those_of_serial_cli_runs(folder):
    sweep_file = write_sweep(folder, SERIAL_SWEEP, EXAMPLES / "settle.orbz")
    done = run_sweep(sweep_file, "-o", folder / "rows.csv", "--workers", 2)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith("32 runs, 32 to make")
    rows = read_rows(folder / "rows.csv")
    assert sorted(int(row["run"]) for row in rows) == list(range(32))
    base = sweeping.load_base(EXAMPLES / "settle.orbz")
    for row in rows:
        start = folder / f"start-{row['run']}.orbz"
        sweeping.make_configuration(base, {"velocity_scale": row["velocity_scale"]}).save(str(start))
        args = ["run", start, "-n", 400, "-j", 1, "-f", "PES", "-m", row["mode"],
                "--dt", row["dt"], "--set", f"A={row['A']}", "--summary", folder / "s.json"]
        if row["cool"] == "true":
            args.append("--cool")
        run_cli(*args)
        expected = json.loads((folder / "s.json").read_text())
        for field in SUMMARY_FIELDS:
            if field == "seconds":
                continue
            want = "" if expected[field] is None else str(expected[field])
            assert row[field] == want, (row["run"], field)


def test_seed_jitter_is_reproducible_and_moves_only_present_slots():
    base = sweeping.load_base(EXAMPLES / "square.orbz")
    params = {"seed": 7, "jitter": "0.001"}
    one = sweeping.make_configuration(base, params)
    two = sweeping.make_configuration(base, params)
    other = sweeping.make_configuration(base, {"seed": 8, "jitter": "0.001"})
    present = base.present
    for key in ("X", "Y", "Z"):
        moved = getattr(one, key) - getattr(base, key)
        assert (getattr(one, key) == getattr(two, key)).all()
        assert (abs(moved[present]) <= 0.001).all() and (moved[present] != 0).all()
        assert (moved[~present] == 0).all()
        assert (getattr(one, key) != getattr(other, key))[present].any()


LONG_SWEEP = """steps = 30000
formula = "PES"
mode = "taon"
[axes]
A = ["1", "1.1", "1.2", "1.3", "1.4", "1.5"]
dt = ["0.001", "0.0011", "0.0012", "0.0013"]
"""


@pytest.fixture
def cluster():
    from dask.distributed import Client, LocalCluster

    local = LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                         dashboard_address=None)
    client = Client(local)
    yield local, client
    client.close()
    local.close()


def wait_for_rows(path, count, process):
    while process.poll() is None:
        if path.exists() and len(path.read_text().splitlines()) > count:
            return True
        time.sleep(0.05)
    return False


def test_a_killed_worker_loses_no_run(folder, cluster):
    local, client = cluster
    sweep_file = write_sweep(folder, LONG_SWEEP)
    output = folder / "rows.csv"
    process = subprocess.Popen(sweep_command(sweep_file, "-o", output, "--scheduler",
                                             local.scheduler_address),
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    assert wait_for_rows(output, 1, process), "the sweep ended before a worker could be killed"
    victim = next(iter(client.run(os.getpid).values()))
    os.kill(victim, signal.SIGKILL)
    out, err = process.communicate(timeout=300)
    assert process.returncode == 0, err
    runs = [int(row["run"]) for row in read_rows(output)]
    assert sorted(runs) == list(range(24))
    assert all(row["fault"] == "" for row in read_rows(output))


def test_an_interrupted_sweep_resumes_with_the_missing_runs_only(folder):
    sweep_file = write_sweep(folder, LONG_SWEEP)
    output = folder / "rows.csv"
    process = subprocess.Popen(sweep_command(sweep_file, "-o", output, "--workers", 2),
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    assert wait_for_rows(output, 3, process), "the sweep ended before it could be interrupted"
    process.send_signal(signal.SIGINT)
    process.communicate(timeout=120)
    assert process.returncode == 130
    kept = read_rows(output)
    assert 3 <= len(kept) < 24
    resumed = run_sweep(sweep_file, "-o", output, "--workers", 2, "--resume")
    assert resumed.returncode == 0, resumed.stderr
    assert resumed.stdout.startswith(f"24 runs, {24 - len(kept)} to make ({len(kept)} done already)")
    rows = read_rows(output)
    assert sorted(int(row["run"]) for row in rows) == list(range(24))
    assert rows[:len(kept)] == kept  # the finished rows stay as they were


@pytest.mark.parametrize("body, message", [
    ("steps = 10\n[axes]\nG = [\"1\"]\n", "axes.G"),
    ("steps = 10\n[axes]\ndt = [0.001]\n", "axes.dt"),
    ("steps = 10\n[axes]\nA = [\"1\", \"x\"]\n", "axes.A"),
    ("steps = 10\n[axes]\nformula = [\"Q\"]\n", "axes.formula"),
    ("steps = 10\n[axes]\nomit = [\"7\"]\n", "axes.omit"),
    ("steps = 10\n[axes]\nseed = []\n", "axes.seed"),
    ("steps = -1\n", "steps"),
    ("steps = 10\ncolour = 1\n", "colour"),
    ("steps = 10\n[axes\n", "not a TOML file"),
])
def test_a_bad_sweep_file_fails_before_any_run(folder, body, message):
    sweep_file = write_sweep(folder, body)
    done = run_sweep(sweep_file, "-o", folder / "rows.csv")
    assert done.returncode == 1
    assert message in done.stderr
    assert not (folder / "rows.csv").exists()


def test_a_missing_base_names_the_key(folder):
    sweep_file = write_sweep(folder, "steps = 10\n", base=folder / "absent.orbz")
    done = run_sweep(sweep_file, "-o", folder / "rows.csv")
    assert done.returncode == 1 and "key 'base'" in done.stderr
