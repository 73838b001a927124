"""The exact readers give back every value of a rows, diagnostics and trajectory
file bit for bit, keep numeric columns numeric where a quantity faulted, and
carry the first line's keys."""

import csv
import subprocess
import sys

import numpy as np
import pytest

import orbenza
from conftest import EXAMPLES, extended_bits, run_cli
from test_simulation import head_on


def text_rows(path):
    """The file's rows after its comment lines, as dicts of cell text."""
    with open(path, newline="") as file:
        lines = [line for line in file if not line.startswith("#")]
    return list(csv.DictReader(lines))


def same_bits(a, b):
    return extended_bits(a).tobytes() == extended_bits(b).tobytes()


def assert_exact(frame_values, cells):
    """Each value is the cell's number (written back, the cell's text), NaN where empty."""
    for value, cell in zip(frame_values, cells, strict=True):
        if cell == "":
            assert np.isnan(value)
        else:
            assert orbenza.number_text(value) == cell
            assert same_bits(value, orbenza.read_number(cell))


@pytest.fixture
def head_on_file(folder):
    path = folder / "head-on.orbz"
    head_on().save(path)
    return path


def test_diagnostics_read_back_bit_for_bit_and_as_the_run_gives_them(folder):
    path = folder / "d.csv"
    run_cli("run", EXAMPLES / "pair.orbz", "-n", 3300, "--every", 150, "--diagnostics", path)
    frame = orbenza.read_diagnostics(path)
    cells = text_rows(path)
    assert frame.index.name == "step" and frame.index.tolist() == [int(r["step"]) for r in cells]
    for name in frame.columns.drop(["present", "fault"]):
        assert frame[name].dtype == np.longdouble, name
        assert_exact(frame[name].to_numpy(), [row[name] for row in cells])
    assert frame.attrs["formula"] == "E" and frame.attrs["steps"] == "3300"
    assert frame.attrs["energy_conserved"] == "yes" and frame.attrs["orbenza"] == orbenza.__version__
    # The same run in Python: the same table, NaN where nothing applies.
    run = orbenza.Simulation(orbenza.Configuration.load(EXAMPLES / "pair.orbz"),
                             threads=1).run(3300, every=150, trajectory=False).diagnostics
    run = run.set_index("step")
    assert list(run.columns) == list(frame.columns)
    for name in frame.columns.drop(["present", "fault"]):
        assert same_bits(run[name].to_numpy(), frame[name].to_numpy()), name
    assert (run["fault"] == frame["fault"]).all() and (run["present"] == frame["present"]).all()


def test_a_faulted_row_keeps_the_numeric_columns_numeric(head_on_file, folder):
    path = folder / "d.csv"
    done = run_cli("run", head_on_file, "-n", 10, "-f", "PE", "-m", "gravon",
                   "--diagnostics", path, check=False)
    assert done.returncode == 3  # the fault at step 5
    frame = orbenza.read_diagnostics(path)
    cells = text_rows(path)
    faulted = frame[frame["fault"] != ""]
    assert len(faulted) >= 1 and (frame.dtypes.drop(["present", "fault"]) == np.longdouble).all()
    for step, row in faulted.iterrows():
        line = cells[frame.index.get_loc(step)]
        names = [name for name in frame.columns.drop(["present", "fault"])
                 if line[name] and not line[name][0].isdigit() and line[name][0] not in "+-"]
        assert names and row["fault"] == line[names[0]]
        assert all(np.isnan(row[name]) for name in names)
    run = orbenza.Simulation(head_on(), formula="PE", mode="gravon")
    with pytest.raises(orbenza.FloatingPointError) as raised:
        run.run(10)
    python = raised.value.result.diagnostics.set_index("step")
    assert (python["fault"] == frame["fault"]).all()
    assert same_bits(python["total"].to_numpy(), frame["total"].to_numpy())


def test_the_trajectory_reads_back_bit_for_bit(folder):
    path = folder / "t.csv"
    run_cli("run", EXAMPLES / "cluster.orbz", "-n", 40, "--every", 20, "--trajectory", path)
    frame = orbenza.read_trajectory(path)
    cells = text_rows(path)
    assert frame.index.names == ["step", "slot"] and len(frame) == len(cells)
    for name in ["x", "y", "z", "ux", "uy", "uz"]:
        assert frame[name].dtype == np.longdouble
        assert_exact(frame[name].to_numpy(), [row[name] for row in cells])
    result = orbenza.Simulation(orbenza.Configuration.load(EXAMPLES / "cluster.orbz"),
                                threads=1).run(40, every=20)
    last = frame.loc[40]
    slots = last.index.to_numpy() - 1
    assert same_bits(last[["x", "y", "z"]].to_numpy(), result.positions[-1][slots])
    assert same_bits(last[["ux", "uy", "uz"]].to_numpy(), result.velocities[-1][slots])


def test_sweep_rows_read_back_bit_for_bit_faults_apart(head_on_file, folder):
    sweep = folder / "sweep.toml"
    sweep.write_text(f'base = "{head_on_file}"\nsteps = 8\nformula = "PE"\nmode = "gravon"\n'
                     '[axes]\ndt = ["0.25", "0.0625", "0.1"]\n')
    done = subprocess.run([sys.executable, "-m", "orbenza.sweep", sweep, "-o", folder / "rows.csv",
                           "--workers", "1"], capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stderr
    frame = orbenza.read_rows(folder / "rows.csv")
    cells = sorted(text_rows(folder / "rows.csv"), key=lambda row: int(row["run"]))
    assert frame.index.name == "run" and sorted(frame.index) == [0, 1, 2]
    frame = frame.sort_index()
    for name in ["final_kinetic", "final_total", "max_relative_error", "min_distance", "dt"]:
        assert frame[name].dtype == np.longdouble
        for value, fault, row in zip(frame[name], frame.get(f"{name}_fault", [""] * 3), cells):
            if fault:
                assert np.isnan(value) and fault == row[name]
            else:
                assert_exact([value], [row[name]])
    # dt 0.25 meets at step 4 and faults at step 5: its energy error faulted at step 4.
    faulted = frame.loc[frame["dt"] == orbenza.read_number("0.25")].iloc[0]
    assert faulted["max_relative_error_fault"] != "" and np.isnan(faulted["max_relative_error"])
    assert faulted["fault"] != "" and faulted["fault_step"] == 5
    calm = frame.loc[frame["dt"] == orbenza.read_number("0.0625")].iloc[0]
    assert calm["max_relative_error_fault"] == "" and calm["fault"] == ""
    summary = orbenza.run_summary(head_on("0.0625"), 8, formula="PE", mode="gravon")
    assert same_bits(calm["max_relative_error"], summary["values"]["max_relative_error"])
    assert summary["faults"] == {}


def test_the_summary_gives_faulted_quantities_apart():
    summary = orbenza.run_summary(head_on(), 10, formula="PE", mode="gravon")
    assert summary["faults"]["max_relative_error"] == summary["max_relative_error"]
    assert np.isnan(summary["values"]["max_relative_error"])
    for name, value in summary["values"].items():
        assert isinstance(value, np.longdouble)
        if name not in summary["faults"] and summary[name] is not None:
            assert orbenza.number_text(value) == summary[name]


@pytest.mark.parametrize("body, message", [
    ("", "no column names"),
    ("step,slot,x\n0,1,abc\n", "'abc' is not a number"),
    ("x,y\n1,2\n", "no column step"),
])
def test_unreadable_files_name_the_file_and_the_fault(body, message, folder):
    path = folder / "bad.csv"
    path.write_text("# orbenza 1.0.0: dt=0.001\n" + body)
    with pytest.raises(orbenza.TableError, match=message):
        orbenza.read_trajectory(path)


def test_the_diagnostics_repr_prints_every_digit_of_the_total():
    d = orbenza.diagnostics(orbenza.Configuration.load(EXAMPLES / "square.orbz"))
    printed = repr(d).split("total ", 1)[1].split(",", 1)[0]
    assert same_bits(orbenza.read_number(printed), d.total)
