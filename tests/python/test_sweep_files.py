"""The sweep file and the rows file as the sweep reads them: properties over
generated files (hypothesis), and the values a sweep refuses before any run."""

import csv
import io
import json
import math
import os
import pathlib
import re
import tempfile

import numpy as np
import pytest
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

from conftest import EXAMPLES
from orbenza import _sweep_rows as _rows
from orbenza import sweep as sweeping

# Files are written into one folder for the module: hypothesis calls a test
# many times within one fixture.
FOLDER = pathlib.Path(tempfile.mkdtemp(prefix="orbenza-sweep-files-"))
PROPERTIES = settings(max_examples=150, deadline=None,
                      suppress_health_check=[HealthCheck.too_slow])


def write(name, text):
    path = FOLDER / name
    path.write_text(text, encoding="utf-8")
    return path


def toml_value(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, str):
        return json.dumps(value)  # a JSON string of these characters is a TOML string
    return str(value)


def sweep_text(fixed, axes):
    lines = [f"base = {json.dumps(str(EXAMPLES / 'square.orbz'))}"]
    lines += [f"{key} = {toml_value(value)}" for key, value in fixed.items()]
    lines.append("[axes]")
    lines += [f"{key} = [{', '.join(toml_value(v) for v in values)}]"
              for key, values in axes.items()]
    return "\n".join(lines) + "\n"


NUMBER_TEXT = st.one_of(
    st.integers(-10**6, 10**6).map(str),
    st.decimals(allow_nan=False, allow_infinity=False, places=6).map(str),
    st.sampled_from(["1e-4000", "-2.5e4000", "0.001", "7"]))
AXIS_VALUES = {
    "formula": st.sampled_from(["E", "PE", "PES", "pes"]),
    "mode": st.sampled_from(["taon", "gravon", "Taon"]),
    "omit": st.sampled_from(["", "1+6", "2", "3-5", "1+6,3-5"]),
    "cool": st.booleans(),
    "integrator": st.sampled_from(["euler", "leapfrog", "yoshida4"]),
    "seed": st.integers(0, 2**32),
    **{key: NUMBER_TEXT for key in sweeping.EXTENDED_KEYS},
}
# Axes with a strategy of values here (an axis added later is left out until it has one).
KNOWN_AXES = [key for key in sweeping.AXIS_KEYS if key in AXIS_VALUES]
AXES = st.dictionaries(st.sampled_from(KNOWN_AXES), st.just(None), max_size=4).flatmap(
    lambda keys: st.fixed_dictionaries(
        {key: st.lists(AXIS_VALUES[key], min_size=1, max_size=3) for key in keys}))


@PROPERTIES
@given(axes=AXES, steps=st.integers(0, 2**31 - 1))
def test_a_valid_sweep_file_gives_the_product_of_its_axes_in_order(axes, steps):
    sweep = sweeping.load_sweep(write("valid.toml", sweep_text({"steps": steps}, axes)))
    assert sweep.steps == steps
    assert sweep.axis_names == list(axes)
    runs = list(sweep.runs())
    assert len(runs) == math.prod(len(values) for values in axes.values())
    for run in runs:
        for key, values in axes.items():
            assert run[key] in values
        # Nothing else is fixed: settings not given come from the base's run settings.
        assert set(run) == set(axes) | {"jitter", "steps"} and run["steps"] == steps
    if runs:  # the first run takes every axis's first value, the last every last value
        assert all(runs[0][key] == values[0] for key, values in axes.items())
        assert all(runs[-1][key] == values[-1] for key, values in axes.items())


@PROPERTIES
@given(text=st.text(max_size=300))
def test_any_text_as_a_sweep_file_loads_or_fails_with_a_sweep_error(text):
    path = write("any.toml", text)
    try:
        sweeping.load_sweep(path)
    except sweeping.SweepError:
        pass


@PROPERTIES
@given(key=st.sampled_from(sweeping.EXTENDED_KEYS + ["jitter"]),
       value=st.sampled_from(["nan", "NAN", "-nan", "inf", "INF", "-inf"]),
       as_axis=st.booleans())
def test_a_value_that_is_not_finite_is_refused_naming_its_key(key, value, as_axis):
    if key == "jitter" or not as_axis:
        if key not in sweeping.FIXED_KEYS:
            return
        text = sweep_text({"steps": 1, key: value}, {})
        where = f"key '{key}'"
    else:
        text = sweep_text({"steps": 1}, {key: ["1", value]})
        where = f"key 'axes.{key}' [1]"
    with pytest.raises(sweeping.SweepError,
                       match=f"^{re.escape(where)}: '{value}' is not a finite number$"):
        sweeping.load_sweep(write("nan.toml", text))


def test_a_fifo_as_the_sweep_file_is_refused_without_waiting():
    fifo = FOLDER / "fifo.toml"
    if not fifo.exists():
        os.mkfifo(fifo)
    with pytest.raises(sweeping.SweepError, match="not a regular file"):
        sweeping.load_sweep(fifo)


HEADER = ["run", "dt", *sweeping.SUMMARY_FIELDS]
CELL = st.text(st.characters(blacklist_categories=["Cs"]), max_size=8)
# The cells a sweep writes as free text, and sound values of the others.
FREE = ["dt", "final_kinetic", "final_total", "max_relative_error", "min_distance", "fault"]
SOUND = {"present": "4", "annihilations": "0", "fault_step": "", "seconds": "0.001000",
         "sha256": "0" * 64}


def scan(path, total=10**9 + 1):
    return _rows.scan_rows(path, HEADER, total, lambda index: {})


@PROPERTIES
@given(done=st.lists(st.integers(0, 10**9), max_size=30),
       cells=st.lists(CELL, min_size=len(FREE), max_size=len(FREE)))
def test_the_rows_written_are_the_runs_read_back_for_a_resume(done, cells):
    # Written as the sweep writes its rows: its cells through sweeping.cell.
    path = FOLDER / "rows.csv"
    with open(path, "w", newline="", encoding="utf-8") as rows:
        writer = csv.writer(rows, lineterminator="\n")
        writer.writerow(HEADER)
        for index in done:
            free = iter(cells)
            writer.writerow([index, *(sweeping.cell(next(free)) if name in FREE else SOUND[name]
                                      for name in HEADER[1:])])
    found = scan(path)
    assert found.done == set(done)
    # a run written twice is kept once, the later rows dropped as such
    assert set(found.broken) <= {"a run index twice"}
    assert found.broken.get("a run index twice", [0])[0] == len(done) - len(set(done))


@PROPERTIES
@given(data=st.binary(max_size=400))
def test_any_bytes_as_a_rows_file_give_sound_runs_and_the_lines_dropped(data):
    path = FOLDER / "any.csv"
    path.write_bytes(b"run,dt," + ",".join(sweeping.SUMMARY_FIELDS).encode() + b"\n" + data)
    found = scan(path, total=1000)
    assert all(isinstance(run, int) and 0 <= run < 1000 for run in found.done)
    dropped = sum(count for count, _ in found.broken.values())
    assert len(found.done) + dropped + found.remade[0] == found.rows


def test_a_rows_file_with_a_bad_run_number_names_its_line():
    path = FOLDER / "bad.csv"
    text = io.StringIO()
    writer = csv.writer(text, lineterminator="\n")
    sound = [SOUND.get(name, "x") for name in HEADER[1:]]
    writer.writerows([HEADER, ["0", *sound], ["one", *sound]])
    path.write_text(text.getvalue())
    found = scan(path)
    assert found.done == {0}
    assert found.report() == ["1 broken row dropped (run index outside 0..1000000000: line 3)"]


def test_a_fifo_as_the_rows_file_is_refused_without_waiting():
    fifo = FOLDER / "rows-fifo.csv"
    if not fifo.exists():
        os.mkfifo(fifo)
    sweep = sweeping.load_sweep(write("one.toml", sweep_text({"steps": 1}, {})))
    with pytest.raises(sweeping.SweepError, match="not a regular file; cannot resume"):
        sweeping.check_resume(sweep, fifo, redo_changed=False)


def test_values_that_become_not_a_number_end_a_summarised_run():
    import orbenza

    config = orbenza.Configuration.load(str(EXAMPLES / "square.orbz"))
    config.Ux[0] = np.longdouble("nan")
    row = orbenza.run_summary(config, 50, formula="E", mode="gravon")
    assert row["fault"] == "Values became not-a-number"
    assert row["fault_step"] == 1
    assert row["max_relative_error"] != "0"
