"""Exact readers of the program's CSV files: the rows of a sweep, the
diagnostics and the trajectory of ``orbenza-cli run`` (or any file of the same
columns), as pandas DataFrames whose extended columns are np.longdouble, every
cell read by the engine's own exact reader, so each value is the one written,
bit for bit.

A quantity that a fault stopped is written as the fault's name; the readers put
NaN in its cell and the name in a fault column, so numeric columns stay numeric.
A quantity that does not apply (an empty cell) is NaN with no fault.

The comment lines before the column names land in ``df.attrs``: the keys of the
first line ``# orbenza VERSION: formula=... dt=... sha256=...`` under their names
(and the version as ``"orbenza"``), and ``# energy conserved: ...`` of a
diagnostics file as ``"energy_conserved"`` (the text after the colon).
"""

import io
import json
import re

import numpy as np

from . import _core

_FIRST_LINE = re.compile(r"# orbenza (\S+): (.*)")
_KEY = re.compile(r'([A-Za-z0-9_]+)=("(?:[^"\\]|\\.)*"|\S+)(?: |$)')

# Columns of extended values wherever they appear (rows: the summary's and the
# settings' numbers; diagnostics; trajectory).
_SUMMARY_NUMBERS = ["final_kinetic", "final_total", "max_relative_error", "min_distance"]
_ROW_NUMBERS = [*_SUMMARY_NUMBERS, "dt", "A", "B", "C", "D", "F", "velocity_scale", "jitter",
                "time"]
_DIAGNOSTICS_NUMBERS = ["time", "kinetic", "potential", "total", "relative_error", "px", "py",
                        "pz", "lx", "ly", "lz", "cx", "cy", "cz", "min_distance"]
_TRAJECTORY_NUMBERS = ["x", "y", "z", "ux", "uy", "uz"]
_COUNTS = ["run", "step", "slot", "present", "annihilations", "steps", "seed"]


def _pandas():
    import pandas
    return pandas


def _table_error(path, message):
    return _core.TableError(f"{path}: {message}")


def _split(path):
    """(comment lines, the rest of the text) of the file."""
    with open(path, encoding="utf-8", newline="") as file:
        text = file.read()
    comments = []
    rest = text
    while rest.startswith("#"):
        line, _, rest = rest.partition("\n")
        comments.append(line.rstrip("\r"))
    return comments, rest


def _attrs(comments):
    attrs = {}
    for line in comments:
        match = _FIRST_LINE.fullmatch(line)
        if match:
            version, keys = match.groups()
            attrs["orbenza"] = version
            for key, value in _KEY.findall(keys):
                attrs[key] = json.loads(value) if value.startswith('"') else value
        elif line.startswith("# energy conserved: "):
            attrs["energy_conserved"] = line[len("# energy conserved: "):]
    return attrs


def _cells(path):
    """The file as a DataFrame of text cells, and its attrs."""
    pandas = _pandas()
    comments, rest = _split(path)
    if not rest.strip():
        raise _table_error(path, "no column names")
    frame = pandas.read_csv(io.StringIO(rest), dtype=str, keep_default_na=False)
    frame.attrs = _attrs(comments)
    return frame


def _exact(frame, name):
    """Replaces the text column `name` by its exact values; returns the faults."""
    values, faults = _core.exact_cells(frame[name].tolist())
    frame[name] = values
    return faults


def _counts(frame, path):
    pandas = _pandas()
    for name in _COUNTS:
        if name in frame:
            try:
                frame[name] = frame[name].astype(np.int64)
            except ValueError as error:
                raise _table_error(path, f"column {name}: {error}") from None
    if "fault_step" in frame:
        frame["fault_step"] = pandas.array(
            [int(cell) if cell else None for cell in frame["fault_step"]], dtype="Int64")
    if "seconds" in frame:
        frame["seconds"] = frame["seconds"].map(lambda cell: float(cell) if cell else np.nan)


def read_rows(path):
    """The rows file of ``orbenza-sweep`` as a DataFrame indexed by ``run``.

    The summary's extended quantities (final_kinetic, final_total,
    max_relative_error, min_distance) and the extended settings (dt, A..F,
    velocity_scale, jitter, time) are np.longdouble; each of the four quantities
    has a column NAME_fault holding the fault that stopped it ("" when none),
    its value then NaN. run, present, annihilations, steps, seed are int64,
    fault_step a nullable Int64, seconds float64; the rest stay text.
    """
    frame = _cells(path)
    if "run" not in frame:
        raise _table_error(path, "no column run")
    for name in _ROW_NUMBERS:
        if name not in frame:
            continue
        faults = _exact(frame, name)
        if name in _SUMMARY_NUMBERS:
            frame.insert(frame.columns.get_loc(name) + 1, f"{name}_fault", faults)
        elif any(faults):
            raise _table_error(path, f"column {name}: {next(f for f in faults if f)!r} "
                               "is not a number")
    _counts(frame, path)
    return frame.set_index("run")


def read_diagnostics(path):
    """The diagnostics file of ``orbenza-cli run --diagnostics`` as a DataFrame
    indexed by ``step``, with the columns of ``RunResult.diagnostics``: the
    quantities np.longdouble, present int64, and ``fault``, the first fault
    that stopped a quantity of the row ("" when none), whose cell is then NaN.
    """
    frame = _cells(path)
    if "step" not in frame:
        raise _table_error(path, "no column step")
    first = [""] * len(frame)
    for name in _DIAGNOSTICS_NUMBERS:
        if name in frame:
            for row, fault in enumerate(_exact(frame, name)):
                if fault and not first[row]:
                    first[row] = fault
    frame["fault"] = first
    _counts(frame, path)
    return frame.set_index("step")


def read_trajectory(path):
    """The trajectory file of ``orbenza-cli run --trajectory`` as a DataFrame
    indexed by (``step``, ``slot``), slots 1..60, with x y z ux uy uz as
    np.longdouble."""
    frame = _cells(path)
    for name in ("step", "slot"):
        if name not in frame:
            raise _table_error(path, f"no column {name}")
    for name in _TRAJECTORY_NUMBERS:
        if name in frame:
            faults = _exact(frame, name)
            if any(faults):
                raise _table_error(path, f"column {name}: {next(f for f in faults if f)!r} "
                                   "is not a number")
    _counts(frame, path)
    return frame.set_index(["step", "slot"])
