"""orbenza-sweep on a local Dask cluster of two worker processes: its rows are
those of serial orbenza-cli runs, a killed worker loses no run, an interrupted
sweep resumes with only the missing runs, a bad sweep file fails first."""

import csv
import json
import os
import pathlib
import pty
import re
import shutil
import signal
import socket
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
                         dashboard_address=None,
                         scheduler_kwargs={"dashboard_address": "localhost:0"})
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


def test_a_fixed_time_sweep_runs_time_over_dt_steps_in_run_order(folder):
    sweep_file = write_sweep(folder, """time = "0.25"
formula = "PES"
[axes]
dt = ["0.0005", "0.003", "0.002", "0.0015"]
mode = ["taon", "gravon"]
""")
    done = run_sweep(sweep_file, "-o", folder / "rows.csv", "--workers", 2)
    assert done.returncode == 0, done.stderr
    rows = read_rows(folder / "rows.csv")
    assert [int(row["run"]) for row in rows] == list(range(8))
    # 0.25 / dt: 500, 83.33, 125, 166.67 steps
    assert [row["steps"] for row in rows] == ["500"] * 2 + ["83"] * 2 + ["125"] * 2 + ["167"] * 2
    assert {row["time"] for row in rows} == {"0.25"}
    base = sweeping.load_base(EXAMPLES / "square.orbz")
    for row in rows[2:4]:
        run_cli("run", EXAMPLES / "square.orbz", "-n", 83, "-j", 1, "-f", "PES", "-m", row["mode"],
                "--dt", row["dt"], "--summary", folder / "s.json")
        expected = json.loads((folder / "s.json").read_text())
        assert row["sha256"] == expected["sha256"] and row["final_total"] == expected["final_total"]
    assert base.dt == sweeping.load_base(EXAMPLES / "square.orbz").dt


def test_steps_may_be_an_axis_and_rows_state_every_fixed_setting(folder):
    sweep_file = write_sweep(folder, """formula = "PE"
cool = true
[axes]
steps = [0, 30]
A = ["1", "2"]
""")
    done = run_sweep(sweep_file, "-o", folder / "rows.csv", "--workers", 2)
    assert done.returncode == 0, done.stderr
    lines = (folder / "rows.csv").read_text().splitlines()
    assert lines[0] == ",".join(["run", "steps", "A", *SUMMARY_FIELDS, "formula", "mode", "omit",
                                 "cool", "integrator", "dt", "jitter"])
    rows = read_rows(folder / "rows.csv")
    assert [(row["steps"], row["A"]) for row in rows] == [("0", "1"), ("0", "2"),
                                                          ("30", "1"), ("30", "2")]
    # the settings the file gives, in their one spelling; the others, and dt,
    # the base's (square..run: taon, no group omitted, euler)
    assert all((row["formula"], row["mode"], row["omit"], row["cool"], row["integrator"],
                row["dt"], row["jitter"]) == ("PE", "taon", "", "on", "euler", "0.001", "0.001")
               for row in rows)


def test_rows_state_the_settings_of_the_base_s_kept_settings_file(folder):
    shutil.copy(EXAMPLES / "square.orbz", folder / "square.orbz")
    (folder / "square..run").write_text("[Run]\nFormula=PES\nMode=Taoscope\nOmit16=false\n"
                                        "Omit2=true\nOmit35=false\nCool=false\n")
    sweep_file = write_sweep(folder, "steps = 20\nmode = \"gravon\"\n", folder / "square.orbz")
    done = run_sweep(sweep_file, "-o", folder / "rows.csv", "--workers", 1)
    assert done.returncode == 0, done.stderr
    (row,) = read_rows(folder / "rows.csv")
    assert (row["formula"], row["mode"], row["omit"], row["cool"]) == ("PES", "gravon", "2", "off")
    run_cli("run", folder / "square.orbz", "-n", 20, "-j", 1, "-m", "gravon",
            "--summary", folder / "s.json")
    assert row["sha256"] == json.loads((folder / "s.json").read_text())["sha256"]


@pytest.mark.parametrize("body, message", [
    ("steps = 10\ntime = \"1\"\n", "either steps or time"),
    ("time = \"1\"\n[axes]\nsteps = [1]\n", "steps is an axis already"),
    ("steps = 10\n[axes]\nsteps = [1]\n", "steps is an axis already"),
    ("time = 1.5\n", "key 'time'"),
    ("time = \"-1\"\n", "key 'time'"),
    ("time = \"1/3\"\n", "key 'time'"),
    ("time = \"1\"\n[axes]\ndt = [\"0.001\", \"0\"]\n", "dt above 0"),
    ("time = \"1e9\"\ndt = \"0.0001\"\n", "more than 2147483647"),
    ("[axes]\nsteps = [-1]\n", "axes.steps"),
])
def test_a_bad_time_or_steps_fails_before_any_run(folder, body, message):
    sweep_file = write_sweep(folder, body)
    done = run_sweep(sweep_file, "-o", folder / "rows.csv")
    assert done.returncode == 1
    assert message in done.stderr
    assert not (folder / "rows.csv").exists()


def test_an_unreachable_scheduler_fails_with_one_line(folder):
    sweep_file = write_sweep(folder, "steps = 10\n")
    with socket.socket() as closed:  # a port that nobody listens on
        closed.bind(("127.0.0.1", 0))
        port = closed.getsockname()[1]
    for address in (f"tcp://127.0.0.1:{port}", "nonsense"):
        done = subprocess.run(sweep_command(sweep_file, "-o", folder / "rows.csv",
                                            "--scheduler", address),
                              capture_output=True, text=True, timeout=60)
        assert done.returncode == 2
        assert done.stderr.count("\n") == 1
        assert done.stderr.startswith(f"orbenza-sweep: cannot reach the scheduler at {address}")
        assert not (folder / "rows.csv").exists()


def test_no_dashboard_unless_asked(folder):
    sweep_file = write_sweep(folder, "steps = 10\n[axes]\nA = [\"1\", \"2\"]\n")
    with socket.socket() as busy:  # the dashboard's usual port, taken
        busy.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            busy.bind(("", 8787))
            busy.listen()
        except OSError:
            pass  # taken already: the condition holds all the same
        plain = run_sweep(sweep_file, "-o", folder / "rows.csv", "--workers", 1)
        asked = run_sweep(sweep_file, "-o", folder / "rows.csv", "--workers", 1, "--dashboard",
                          "localhost:0")
    assert plain.returncode == 0 and plain.stderr == "", plain.stderr
    assert "dashboard" not in plain.stdout
    assert asked.returncode == 0, asked.stderr
    assert re.search(r"^dashboard: http://\S+:\d+/status$", asked.stdout, re.M), asked.stdout


def test_the_progress_line_is_shown_on_a_terminal_only(folder):
    sweep_file = write_sweep(folder, "steps = 10\n[axes]\nA = [\"1\", \"2\", \"3\"]\n")
    leader, follower = pty.openpty()
    process = subprocess.Popen(sweep_command(sweep_file, "-o", folder / "rows.csv", "--workers", 1),
                               stdout=subprocess.DEVNULL, stderr=follower)
    os.close(follower)
    shown = b""
    while True:
        try:
            chunk = os.read(leader, 4096)
        except OSError:  # the terminal's other end closed
            break
        if not chunk:
            break
        shown += chunk
    os.close(leader)
    assert process.wait(timeout=120) == 0
    assert re.search(rb"\r3/3 runs, 0 failed, 00:00 left", shown), shown
    piped = run_sweep(sweep_file, "-o", folder / "rows.csv", "--workers", 1)
    assert piped.returncode == 0 and piped.stderr == ""
