"""Configurations and simulations behave as numpy users expect: (60, 3) views,
== on contents, writable flag bytes, dt and time, a settable configuration that
keeps the step count, and a progress callback for notebooks."""

import pickle
import time

import numpy as np
import pytest

import orbenza
from conftest import EXAMPLES, extended_bits


def cluster():
    return orbenza.Configuration.load(EXAMPLES / "cluster.orbz")


def same_bits(a, b):
    return extended_bits(a).tobytes() == extended_bits(b).tobytes()


@pytest.mark.parametrize("triple, fields", [
    ("positions", ["X", "Y", "Z"]),
    ("velocities", ["Ux", "Uy", "Uz"]),
])
def test_positions_and_velocities_are_views_of_the_fields(triple, fields):
    config = cluster()
    view = getattr(config, triple)
    assert view.shape == (60, 3) and view.dtype == np.longdouble
    for axis, name in enumerate(fields):
        assert same_bits(view[:, axis], getattr(config, name))
    view[4, 2] = "1.0000000000000000001"   # an element write reaches the configuration
    assert same_bits(getattr(config, fields[2])[4], orbenza.read_number("1.0000000000000000001"))
    getattr(config, fields[0])[7] = "-3"    # and a field's write shows in the view
    assert view[7, 0] == -3
    setattr(config, triple, [["1", "2", "3"]] * 60)
    assert (getattr(config, fields[1]) == 2).all()
    with pytest.raises(TypeError, match="float"):
        setattr(config, triple, np.zeros((60, 3)))
    del config
    assert view[7, 0] == 1  # the view keeps its configuration alive


def test_equality_compares_contents():
    a, b = cluster(), cluster()
    assert a == b and not (a != b) and a == a.copy() and a == pickle.loads(pickle.dumps(a))
    b.positions[3, 1] = "0.25"
    assert a != b and not (a == b)
    c = a.copy()
    c.comment = "another"
    assert a != c
    assert a != "cluster.orbz" and a != None  # noqa: E711
    with pytest.raises(TypeError):
        hash(a)


def test_flag_bytes_are_writable_in_place_and_present_follows():
    config = cluster()
    flags = config.present_flags
    assert flags.dtype == np.uint8 and flags.shape == (60,)
    flags[2] = 0
    flags[40] = 7  # any nonzero byte is present, and is kept as it is
    assert not config.present[2] and config.present[40]
    assert config.to_bytes() != cluster().to_bytes()
    with pytest.raises(ValueError, match="read-only"):
        config.present[0] = False  # a copy: writing it would change nothing


def test_dt_and_time_follow_the_steps():
    config = cluster()
    config.dt = "0.0025"
    sim = orbenza.Simulation(config, threads=1)
    assert sim.dt == orbenza.read_number("0.0025") and sim.time == 0
    result = sim.run(30, every=30)
    assert same_bits(sim.time, result.diagnostics["time"].iloc[-1])
    assert sim.time == sim.steps * sim.dt


def test_a_configuration_put_back_keeps_the_step_count_and_the_series():
    config = cluster()
    plain = orbenza.Simulation(config, threads=1)
    plain.step(20)
    reference = plain.run(20, every=10)
    nudged = orbenza.Simulation(config, threads=1)
    nudged.step(20)
    nudged.configuration = nudged.configuration  # changes nothing
    again = nudged.run(20, every=10)
    assert nudged.steps == 40 and again.steps.tolist() == [20, 30, 40]
    assert same_bits(again.positions, reference.positions)
    assert same_bits(again.diagnostics["relative_error"], reference.diagnostics["relative_error"])
    moved = nudged.configuration
    moved.velocities[0] = ["0.5", "0", "0"]
    nudged.configuration = moved
    assert nudged.steps == 40 and nudged.configuration.Ux[0] == np.longdouble("0.5")
    after = nudged.run(1).diagnostics["relative_error"]
    assert after.iloc[0] != again.diagnostics["relative_error"].iloc[-1]  # the nudge's energy


def test_progress_is_reported_at_most_ten_times_a_second_and_can_end_the_run():
    sim = orbenza.Simulation(cluster(), threads=1)
    calls = []

    class Enough(Exception):
        pass

    def progress(done, total):
        calls.append((time.monotonic(), done, total))
        if len(calls) == 3:
            raise Enough

    with pytest.raises(Enough) as raised:
        sim.run(10**8, every=10**7, trajectory=False, diagnostics=False, progress=progress)
    assert len(calls) == 3 and all(total == 10**8 for _, _, total in calls)
    done = [d for _, d, _ in calls]
    assert done == sorted(done) and done[0] > 0
    gaps = np.diff([t for t, _, _ in calls])
    assert (gaps >= 0.09).all()
    assert raised.value.result.steps_done == sim.steps == done[-1]
    with pytest.raises(TypeError, match="progress must be None or a callable"):
        sim.run(1, progress=5)
    assert sim.run(3, progress=None).steps_done == 3
