"""The law, its equilibria and the diagnostics, through the engine's own code."""

import numpy as np
import pytest

import orbenza
from conftest import EXAMPLES, extended_bits, run_cli

# (formula, mode, parity, omit, parameters of the acting slot)
LAWS = [
    ("E", "gravon", "opposite", (), dict(A=1, B=1)),
    ("E", "taon", "same", (), dict(A="0.5", B=2)),
    ("PE", "gravon", "opposite", (), dict(A=1, B=1)),
    ("PE", "taon", "same", (), dict(A=3, B="0.25")),
    ("PES", "gravon", "opposite", (), dict()),
    ("PES", "taon", "same", ("2",), dict(C=4, D=9, F=16)),
    ("PES", "taon", "opposite", ("1+6", "3-5"), dict(B="1.5")),
]
PARAMETERS = dict(A=1, B=1, C=5, D=10, F=15)


def pair_at(r, parity, acting):
    """Slot 1 at the origin at rest (default parameters, which its own interaction
    does not use), slot j (2 or 3) at (-r, 0, 0) with `acting`; after one step of
    dt 1, slot 1's Ux is exactly the interaction on it."""
    j = 2 if parity == "opposite" else 3
    config = orbenza.Configuration()
    config.present = [slot in (1, j) for slot in range(1, 61)]
    for name, value in {**PARAMETERS, **acting}.items():
        column = np.zeros(60, dtype=np.longdouble)
        column[0] = PARAMETERS[name]
        column[j - 1] = np.longdouble(str(value))
        setattr(config, name, column)
    x = np.zeros(60, dtype=np.longdouble)
    x[j - 1] = -r
    config.X = x
    config.dt = 1
    return config


@pytest.mark.parametrize("formula, mode, parity, omit, acting", LAWS)
def test_the_law_is_what_a_step_applies(formula, mode, parity, omit, acting):
    r = orbenza.distances("0.3", "4", 9)
    table = orbenza.law(r, formula=formula, mode=mode, parity=parity, omit=omit, **acting)
    assert table.dtype.names == ("r", "interaction", "potential", "interaction_fault",
                                 "potential_fault")
    assert (extended_bits(table["r"]) == extended_bits(r)).all()
    for row in table:
        sim = orbenza.Simulation(pair_at(row["r"], parity, acting), formula=formula, mode=mode,
                                 omit=omit, threads=1)
        sim.step()
        assert extended_bits(sim.configuration.Ux[0]).tobytes() == extended_bits(row["interaction"]).tobytes()
        assert row["interaction_fault"] == row["potential_fault"] == ""


def test_minus_the_potential_slope_is_the_interaction():
    h = np.longdouble("1e-7")
    for r in [np.longdouble("0.9"), np.longdouble("1.2"), np.longdouble("2")]:
        u = orbenza.law([r - h, r + h], formula="PES", mode="gravon")["potential"]
        f = orbenza.law([r], formula="PES", mode="gravon")["interaction"][0]
        assert abs(-(u[1] - u[0]) / (2 * h) - f) <= 1e-6 * max(1, abs(f))


def test_faults_name_the_row_and_invent_no_value():
    table = orbenza.law(["0", "1"], formula="E", mode="gravon")
    assert np.isnan(table["interaction"][0]) and np.isnan(table["potential"][0])
    assert table["interaction_fault"][0] == "Invalid floating point operation"
    assert table["potential_fault"][0] == "Floating point division by zero"
    assert table["interaction_fault"][1] == "" and table["interaction"][1] == -np.exp(np.longdouble(-1))
    zero_b = orbenza.law(["1"], formula="PES", mode="gravon", B=0)
    assert zero_b["interaction_fault"][0] == "Floating point division by zero"
    assert orbenza.law(["1"], formula="PES", mode="gravon", B=0, omit="2")["interaction_fault"][0] == ""


def test_the_default_pes_bond_is_stable_near_0_9965():
    found = orbenza.equilibria(orbenza.distances("0.5", "3", 200), formula="PES", mode="gravon")
    stable = found[found["kind"] == "stable"]
    assert len(stable) == 1 and abs(stable["r"][0] - np.longdouble("0.9965")) < np.longdouble("0.0001")
    assert np.nextafter(stable["below"][0], np.longdouble(2)) == stable["above"][0]
    assert stable["r"][0] in (stable["below"][0], stable["above"][0])


def test_a_fault_ends_the_equilibrium_search_and_keeps_what_was_found():
    with pytest.raises(orbenza.FloatingPointError, match="^r=0: ") as raised:
        orbenza.equilibria(orbenza.distances("0", "3", 301), formula="PES", mode="gravon")
    assert raised.value.step is None and raised.value.fault
    assert isinstance(raised.value.result, np.ndarray)


@pytest.mark.parametrize("arguments, error", [
    (("1", "0", 5), ValueError),          # start beyond stop
    (("0", "1", 5, "log"), ValueError),   # log from 0
    (("-1", "1", 5), ValueError),
    (("0", "1", 0), ValueError),
    ((0.5, "1", 5), TypeError),           # a float
    (("0", "1", 5, "cubic"), ValueError),
])
def test_distances_refuse_what_the_batch_program_refuses(arguments, error):
    with pytest.raises(error):
        orbenza.distances(*arguments)


def test_distances_end_exactly_at_stop():
    r = orbenza.distances("0.1", "7", 11, "log")
    assert r[0] == np.longdouble("0.1") and r[-1] == np.longdouble("7") and (np.diff(r) > 0).all()


# Each step's quantities come from the next step's own evaluation and the last
# frame's (60 is no multiple of 7) from one more: frame by frame they are those
# of the configuration diagnosed on its own, and the run's largest relative
# error is that of its every step.
@pytest.mark.parametrize("formula,mode,every", [("E", "gravon", 30), ("PES", "taon", 7)])
def test_run_diagnostics_are_the_configurations_diagnostics_frame_by_frame(formula, mode, every):
    config = orbenza.Configuration.load(EXAMPLES / "cluster.orbz")
    sim = orbenza.Simulation(config, formula=formula, mode=mode, threads=1)
    result = sim.run(60, every=every)
    table = result.diagnostics_array
    assert list(table["step"]) == [*range(0, 60, every), 60]
    every_step = orbenza.Simulation(config, formula=formula, mode=mode, threads=1).run(60)
    assert result.max_relative_error == np.abs(every_step.diagnostics_array["relative_error"]).max()
    replay = orbenza.Simulation(config, formula=formula, mode=mode, threads=1)
    for row in table:
        replay.step(int(row["step"]) - replay.steps)
        d = orbenza.diagnostics(replay.configuration, formula=formula, mode=mode)
        expected = [d.kinetic, d.potential, d.total, *d.momentum, *d.angular_momentum,
                    *d.centre_of_mass, d.min_distance]
        got = [row[name] for name in ["kinetic", "potential", "total", "px", "py", "pz", "lx",
                                       "ly", "lz", "cx", "cy", "cz", "min_distance"]]
        assert (extended_bits(got) == extended_bits(expected)).all()
        assert row["present"] == d.present == 18 and row["fault"] == ""
        assert row["time"] == row["step"] * config.dt
    assert table["relative_error"][0] == 0 and (table["relative_error"][1:] != 0).all()


def test_conservation_follows_the_parameters_and_cool():
    config = orbenza.Configuration.load(EXAMPLES / "square.orbz")
    assert orbenza.diagnostics(config).energy_conserved
    cooled = orbenza.diagnostics(config, cool=True)
    assert not cooled.energy_conserved and "Cool" in cooled.energy_conserved_reason
    b = config.B.copy()
    b[3] = 2
    config.B = b
    result = orbenza.Simulation(config, threads=1).run(2)
    assert result.energy_conserved is False and "B" in result.energy_conserved_reason


def test_configuration_diagnostics_name_faults_and_what_does_not_apply():
    empty = orbenza.diagnostics(orbenza.Configuration())
    assert empty.present == 0 and empty.kinetic == 0 and empty.potential == 0
    assert empty.centre_of_mass is None and empty.min_distance is None and empty.faults == {}
    config = orbenza.Configuration.load(EXAMPLES / "pair.orbz")
    config.X = 0  # both slots at the origin
    overlap = orbenza.diagnostics(config, formula="E", mode="gravon")
    assert overlap.potential is None and overlap.total is None
    assert set(overlap.faults) >= {"potential", "total"}
    assert overlap.min_distance == 0 and overlap.min_pair == (1, 2)
    assert overlap.kinetic == 0


def cli_table(text):
    """A CSV of orbenza-cli as a list of dicts of cell texts."""
    lines = [line for line in text.splitlines() if not line.startswith("#")]
    names = lines[0].split(",")
    return [dict(zip(names, line.split(","))) for line in lines[1:]]


def same_cell(text, value, fault=""):
    """A cell of the batch program against a value of the module: a number with
    the same bits, or a fault's name (or nothing) where the value is NaN."""
    if text == "" or text[0].isalpha() and text.upper() not in ("INF", "NAN"):
        return np.isnan(value) and text == fault
    return extended_bits(np.longdouble(text)).tobytes() == extended_bits(value).tobytes()


@pytest.mark.parametrize("formula, mode, parity, omit, acting", LAWS)
@pytest.mark.parametrize("spacing", ["linear", "log"])
def test_law_and_equilibria_are_the_batch_programs(formula, mode, parity, omit, acting, spacing):
    start = "0" if spacing == "linear" else "0.05"
    options = ["-f", formula, "-m", mode, "--parity", parity, "--from", start, "--to", "3",
               "--points", 61, "--spacing", spacing]
    options += [f"--{name}={value}" for name, value in acting.items()]
    if omit:
        options += ["--omit", ",".join(omit)]
    expected = cli_table(run_cli("law", *options, check=False).stdout)
    r = orbenza.distances(start, "3", 61, spacing)
    table = orbenza.law(r, formula=formula, mode=mode, parity=parity, omit=omit, **acting)
    assert len(expected) == len(table) == 61
    for cells, row in zip(expected, table):
        assert same_cell(cells["r"], row["r"])
        assert same_cell(cells["interaction"], row["interaction"], row["interaction_fault"])
        assert same_cell(cells["potential"], row["potential"], row["potential_fault"])

    zeros = cli_table(run_cli("law", *options, "--zeros", check=False).stdout)
    try:
        found = orbenza.equilibria(r, formula=formula, mode=mode, parity=parity, omit=omit, **acting)
    except orbenza.FloatingPointError as error:
        found = error.result
    assert [cells["kind"] for cells in zeros] == found["kind"].tolist()
    assert all(same_cell(cells["r"], value) for cells, value in zip(zeros, found["r"]))


def test_diagnostics_are_a_dataframe_with_pandas_and_an_array_without(monkeypatch):
    pandas = pytest.importorskip("pandas")
    result = orbenza.Simulation(orbenza.Configuration.load(EXAMPLES / "square.orbz"),
                                threads=1).run(4, every=2)
    frame = result.diagnostics
    assert isinstance(frame, pandas.DataFrame) and len(frame) == 3
    assert frame["total"].dtype == np.longdouble
    assert (extended_bits(frame["total"].to_numpy()) == extended_bits(result.diagnostics_array["total"])).all()
    monkeypatch.setitem(__import__("sys").modules, "pandas", None)  # as if not installed
    assert result.diagnostics.dtype == result.diagnostics_array.dtype
