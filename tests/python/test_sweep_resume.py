"""orbenza-sweep --resume on damaged and foreign rows files: every row is
checked, the broken ones are dropped, the missing runs are made, and the rows
afterwards are those of an uninterrupted sweep, in run order. A rows file of a
changed sweep is refused unless --redo-changed is given."""

import subprocess
import sys

import pytest

from conftest import EXAMPLES

SWEEP = f"""base = "{EXAMPLES / 'square.orbz'}"
time = "0.3"
formula = "PES"
[axes]
dt = ["0.001", "0.0025", "0.004"]
mode = ["taon", "gravon"]
A = ["1", "1.5"]
"""
RUNS = 12
SECONDS = 12  # the column of a row that differs from one sweep to the next


def sweep(folder, *args, body=SWEEP):
    path = folder / "sweep.toml"
    path.write_text(body)
    return subprocess.run([sys.executable, "-m", "orbenza.sweep", path, "-o",
                           folder / "rows.csv", "--workers", "2", *map(str, args)],
                          capture_output=True, text=True, timeout=300)


def without_seconds(lines):
    """The lines without their seconds column (found in the header, lines[0])."""
    at = lines[0].rstrip("\n").split(",").index("seconds")
    return [",".join(c for n, c in enumerate(line.split(",")) if n != at) for line in lines]


@pytest.fixture(scope="module")
def reference(tmp_path_factory):
    """The lines of an uninterrupted sweep: the header, then run 0 to 11."""
    folder = tmp_path_factory.mktemp("reference")
    done = sweep(folder)
    assert done.returncode == 0, done.stderr
    lines = (folder / "rows.csv").read_text().splitlines(keepends=True)
    assert len(lines) == RUNS + 1
    assert lines[0].split(",")[SECONDS] == "seconds"
    return lines


def row(reference, run):
    return reference[1 + run]


def mangled(reference, run, change):
    cells = row(reference, run).rstrip("\n").split(",")
    return ",".join(change(cells)) + "\n"


# Each case: the rows file as damaged (from the reference lines), the rows of
# it that are sound (they must stay byte for byte) and the reason reported.
CASES = {
    "truncated last line": (
        lambda ref: ref[:8] + [row(ref, 7)[:50]], range(7), "truncated"),
    "truncated in the digest": (
        lambda ref: ref[:5] + [row(ref, 4)[:-5]], range(4), "truncated"),
    "a row short of a column": (
        lambda ref: ref[:3] + [mangled(ref, 2, lambda c: c[:-1])] + ref[4:],
        [0, 1, *range(3, 12)], "columns"),
    "a row with a column more": (
        lambda ref: ref[:6] + [mangled(ref, 5, lambda c: c + ["x"])] + ref[7:],
        [*range(5), *range(6, 12)], "columns"),
    "a run index out of range": (
        lambda ref: ref[:4] + [mangled(ref, 3, lambda c: ["12", *c[1:]]),
                               mangled(ref, 3, lambda c: ["-1", *c[1:]])],
        range(3), "outside 0..11"),
    "a run index twice": (
        lambda ref: ref[:6] + [mangled(ref, 1, lambda c: c[:4] + ["1"] + c[5:])],
        range(5), "twice"),
    "a digest that is not one": (
        lambda ref: ref[:3] + [mangled(ref, 2, lambda c: c[:13] + ["zz"] + c[14:])] + ref[4:],
        [0, 1, *range(3, 12)], "sha256"),
    "rows out of order with gaps": (
        lambda ref: [ref[0], row(ref, 9), row(ref, 2), row(ref, 5), row(ref, 11)],
        [9, 2, 5, 11], None),
    "a run that failed": (
        lambda ref: ref[:2] + [mangled(ref, 1, lambda c: c[:4] + [""] * 6 + [
            "run failed: worker died", ""] + [""] * 2 + c[14:])] + ref[3:],
        [0, *range(2, 12)], "failed run"),
}


@pytest.mark.parametrize("case", CASES)
def test_resume_keeps_the_sound_rows_and_makes_the_rest(tmp_path, reference, case):
    damage, sound, reason = CASES[case]
    (tmp_path / "rows.csv").write_text("".join(damage(reference)))
    done = sweep(tmp_path, "--resume")
    assert done.returncode == 0, done.stderr
    sound = list(sound)
    assert done.stdout.startswith(f"{RUNS} runs, {RUNS - len(sound)} to make "
                                  f"({len(sound)} done already)")
    if reason:
        assert reason in done.stderr
    lines = (tmp_path / "rows.csv").read_text().splitlines(keepends=True)
    assert without_seconds(lines) == without_seconds(reference)
    for run in sound:
        assert lines[1 + run] == row(reference, run)


def test_comment_lines_before_the_header_are_kept(tmp_path, reference):
    comment = "# made by an earlier sweep\n"
    (tmp_path / "rows.csv").write_text(comment + "".join(reference[:4]) + row(reference, 3)[:9])
    done = sweep(tmp_path, "--resume")
    assert done.returncode == 0, done.stderr
    lines = (tmp_path / "rows.csv").read_text().splitlines(keepends=True)
    assert lines[0] == comment
    assert without_seconds(lines[1:]) == without_seconds(reference)


CHANGED = {
    "another dt axis": SWEEP.replace('"0.0025"', '"0.002"'),
    "another time": SWEEP.replace('time = "0.3"', 'time = "0.25"'),
    "steps in place of time": SWEEP.replace('time = "0.3"', "steps = 120"),
    "another formula": SWEEP.replace('formula = "PES"', 'formula = "PE"'),
    "a jitter": SWEEP.replace('formula = "PES"', 'formula = "PES"\njitter = "0.002"'),
    "an axis more": SWEEP + 'cool = [false]\n',
}


@pytest.mark.parametrize("case", CHANGED)
def test_rows_of_a_changed_sweep_are_refused_unless_told(tmp_path, reference, case):
    old = "".join(reference[:9])
    (tmp_path / "rows.csv").write_text(old)
    refused = sweep(tmp_path, "--resume", body=CHANGED[case])
    assert refused.returncode == 1
    assert "cannot resume" in refused.stderr and "--redo-changed" in refused.stderr
    assert (tmp_path / "rows.csv").read_text() == old

    redone = sweep(tmp_path, "--resume", "--redo-changed", body=CHANGED[case])
    assert redone.returncode == 0, redone.stderr
    fresh = tmp_path / "fresh"
    fresh.mkdir()
    assert sweep(fresh, body=CHANGED[case]).returncode == 0
    assert without_seconds((tmp_path / "rows.csv").read_text().splitlines()) == \
        without_seconds((fresh / "rows.csv").read_text().splitlines())


def test_a_changed_axis_keeps_the_rows_it_still_describes(tmp_path, reference):
    # Only the last dt changes: runs 0 to 7 are the same runs as before.
    body = SWEEP.replace('"0.004"', '"0.005"')
    (tmp_path / "rows.csv").write_text("".join(reference))
    done = sweep(tmp_path, "--resume", "--redo-changed", body=body)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith(f"{RUNS} runs, 4 to make (8 done already)")
    lines = (tmp_path / "rows.csv").read_text().splitlines(keepends=True)
    assert lines[:9] == reference[:9]
    assert all(line.split(",")[1] == "0.005" for line in lines[9:])
