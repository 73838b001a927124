"""Every CSV file of orbenza-cli and of the module starts with one line naming
what produced it, with only the keys that apply, and pandas reads each one
with comment="#"."""

import hashlib
import json
import re
import shutil

import pandas
import pytest

import orbenza
from conftest import EXAMPLES, run_cli

FIRST_LINE = re.compile(r"# orbenza (\S+): (.*)")
KEY = re.compile(r'([a-z0-9_]+)=("(?:[^"\\]|\\.)*"|\S+)(?: |$)')

TRAJECTORY = ["step", "slot", "x", "y", "z", "ux", "uy", "uz"]
DIAGNOSTICS = ["step", "time", "kinetic", "potential", "total", "relative_error", "px", "py",
               "pz", "lx", "ly", "lz", "cx", "cy", "cz", "min_distance", "present"]
TABLE = ["slot", "present", "A", "B", "C", "D", "F", "X", "Y", "Z", "Ux", "Uy", "Uz"]


def first_line_keys(path):
    """The version and the keys of the file's first line, quoted values decoded."""
    first = path.read_text(encoding="utf-8").split("\n", 1)[0]
    match = FIRST_LINE.fullmatch(first)
    assert match, first
    version, text = match.groups()
    keys = {}
    for key, value in KEY.findall(text):
        keys[key] = json.loads(value) if value.startswith('"') else value
    assert " ".join(f"{k}={json.dumps(v) if ' ' in v else v}" for k, v in keys.items()) == text
    return version, keys


@pytest.fixture
def square(folder):
    """The square with its run settings (PES, taon), under a name with a blank."""
    target = folder / "my runs" / "square.orbz"
    target.parent.mkdir()
    for name in ("square.orbz", "square..run"):
        shutil.copyfile(EXAMPLES / name, target.parent / name)
    return target


def test_every_csv_names_its_origin_and_reads_in_pandas(square, folder):
    source = {"source": str(square), "sha256": hashlib.sha256(square.read_bytes()).hexdigest()}
    settings = {"formula": "PES", "mode": "taon", "omit": "none", "cool": "off",
                "integrator": "euler", "dt": "0.001"}
    run_cli("run", square, "-n", 25, "--every", 10, "--trajectory", folder / "t.csv",
            "--diagnostics", folder / "d.csv")
    law = ["law", "-f", "PE", "-m", "gravon", "--parity", "same", "--omit", "2,1+6",
           "--from", "0.5", "--to", "4", "--points", 36]
    run_cli(*law, "-o", folder / "law.csv")
    (folder / "zeros.csv").write_text(run_cli(*law, "--zeros").stdout)
    run_cli("export", square, "-o", folder / "export.csv")
    orbenza.Configuration.load(square).to_csv(folder / "py.csv")
    orbenza.Configuration().to_csv(folder / "built.csv")

    law_keys = {"formula": "PE", "mode": "gravon", "omit": "1+6,2"}
    # (file, keys of its first line, columns, rows)
    cases = [
        ("t.csv", {**settings, "steps": "25", **source}, TRAJECTORY, 4 * 4),  # steps 0, 10, 20, 25
        ("d.csv", {**settings, "steps": "25", **source}, DIAGNOSTICS, 4),
        ("law.csv", law_keys, ["r", "interaction", "potential"], 36),
        ("zeros.csv", law_keys, ["r", "kind"], 1),
        ("export.csv", {**settings, **source}, TABLE, 60),
        ("py.csv", {**settings, **source}, TABLE, 60),
        ("built.csv", {"formula": "E", "mode": "gravon", "omit": "none", "cool": "off",
                       "integrator": "euler", "dt": "0.001"}, TABLE, 60),
    ]
    for name, keys, columns, rows in cases:
        version, found = first_line_keys(folder / name)
        assert version == orbenza.__version__, name
        assert found == keys, name
        frame = pandas.read_csv(folder / name, comment="#")
        assert list(frame.columns) == columns, name
        assert len(frame) == rows, name
    trajectory = pandas.read_csv(folder / "t.csv", comment="#")
    assert trajectory["step"].unique().tolist() == [0, 10, 20, 25]
    assert trajectory["x"].dtype.kind == "f"
    assert pandas.read_csv(folder / "d.csv", comment="#")["present"].tolist() == [4] * 4
