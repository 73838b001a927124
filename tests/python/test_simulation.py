"""Simulation: the batch program's results bit for bit, faults and interruption."""

import os
import signal
import threading
import time

import numpy as np
import pytest

import orbenza
from conftest import EXAMPLES, cli_errors, extended_bits, read_trajectory, run_cli

# (example, steps, formula, mode, omit, cool): every formula and mode, the group
# switches, Cool and an annihilation.
RUNS = [
    ("square", 300, "PES", "taon", (), False),
    ("crystal", 40, "PES", "taon", ("2",), False),
    ("cluster", 300, "E", "gravon", (), False),
    ("settle", 200, "PES", "gravon", ("1+6", "3-5"), True),
    ("square", 200, "PE", "taon", (), True),
    ("pair", 3200, "E", "gravon", (), False),
]


def cli_run(source, steps, formula, mode, omit, cool, output, *extra, check=True):
    args = ["run", source, "-n", steps, "-f", formula, "-m", mode, "-o", output, *extra]
    if omit:
        args += ["--omit", ",".join(omit)]
    if cool:
        args.append("--cool")
    return run_cli(*args, check=check)


@pytest.mark.parametrize("name, steps, formula, mode, omit, cool", RUNS)
def test_run_equals_the_batch_program_byte_for_byte(name, steps, formula, mode, omit, cool, folder):
    source = EXAMPLES / f"{name}.orbz"
    cli_run(source, steps, formula, mode, omit, cool, folder / "cli.orbz",
            "--trajectory", folder / "cli.csv", "--diagnostics", folder / "cli-d.csv", "--every", 50)
    sim = orbenza.Simulation(orbenza.Configuration.load(source), formula=formula, mode=mode,
                             omit=omit, cool=cool, threads=2)
    result = sim.run(steps, every=50)
    sim.configuration.save(folder / "py.orbz")
    assert (folder / "py.orbz").read_bytes() == (folder / "cli.orbz").read_bytes()
    assert sim.steps == steps == result.steps_done

    expected = read_trajectory(folder / "cli.csv")
    # Step 0, every 50th step and the last (40 for the crystal).
    assert result.steps.tolist() == sorted({*range(0, steps + 1, 50), steps})
    for frame, step in enumerate(result.steps):
        rows_of_step = expected.get(step, {})  # no rows once every slot is gone
        slots = sorted(rows_of_step)
        assert np.flatnonzero(result.present[frame]).tolist() == [s - 1 for s in slots]
        rows = np.array([rows_of_step[s] for s in slots], dtype=np.longdouble).reshape(-1, 6)
        got = np.concatenate([result.positions[frame], result.velocities[frame]], axis=1)
        assert (extended_bits(got[[s - 1 for s in slots]]) == extended_bits(rows)).all()

    origin, conserved, *table = (folder / "cli-d.csv").read_text().splitlines()
    assert origin.startswith(f"# orbenza {orbenza.__version__}: formula={formula} mode={mode} ")
    expected_conserved = "yes" if result.energy_conserved else f"no ({result.energy_conserved_reason})"
    assert conserved == f"# energy conserved: {expected_conserved}"
    names = table[0].split(",")
    assert list(result.diagnostics_array.dtype.names) == names + ["fault"]
    for line, row in zip(table[1:], result.diagnostics_array, strict=True):
        for name, cell in zip(names, line.split(",")):
            if cell == "":  # does not apply
                assert np.isnan(row[name]), name
            else:
                assert extended_bits(np.longdouble(cell)).tobytes() == extended_bits(row[name]).tobytes(), name


def test_steps_in_pieces_equal_one_run():
    config = orbenza.Configuration.load(EXAMPLES / "cluster.orbz")
    whole = orbenza.Simulation(config, formula="E", mode="gravon")
    whole.run(90, trajectory=False)
    pieces = orbenza.Simulation(config, formula="E", mode="gravon", threads=1)
    pieces.step()
    pieces.step(39)
    pieces.run(50, every=7)
    assert pieces.steps == whole.steps == 90
    a, b = whole.configuration, pieces.configuration
    for name in ["X", "Y", "Z", "Ux", "Uy", "Uz"]:
        assert (extended_bits(getattr(a, name)) == extended_bits(getattr(b, name))).all()


def test_frames_follow_every_from_the_current_step():
    sim = orbenza.Simulation(orbenza.Configuration.load(EXAMPLES / "square.orbz"))
    sim.step(5)
    result = sim.run(23, every=10)
    assert result.steps.tolist() == [5, 15, 25, 28]  # and the last step
    assert result.positions.shape == (4, 60, 3) and result.positions.dtype == np.longdouble
    assert (result.positions[-1][:, 0] == sim.configuration.X).all()
    assert sim.run(0).steps.tolist() == [28]
    bare = sim.run(3, trajectory=False)
    assert bare.positions is None and bare.present is None and bare.steps.tolist() == [28, 29, 30, 31]


def test_annihilations_are_reported_with_their_step_and_slots():
    sim = orbenza.Simulation(orbenza.Configuration.load(EXAMPLES / "pair.orbz"), formula="E",
                             mode="gravon")
    early = sim.run(3000, trajectory=False)
    late = sim.run(300, every=100)
    assert len(early.annihilations) == 0
    assert late.annihilations.tolist() == [(3156, 1, 2)]
    assert sim.annihilations.tolist() == [(3156, 1, 2)]
    assert not late.present[-1].any() and late.present[0][:2].all()


def head_on(dt="0.25"):
    """Slots 1 and 2 meet at the origin after 4 steps of 0.25 and fault at step 5."""
    config = orbenza.Configuration()
    config.present = [True, True] + [False] * 58
    config.B, config.C, config.D, config.F = 1, 5, 10, 15
    config.X = ["-1", "1"] + ["0"] * 58
    config.Ux = ["1", "-1"] + ["0"] * 58
    config.dt = dt
    return config


@pytest.mark.parametrize("formula", ["E", "PE", "PES"])
def test_a_fault_names_its_step_and_keeps_the_last_complete_step(formula, folder):
    config = head_on()
    config.save(folder / "head-on.orbz")
    cli = cli_run(folder / "head-on.orbz", 10, formula, "gravon", (), False, folder / "cli.orbz",
                  check=False)
    assert cli.returncode == 3
    sim = orbenza.Simulation(config, formula=formula, mode="gravon")
    with pytest.raises(orbenza.FloatingPointError) as raised:
        sim.run(10, every=3)
    error = raised.value
    assert isinstance(error, FloatingPointError)
    assert cli_errors(cli) == f"orbenza-cli: {error}\n"
    assert error.step == 5 and str(error) == f"step 5: {error.fault}"
    # Step 0, step 3 and the last complete step, 4.
    assert error.result.steps.tolist() == [0, 3, 4] and error.result.steps_done == 4
    assert sim.steps == 4
    sim.configuration.save(folder / "py.orbz")
    assert (folder / "py.orbz").read_bytes() == (folder / "cli.orbz").read_bytes()
    with pytest.raises(orbenza.FloatingPointError, match="^step 5: "):
        sim.step()
    assert sim.steps == 4


def interrupt_soon(delay):
    timer = threading.Timer(delay, lambda: os.kill(os.getpid(), signal.SIGINT))
    timer.start()
    return timer


def test_ctrl_c_ends_a_run_between_steps_and_keeps_the_last_step():
    config = orbenza.Configuration.load(EXAMPLES / "square.orbz")
    sim = orbenza.Simulation(config, threads=1)
    interrupt_soon(0.3)
    with pytest.raises(KeyboardInterrupt) as raised:
        sim.run(2_000_000_000, every=1000, trajectory=False)
    done = raised.value.result.steps_done
    assert 0 < done == sim.steps < 2_000_000_000
    assert raised.value.result.steps[-1] == done  # the last complete step is a frame
    again = orbenza.Simulation(config, threads=1)
    again.step(done)
    for name in ["X", "Y", "Z", "Ux", "Uy", "Uz"]:
        assert (extended_bits(getattr(again.configuration, name))
                == extended_bits(getattr(sim.configuration, name))).all()
    interrupt_soon(0.2)
    with pytest.raises(KeyboardInterrupt):
        sim.step(2_000_000_000)
    assert sim.steps > done


def test_the_gil_is_released_while_stepping():
    sim = orbenza.Simulation(orbenza.Configuration.load(EXAMPLES / "crystal.orbz"), threads=1)
    worker = threading.Thread(target=sim.step, args=(400,))
    worker.start()
    seen_running = 0
    refused = False
    while worker.is_alive():
        seen_running += 1
        try:
            sim.configuration
        except RuntimeError as error:
            refused = "running" in str(error)
        time.sleep(0.001)
    worker.join()
    assert seen_running > 10 and refused
    assert sim.steps == 400


@pytest.mark.parametrize("arguments, message", [
    ({"formula": "P"}, "formula must be E, PE or PES"),
    ({"mode": "taons"}, "mode must be gravon or taon, not 'taons'"),
    ({"omit": ("1+6", "4")}, "omit must be a comma list of 1\\+6, 2 and 3-5, not '1\\+6,4'"),
    ({"omit": "2,3"}, "not '2,3'"),
    ({"threads": -1}, "threads must be"),
])
def test_bad_settings_are_refused(arguments, message):
    with pytest.raises(ValueError, match=message):
        orbenza.Simulation(orbenza.Configuration(), **arguments)


def test_settings_read_back_and_change_between_steps():
    sim = orbenza.Simulation(orbenza.Configuration(), omit="1+6,3-5", cool=True, threads=3)
    assert (sim.formula, sim.mode, sim.omit, sim.cool, sim.threads) == ("E", "gravon", ("1+6", "3-5"), True, 3)
    sim.formula, sim.mode, sim.omit, sim.cool = "E", "gravon", (), False
    assert (sim.formula, sim.mode, sim.omit, sim.cool) == ("E", "gravon", (), False)
    with pytest.raises(ValueError):
        sim.run(5, every=0)
    with pytest.raises(ValueError):
        sim.step(-1)
