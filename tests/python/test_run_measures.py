"""A RunResult's measures are the run summary's, every step checked, and its
relative error runs from the simulation's step 0, so chunked runs stack."""

import numpy as np
import pytest

import orbenza
from conftest import EXAMPLES, extended_bits
from test_simulation import head_on


exact = orbenza.read_number  # exact text to np.longdouble, by the engine's own reader


def same_bits(a, b):
    return extended_bits(a).tobytes() == extended_bits(b).tobytes()


@pytest.mark.parametrize("example, steps, settings", [
    ("square", 300, {}),                                   # PES taon, many frames skipped
    ("cluster", 200, {"formula": "E", "mode": "gravon"}),
    ("pair", 3300, {"formula": "E", "mode": "gravon"}),     # an annihilation at step 3156
    ("settle", 300, {"cool": True}),
])
def test_measures_equal_the_summary_of_the_same_run(example, steps, settings):
    config = orbenza.Configuration.load(EXAMPLES / f"{example}.orbz")
    summary = orbenza.run_summary(config, steps, **settings)
    result = orbenza.Simulation(config, threads=1, **settings).run(steps, every=97,
                                                                   trajectory=False)
    assert same_bits(result.max_relative_error, exact(summary["max_relative_error"]))
    assert same_bits(result.min_distance, exact(summary["min_distance"]))
    assert result.max_relative_error_fault is None and result.min_distance_fault is None
    # The recorded frames alone see less than every step.
    frames = result.diagnostics
    assert np.nanmax(np.abs(frames["relative_error"].to_numpy())) <= result.max_relative_error
    assert np.nanmin(frames["min_distance"].to_numpy()) >= result.min_distance


def test_a_faulted_measure_is_nan_and_named_as_the_summary_names_it():
    config = head_on()
    summary = orbenza.run_summary(config, 10, formula="PE", mode="gravon")
    with pytest.raises(orbenza.FloatingPointError) as raised:
        orbenza.Simulation(config, formula="PE", mode="gravon").run(10)
    result = raised.value.result
    assert np.isnan(result.max_relative_error)
    assert result.max_relative_error_fault == summary["max_relative_error"] != None  # noqa: E711
    assert np.isnan(result.min_distance) == (result.min_distance_fault is not None)
    if result.min_distance_fault is None:
        assert same_bits(result.min_distance, exact(summary["min_distance"]))


def test_chunked_runs_stack_into_the_series_of_one_run():
    config = orbenza.Configuration.load(EXAMPLES / "pair.orbz")
    settings = {"formula": "E", "mode": "gravon", "threads": 1}
    whole = orbenza.Simulation(config, **settings).run(3300, every=100, trajectory=False)
    sim = orbenza.Simulation(config, **settings)
    sim.step(100)
    chunks = [sim.run(1500, every=100, trajectory=False),
              sim.run(1700, every=100, trajectory=False)]  # the second holds the annihilation
    first, second = (chunk.diagnostics for chunk in chunks)
    assert first["step"].iloc[0] == 100 and second["step"].iloc[0] == 1600
    assert same_bits(first["relative_error"].iloc[-1], second["relative_error"].iloc[0])
    stacked = np.concatenate([first["relative_error"].to_numpy(),
                              second["relative_error"].to_numpy()[1:]])
    assert same_bits(stacked, whole.diagnostics["relative_error"].to_numpy()[1:])
    summary = orbenza.run_summary(config, 3300, formula="E", mode="gravon")
    overall = max(chunk.max_relative_error for chunk in chunks)
    assert overall <= exact(summary["max_relative_error"])
    assert same_bits(max(overall, whole.diagnostics["relative_error"].abs().iloc[:2].max()),
                     exact(summary["max_relative_error"]))


def test_the_diagnostics_frame_is_built_once():
    result = orbenza.Simulation(orbenza.Configuration.load(EXAMPLES / "square.orbz")).run(5)
    assert result.diagnostics is result.diagnostics
    bare = orbenza.Simulation(orbenza.Configuration.load(EXAMPLES / "square.orbz")).run(
        5, diagnostics=False)
    assert bare.diagnostics is None and bare.max_relative_error is None
