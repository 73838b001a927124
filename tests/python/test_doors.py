"""Every door runs the examples alike: orbenza-cli run, Simulation(config).step(n),
run_summary and a one-run orbenza-sweep give the same final configuration, byte
for byte, and the same summary numbers, and Simulation.run the rows of
run --diagnostics to the last bit, each taking the settings not given from
the NAME..run beside the example. The cases are those of the window's test too
(tests/support/door_cases.txt)."""

import copy
import csv
import hashlib
import json
import pickle
import shutil

import pytest

import orbenza
from conftest import EXAMPLES, SOURCE, extended_bits, run_cli
from orbenza import sweep as sweeping

CASES_FILE = SOURCE / "tests" / "support" / "door_cases.txt"
NUMBERS = ["final_kinetic", "final_total", "max_relative_error", "min_distance", "present",
           "annihilations", "fault", "fault_step", "sha256"]


def door_cases():
    cases = []
    for line in CASES_FILE.read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        example, steps, *given = line.split()
        settings = dict(item.split("=", 1) for item in given if item != "-")
        cases.append(pytest.param(example, int(steps), settings, id=line.replace(" ", "")))
    return cases


def cli_options(given):
    options = []
    for name, value in given.items():
        if name == "cool":
            options.append("--cool" if value == "on" else "--no-cool")
        else:
            options += [f"--{name}", value]
    return options


def python_arguments(given):
    """The settings as Python arguments: cool as a bool, the rest as text."""
    return {name: (value == "on") if name == "cool" else value for name, value in given.items()}


def exact(text):
    """The extended value of exact number text, read by the engine's own reader."""
    holder = orbenza.Configuration()
    holder.dt = text
    return holder.dt


@pytest.fixture(scope="module")
def scheduler():
    from dask.distributed import LocalCluster

    cluster = LocalCluster(n_workers=1, threads_per_worker=1, processes=True,
                           dashboard_address=None)
    yield cluster.scheduler_address
    cluster.close()


@pytest.mark.parametrize("example, steps, given", door_cases())
def test_every_door_gives_the_same_run(example, steps, given, folder, scheduler):
    for ending in (".orbz", "..run", "..txt"):
        shutil.copy(EXAMPLES / f"{example}{ending}", folder / f"{example}{ending}")
    path = folder / f"{example}.orbz"
    arguments = python_arguments(given)

    # orbenza-cli run
    cli = run_cli("run", path, "-n", steps, "-j", 1, "-o", folder / "cli.orbz",
                  "--summary", folder / "cli.json", "--diagnostics", folder / "cli.csv",
                  "--every", 7, *cli_options(given))
    by_cli = (folder / "cli.orbz").read_bytes()
    summary = json.loads((folder / "cli.json").read_text())
    assert hashlib.sha256(by_cli).hexdigest() == summary["sha256"]
    sources = [line for line in cli.stderr.splitlines() if line.startswith("settings: ")]
    assert len(sources) == 1

    # Simulation(config).step(n)
    config = orbenza.Configuration.load(path)
    sim = orbenza.Simulation(config, threads=1, **arguments)
    for name in orbenza._core.run_setting_names:
        source = "argument" if name in given else f"{example}..run"
        assert sim.settings_sources[name] == source
        shown = "groups" if name == "omit" else name
        assert f"{shown}=" in sources[0] and f"({'option' if name in given else source})" in sources[0]
    sim.step(steps)
    assert sim.configuration.to_bytes() == by_cli
    final = orbenza.diagnostics(sim.configuration, **arguments)
    assert final.kinetic == exact(summary["final_kinetic"])
    assert final.total == exact(summary["final_total"])
    assert final.present == summary["present"]

    # Simulation(config).run(n, every=7): the rows of run --diagnostics
    rows = orbenza.Simulation(config, threads=1, **arguments).run(
        steps, every=7, trajectory=False).diagnostics.set_index("step")
    written = orbenza.read_diagnostics(folder / "cli.csv")
    assert rows.index.tolist() == written.index.tolist()
    for name in written.columns.drop(["present", "fault"]):
        assert (extended_bits(rows[name].to_numpy()) == extended_bits(written[name].to_numpy())).all(), name
    assert (rows["fault"] == written["fault"]).all() and (rows["present"] == written["present"]).all()

    # run_summary
    row = orbenza.run_summary(config, steps, keep_configuration=True, **arguments)
    assert row.pop("configuration").to_bytes() == by_cli
    assert row["settings_sources"] == sim.settings_sources
    assert {field: row[field] for field in NUMBERS} == {field: summary[field] for field in NUMBERS}

    # a sweep of one run, the given settings as its fixed keys
    lines = [f'base = "{path}"', f"steps = {steps}"]
    for name, value in arguments.items():
        lines.append(f"{name} = {'true' if value is True else 'false' if value is False else repr(value)}")
    (folder / "one.toml").write_text("\n".join(lines) + "\n")
    assert sweeping.main([str(folder / "one.toml"), "-o", str(folder / "rows.csv"),
                          "--scheduler", scheduler, "--keep", str(folder / "kept")]) == 0
    with open(folder / "rows.csv", newline="") as rows:
        (swept,) = list(csv.DictReader(rows))
    assert (folder / "kept" / "run-000000.orbz").read_bytes() == by_cli
    for field in NUMBERS:
        want = "" if summary[field] is None else str(summary[field])
        assert swept[field] == want, field


def test_a_malformed_settings_file_stops_every_door_unless_every_setting_is_given(folder):
    shutil.copy(EXAMPLES / "square.orbz", folder / "square.orbz")
    (folder / "square..run").write_text("[Run]\nFormula=PES\nMode=Taoscope\nCool=inf\n")
    message = f"{folder / 'square..run'}: line 4: Cool must be true or false, not 'inf'"
    cli = run_cli("run", folder / "square.orbz", "-n", 5, check=False)
    assert cli.returncode == 2 and cli.stderr == f"orbenza-cli: {message}\n"

    config = orbenza.Configuration.load(folder / "square.orbz")
    for door in (lambda: config.run_settings,
                 lambda: orbenza.Simulation(config, formula="PES"),
                 lambda: orbenza.run_summary(config, 5, mode="taon"),
                 lambda: orbenza.diagnostics(config)):
        with pytest.raises(ValueError) as raised:
            door()
        assert str(raised.value) == message
    (folder / "bad.toml").write_text(f'base = "{folder / "square.orbz"}"\nsteps = 5\n')
    with pytest.raises(sweeping.SweepError, match="line 4: Cool must be"):
        sweeping.load_sweep(folder / "bad.toml")

    # Every setting given: the file is not needed; or it is ignored on request.
    every = {"formula": "PES", "mode": "taon", "omit": "", "cool": False, "integrator": "euler"}
    assert orbenza.Simulation(config, **every).settings_sources == {
        name: "argument" for name in every}
    # Copies and pickles keep the problem.
    for other in (config.copy(), pickle.loads(pickle.dumps(config))):
        with pytest.raises(ValueError) as raised:
            other.run_settings
        assert str(raised.value) == message
    config.run_settings = None
    assert orbenza.Simulation(config).settings_sources["formula"] == "default"
    assert run_cli("run", folder / "square.orbz", "-n", 5, "--ignore-run-settings").returncode == 0


def test_run_settings_load_copy_pickle_and_assign():
    config = orbenza.Configuration.load(EXAMPLES / "settle.orbz")
    kept = orbenza.RunSettings(formula="pes", mode="Gravon", cool=True)
    assert config.run_settings == kept
    assert repr(kept) == ("orbenza.RunSettings(formula='PES', mode='gravon', omit=(), cool=True, "
                          "integrator='euler')")
    for other in (config.copy(), copy.deepcopy(config), pickle.loads(pickle.dumps(config))):
        assert other.run_settings == kept
    assert orbenza.Configuration().run_settings is None
    assert orbenza.Configuration.from_csv(EXAMPLES / "settle.csv").run_settings is None
    config.run_settings = orbenza.RunSettings(formula="E", omit="2,1+6")
    sim = orbenza.Simulation(config, mode="taon")
    assert (sim.formula, sim.mode, sim.omit, sim.cool) == ("E", "taon", ("1+6", "2"), False)
    assert sim.settings_sources == {"formula": "run_settings", "mode": "argument",
                                    "omit": "run_settings", "cool": "run_settings",
                                    "integrator": "run_settings"}
    sim.integrator = "Leapfrog"
    assert (sim.integrator, sim.settings_sources["integrator"]) == ("leapfrog", "argument")
    with pytest.raises(ValueError, match="integrator must be euler, leapfrog or yoshida4"):
        sim.integrator = "rk4"
    sim.cool = True
    assert sim.settings_sources["cool"] == "argument"
    with pytest.raises(ValueError, match="formula must be E, PE or PES, not 'Q'"):
        orbenza.RunSettings(formula="Q")


def test_the_sweep_knows_every_run_setting_of_the_module():
    assert tuple(sweeping.RUN_SETTING_KEYS) == orbenza._core.run_setting_names
    assert [sweeping._run_setting(key, value, "x") for key, value in
            [("formula", "pes"), ("mode", "Taoscope"), ("omit", "3-5,2"), ("cool", True)]] == [
        "PES", "taon", "2,3-5", "on"]
    with pytest.raises(sweeping.SweepError, match="^x: mode must be gravon or taon, not 'up'$"):
        sweeping._run_setting("mode", "up", "x")
