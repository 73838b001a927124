"""A sweep of a million runs of 10 steps: its first rows come while the runs are
still being made from their index, the main process stays small, and SIGINT
ends it with every row written so far sound and in run order."""

import csv
import signal
import subprocess
import sys
import time

from conftest import EXAMPLES

RUNS = 1000 * 1000
RSS_LIMIT_MB = 300
PATIENCE = 120  # seconds: a generous bound for what takes a few on an idle machine


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    raise AssertionError("no VmRSS")


def row_count(path):
    if not path.exists():
        return 0
    with open(path, "rb") as rows:
        return max(0, sum(1 for _ in rows) - 1)


def wait_until(condition, process):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline and process.poll() is None:
        if condition():
            return True
        time.sleep(0.1)
    return False


def test_a_million_runs_start_at_once_stay_small_and_stop_on_sigint(tmp_path):
    strengths = ", ".join(f'"1.{n:03d}"' for n in range(1000))
    sweep_file = tmp_path / "sweep.toml"
    sweep_file.write_text(f'base = "{EXAMPLES / "square.orbz"}"\nsteps = 10\nformula = "PES"\n'
                          f"[axes]\nA = [{strengths}]\nseed = {list(range(1000))}\n")
    output = tmp_path / "rows.csv"
    process = subprocess.Popen([sys.executable, "-m", "orbenza.sweep", sweep_file, "-o", output,
                                "--workers", "2"],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    def failed(what):
        if process.poll() is None:
            process.kill()
        out, err = process.communicate()
        return f"{what}; rows {row_count(output)}; output {out[-500:]!r} {err[-3000:]!r}"

    try:
        assert wait_until(lambda: row_count(output) > 0, process), failed("no row came")
        sizes = [rss_mb(process.pid)]
        assert wait_until(lambda: row_count(output) > 5000, process), \
            failed("the rows stopped coming")
        sizes.append(rss_mb(process.pid))
        assert max(sizes) < RSS_LIMIT_MB, sizes
        process.send_signal(signal.SIGINT)
        try:
            out, err = process.communicate(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            raise AssertionError(failed("SIGINT did not end it")) from None
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    assert process.returncode == 130, err
    assert out.startswith(f"{RUNS} runs, {RUNS} to make")
    assert "interrupted; the finished rows are kept" in err
    with open(output, newline="") as rows:
        runs = [int(row["run"]) for row in csv.DictReader(rows)]
    assert len(runs) > 5000
    assert runs == sorted(set(runs)) and runs[:5000] == list(range(5000))
