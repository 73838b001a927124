"""Clear errors: an argument of the wrong type is named in one line, a table
given to Configuration.load points to from_csv, and Simulation takes a path."""

import shutil

import numpy as np
import pytest

import orbenza
from conftest import EXAMPLES, extended_bits

CONFIG = orbenza.Configuration.load(EXAMPLES / "square.orbz")


def simulation():
    return orbenza.Simulation(CONFIG, threads=1)


@pytest.mark.parametrize("call, message", [
    (lambda: simulation().run("10"), "run(): n must be an integer, not str"),
    (lambda: simulation().run(1.5), "run(): n must be an integer, not float"),
    (lambda: simulation().run(5, every="2"), "run(): every must be an integer, not str"),
    (lambda: simulation().run(5, 2), "run() takes 1 positional argument but 2 were given"),
    (lambda: simulation().run(), "run() missing required argument 'n'"),
    (lambda: simulation().step("2"), "step(): n must be an integer, not str"),
    (lambda: setattr(simulation(), "cool", "yes"), "cool must be True or False, not str"),
    (lambda: orbenza.Simulation(CONFIG, bogus=1),
     "Simulation() got an unexpected keyword argument 'bogus'"),
    (lambda: orbenza.Simulation(), "Simulation() missing required argument 'config'"),
    (lambda: orbenza.Simulation(5),
     "Simulation(): config must be a Configuration or the path of a configuration file, not int"),
    (lambda: orbenza.Simulation(CONFIG, threads="x"), "threads must be None or an integer, not str"),
    (lambda: orbenza.run_summary(CONFIG, "5"), "run_summary(): steps must be an integer, not str"),
    (lambda: orbenza.run_summary("square.orbz", 5),
     "run_summary(): config must be an orbenza.Configuration, not str"),
    (lambda: orbenza.diagnostics(5), "diagnostics(): config must be an orbenza.Configuration, not int"),
    (lambda: orbenza.distances("0", "1", "5"), "distances(): points must be an integer, not str"),
    (lambda: orbenza.RunSettings(bogus=2), "RunSettings() got an unexpected keyword argument 'bogus'"),
    (lambda: setattr(CONFIG.copy(), "ann_enabled", "x"), "ann_enabled must be True or False, not str"),
    (lambda: CONFIG.copy(1), "copy() takes 0 positional arguments but 1 was given"),
])
def test_a_wrong_argument_is_named_in_one_line(call, message):
    with pytest.raises(TypeError) as raised:
        call()
    assert str(raised.value) == message
    # No signature list behind it either.
    assert raised.value.__context__ is None or raised.value.__suppress_context__


def test_other_errors_pass_unchanged():
    with pytest.raises(ValueError, match="^every must be 1 or more$"):
        simulation().run(5, every=0)
    with pytest.raises(orbenza.ConversionError):
        orbenza.read_number("abc")


@pytest.mark.parametrize("make", [
    lambda folder: shutil.copyfile(EXAMPLES / "square.csv", folder / "t.csv"),       # column names
    lambda folder: CONFIG.to_csv(folder / "t.csv"),                                   # an export
    lambda folder: (folder / "t.csv").write_text("slot;present\n"),                  # too short
], ids=["table", "export", "short"])
def test_loading_a_table_points_to_from_csv(make, folder):
    make(folder)
    with pytest.raises(orbenza.IoError, match=r"read a table with Configuration\.from_csv$"):
        orbenza.Configuration.load(folder / "t.csv")


def test_a_configuration_file_named_csv_still_loads(folder):
    shutil.copyfile(EXAMPLES / "square.orbz", folder / "odd.csv")
    assert orbenza.Configuration.load(folder / "odd.csv").to_bytes() == CONFIG.to_bytes()


def test_a_simulation_takes_a_path_as_load_reads_it(folder):
    by_path = orbenza.Simulation(EXAMPLES / "square.orbz", threads=1)
    by_text = orbenza.Simulation(str(EXAMPLES / "square.orbz"), threads=1)
    loaded = orbenza.Simulation(orbenza.Configuration.load(EXAMPLES / "square.orbz"), threads=1)
    assert by_path.settings_sources == loaded.settings_sources == by_text.settings_sources
    assert by_path.settings_sources["formula"] == "square..run"
    a, b = by_path.run(50), loaded.run(50)
    assert (extended_bits(a.positions) == extended_bits(b.positions)).all()
    assert by_path.configuration.comment == loaded.configuration.comment
    with pytest.raises(orbenza.IoError, match="^File not found: "):
        orbenza.Simulation(folder / "missing.orbz")
