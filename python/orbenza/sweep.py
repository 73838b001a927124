"""orbenza-sweep: the runs of a sweep file on a Dask cluster, one CSV row each.

    orbenza-sweep SWEEP.toml -o ROWS.csv [--workers N] [--scheduler ADDR]
                  [--resume [--redo-changed]] [--keep DIR] [--dashboard [ADDR]]

The sweep file (TOML):

    base = "square.orbz"     # a configuration file or table, relative to this file
    steps = 2000             # or: time = "2", each run time / dt steps
    formula = "PES"          # optional fixed settings; each one absent is taken
    mode = "taon"            #   as orbenza-cli run takes it: from the base's
    jitter = "0.001"         #   NAME..run, else E, gravon, no groups omitted,
                             #   no Cool; jitter is the size of a seed's move
    [axes]                   # the runs are the product of these arrays
    dt = ["0.001", "0.002"]
    A = ["1", "1.5"]
    seed = [1, 2, 3]

Axes: steps (in place of a fixed steps or time), formula, mode, omit (a comma
list of 1+6, 2, 3-5, "" for none), cool (true/false), integrator (euler,
leapfrog, yoshida4; the five read as the module reads them,
orbenza.run_setting_text), dt, A, B, C, D, F (that parameter of every present slot),
velocity_scale (every present slot's velocity times the value) and seed (each
present slot's position moved by a uniform random amount of up to ±jitter per
coordinate, numpy's default_rng(seed)). Numbers that become extended values are
written as strings, which reach the engine exactly as orbenza-cli reads them;
not-a-number and infinities are refused, as orbenza-cli refuses them.

Each run's row: run (its index in the product), one column per axis, the
fields of `orbenza-cli run --summary`, then the settings that are not axes:
steps (time / dt rounded to the nearest integer, halves to even, in a sweep of
fixed time), time, formula, mode, omit, cool, integrator (in their one
spelling, those the file leaves out as the base's NAME..run or the defaults
give them), dt (the base's when the file gives none) and jitter. Rows are written in run order and flushed as they are
written, so an interrupted sweep keeps every finished row; --resume checks
every row against the sweep, drops the broken ones and makes the missing runs.
Runs are made from their index as they are submitted, a few per worker at a
time, so a sweep of any size starts at once in little memory.
"""

import argparse
import fractions
import functools
import math
import os
import pathlib
import re
import sys
import time
import tomllib

import numpy as np

from . import _sweep_rows as _rows
from . import _sweep_runner as _runner
from ._sweep_rows import SUMMARY_FIELDS, cell
from ._sweep_runner import SchedulerError

PARAMETERS = ["A", "B", "C", "D", "F"]
EXTENDED_KEYS = ["dt", *PARAMETERS, "velocity_scale"]
RUN_SETTING_KEYS = ["formula", "mode", "omit", "cool", "integrator"]  # the module's run_setting_names
AXIS_KEYS = ["steps", *RUN_SETTING_KEYS, *EXTENDED_KEYS, "seed"]
FIXED_KEYS = [*RUN_SETTING_KEYS, "dt", "jitter"]
MAX_STEPS = 2**31 - 1
_DECIMAL = re.compile(r"[+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?\Z")
DEFAULT_JITTER = "0.001"
RETRIES = 2  # a batch of runs whose worker dies is tried this many more times


class SweepError(Exception):
    """A sweep file that cannot be run; the message names the key."""


class Sweep:
    """A parsed sweep file: the base configuration and every run's parameters."""

    def __init__(self, path, base, steps, fixed, axes, time=None):
        self.path = path
        self.base = base          # pathlib.Path of the base configuration
        self.steps = steps        # steps of every run; None with `time` or a steps axis
        self.time = time          # decimal text of the simulated time, or None
        self.fixed = fixed        # settings that are not axes
        self.axes = axes          # [(key, [values...])] in the file's order
        self.base_dt = None       # exact text of the base's dt, set by `resolve`
        self.setting_texts = {}   # the text of each fixed setting in the rows, by `resolve`
        self._steps_of_dt = {}

    @property
    def axis_names(self):
        return [key for key, _ in self.axes]

    @property
    def total(self):
        """The number of runs: the product of the axes' lengths (1 without axes)."""
        return math.prod(len(values) for _, values in self.axes)

    @property
    def setting_names(self):
        """The columns after the summary: the settings every run has that are
        not axes, in this order (steps is always there, time in a timed sweep)."""
        names = [] if "steps" in self.axis_names else ["steps"]
        if self.time is not None:
            names.append("time")
        return names + [key for key in FIXED_KEYS if key not in self.axis_names]

    def resolve(self, base):
        """Takes the base's dt and kept run settings (of the Configuration
        `base`) for the rows, and checks that every run's step count fits;
        raises SweepError before anything runs."""
        self.base_dt = _exact_text(base.dt)
        self.setting_texts = {"time": self.time, "dt": self.fixed.get("dt", self.base_dt),
                              "jitter": self.fixed["jitter"]}
        names = set(self.axis_names)
        missing = [key for key in RUN_SETTING_KEYS if key not in self.fixed and key not in names]
        kept = None
        import orbenza

        if missing:
            try:
                kept = base.run_settings or orbenza.RunSettings()
            except ValueError as error:
                raise SweepError(f"key 'base': {error}") from None
        for key in RUN_SETTING_KEYS:
            if key in self.fixed:
                self.setting_texts[key] = _run_setting(key, self.fixed[key], f"key '{key}'")
            elif key not in names:
                self.setting_texts[key] = orbenza._core.run_setting_text(key, getattr(kept, key))
        if self.time is None:
            return
        values = dict(self.axes).get("dt") or [self.fixed.get("dt", self.base_dt)]
        for text in values:
            self.steps_for(text)

    def steps_for(self, dt_text):
        """time / dt rounded to the nearest whole number (halves to even), dt
        the extended value of `dt_text`; raises SweepError when out of range."""
        if dt_text not in self._steps_of_dt:
            dt = _extended(dt_text, f"dt {dt_text!r}")
            if not np.isfinite(dt) or dt <= 0:
                raise SweepError(f"key 'time': needs a dt above 0, not {dt_text!r}")
            steps = round(fractions.Fraction(self.time) /
                          fractions.Fraction(*dt.as_integer_ratio()))
            if steps > MAX_STEPS:
                raise SweepError(f"key 'time': {self.time} / {dt_text} is {steps} steps, "
                                 f"more than {MAX_STEPS}")
            self._steps_of_dt[dt_text] = steps
        return self._steps_of_dt[dt_text]

    def params(self, index):
        """Run `index`'s parameters as a dict (0 <= index < total): the fixed
        settings, its axis values (the last axis varies fastest) and "steps"."""
        params = dict(self.fixed)
        for key, values in reversed(self.axes):
            index, at = divmod(index, len(values))
            params[key] = values[at]
        if self.time is not None:
            params["steps"] = self.steps_for(params.get("dt", self.base_dt))
        elif "steps" not in params:
            params["steps"] = self.steps
        return params

    def setting_cells(self, params):
        """The row's text of each of `setting_names` for a run's `params`: its
        steps, and the fixed settings (the run settings in their one spelling,
        those the file does not give as the base's NAME..run or the defaults)."""
        return [str(params["steps"]) if name == "steps" else self.setting_texts[name]
                for name in self.setting_names]

    def runs(self):
        """Every run's parameters as a dict, in the order of their index."""
        for index in range(self.total):
            yield self.params(index)


def _check_value(key, value, where):
    if key in EXTENDED_KEYS or key == "jitter":
        if not isinstance(value, str):
            raise SweepError(f"{where}: write numbers as strings (\"0.001\"), not {value!r}")
        if not np.isfinite(_extended(value, where)):
            raise SweepError(f"{where}: {value!r} is not a finite number")
    elif key in RUN_SETTING_KEYS:
        _run_setting(key, value, where)
    elif key == "steps":
        if not isinstance(value, int) or isinstance(value, bool) or not 0 <= value <= MAX_STEPS:
            raise SweepError(f"{where}: {value!r} is not a whole number of steps "
                             f"0..{MAX_STEPS}")
    elif key == "seed":
        if not isinstance(value, int) or isinstance(value, bool) or value < 0:
            raise SweepError(f"{where}: {value!r} is not a whole number 0 or more")


def _run_setting(key, value, where):
    """The one spelling of a run setting, read by the module's own reader."""
    from orbenza._core import run_setting_text

    if key == "cool" and not isinstance(value, bool):
        raise SweepError(f"{where}: {value!r} is not true or false")
    if key != "cool" and not isinstance(value, str):
        raise SweepError(f"{where}: {value!r} is not text")
    try:
        return run_setting_text(key, value)
    except ValueError as error:
        raise SweepError(f"{where}: {error}") from None


def _exact_text(value):
    """The engine's exact text of an extended value (as its tables write it)."""
    import orbenza

    holder = orbenza.Configuration()
    holder.dt = value
    line = next(line for line in holder.to_csv().splitlines() if line.startswith("# Dt="))
    return line.split("=", 1)[1]


def _extended(text, where):
    """The np.longdouble of exact text, read by the engine's own reader."""
    import orbenza

    holder = orbenza.Configuration()
    try:
        holder.dt = text
    except (orbenza.ConversionError, TypeError, ValueError) as error:
        raise SweepError(f"{where}: {text!r} is not a number ({error})") from None
    return holder.dt


def load_sweep(path):
    """Reads and checks a sweep file; raises SweepError before anything runs."""
    path = pathlib.Path(path)
    if path.exists() and not path.is_file():
        raise SweepError(f"{path}: not a regular file")  # a FIFO would be waited on
    try:
        data = tomllib.loads(path.read_text(encoding="utf-8"))
    except OSError as error:
        raise SweepError(f"cannot read {path}: {error.strerror}") from None
    except (tomllib.TOMLDecodeError, UnicodeDecodeError) as error:
        raise SweepError(f"{path}: not a TOML file: {error}") from None
    known = {"base", "steps", "time", "axes", *FIXED_KEYS}
    for key in data:
        if key not in known:
            raise SweepError(f"key '{key}': unknown (known: {', '.join(sorted(known))})")
    if "base" not in data or not isinstance(data["base"], str):
        raise SweepError("key 'base': the configuration file to start from is missing")
    base = (path.parent / data["base"]).resolve()
    if not base.is_file():
        raise SweepError(f"key 'base': {base} is not a file")
    axes_table = data.get("axes", {})
    steps = data.get("steps")
    timed = data.get("time")
    if isinstance(axes_table, dict) and "steps" in axes_table:
        if "steps" in data or "time" in data:
            key = "steps" if "steps" in data else "time"
            raise SweepError(f"key '{key}': steps is an axis already; give one of them")
    elif timed is not None:
        if "steps" in data:
            raise SweepError("key 'time': give either steps or time, not both")
        if not isinstance(timed, str) or not _DECIMAL.match(timed):
            raise SweepError(f"key 'time': a decimal text 0 or more (\"2.5\") is needed, "
                             f"not {timed!r}")
    elif not isinstance(steps, int) or isinstance(steps, bool) or not 0 <= steps <= MAX_STEPS:
        raise SweepError("key 'steps': a whole number of steps 0..2147483647 is needed")
    fixed = {"jitter": DEFAULT_JITTER}
    for key in FIXED_KEYS:
        if key in data:
            _check_value(key, data[key], f"key '{key}'")
            fixed[key] = data[key]
    if not isinstance(axes_table, dict):
        raise SweepError("key 'axes': a table of arrays is needed")
    axes = []
    for key, values in axes_table.items():
        if key not in AXIS_KEYS:
            raise SweepError(f"key 'axes.{key}': unknown axis (known: {', '.join(AXIS_KEYS)})")
        if not isinstance(values, list) or not values:
            raise SweepError(f"key 'axes.{key}': a non-empty array of values is needed")
        for n, value in enumerate(values):
            _check_value(key, value, f"key 'axes.{key}' [{n}]")
        axes.append((key, values))
    given = set(fixed) | {key for key, _ in axes}
    if not all(key in given for key in RUN_SETTING_KEYS):
        try:
            load_base(base).run_settings  # a malformed NAME..run beside the base
        except ValueError as error:
            raise SweepError(f"key 'base': {error}") from None
    return Sweep(path, base, None if timed is not None else steps, fixed, axes, timed)


def load_base(path):
    import orbenza

    path = pathlib.Path(path)
    if path.suffix.lower() == ".csv":
        return orbenza.Configuration.from_csv(str(path))
    return orbenza.Configuration.load(str(path))


def make_configuration(base, params):
    """The run's starting configuration: `base` with dt, parameters, velocity
    scale and seed jitter of `params` applied (to the present slots)."""
    config = base.copy()
    present = config.present
    if "dt" in params:
        config.dt = params["dt"]
    for key in PARAMETERS:
        if key in params:
            values = list(getattr(config, key))
            for slot in np.flatnonzero(present):
                values[slot] = params[key]
            setattr(config, key, values)
    if "velocity_scale" in params:
        scale = _extended(params["velocity_scale"], "velocity_scale")
        for key in ("Ux", "Uy", "Uz"):
            values = getattr(config, key)
            setattr(config, key, np.where(present, values * scale, values))
    if "seed" in params:
        size = _extended(params.get("jitter", DEFAULT_JITTER), "jitter")
        rng = np.random.default_rng(params["seed"])
        moves = rng.uniform(-1.0, 1.0, size=(3, 60)).astype(np.longdouble) * size
        for key, move in zip(("X", "Y", "Z"), moves):
            values = getattr(config, key)
            setattr(config, key, np.where(present, values + move, values))
    return config


def run_one(base, params, steps, keep):
    """One run on a worker: its summary dict (and final Configuration when kept)."""
    import orbenza

    config = make_configuration(base, params)
    # The settings the sweep gives; the others from the base's NAME..run, else
    # the defaults, as orbenza-cli run takes them.
    given = {key: params[key] for key in RUN_SETTING_KEYS if key in params}
    return orbenza.run_summary(config, steps, keep_configuration=keep, **given)


def header(sweep):
    """The columns of the sweep's rows."""
    return ["run", *sweep.axis_names, *SUMMARY_FIELDS, *sweep.setting_names]


def row_cells(sweep, index, params, summary):
    return [index, *(cell(params[name]) for name in sweep.axis_names),
            *(cell(summary[field]) for field in SUMMARY_FIELDS), *sweep.setting_cells(params)]


def expected_cells(sweep, columns):
    """index -> {column position: text} of the settings run `index`'s row states."""
    axis_at = [columns.index(name) for name in sweep.axis_names]
    setting_at = [columns.index(name) for name in sweep.setting_names]

    def cells(index):
        params = sweep.params(index)
        texts = [cell(params[name]) for name in sweep.axis_names] + sweep.setting_cells(params)
        return dict(zip(axis_at + setting_at, texts))
    return cells


def _warn(message):
    print(f"orbenza-sweep: {message}", file=sys.stderr, flush=True)


def check_resume(sweep, output, redo_changed):
    """The Scan of the rows file `output` for --resume; raises SweepError for a
    rows file of another sweep unless `redo_changed`."""
    columns = header(sweep)
    if not pathlib.Path(output).is_file():  # a FIFO would be waited on
        raise SweepError(f"{output}: not a regular file; cannot resume")
    scan = _rows.scan_rows(output, columns, sweep.total, expected_cells(sweep, columns))
    if not scan.header_matches and not redo_changed:
        raise SweepError(f"{output}: its columns are not those of this sweep; cannot resume "
                         f"(--redo-changed makes its runs anew)\n  found:    "
                         f"{scan.found_header[:300]}\n  expected: {','.join(columns)}")
    if scan.changed[0] and not redo_changed:
        count, first = scan.changed
        raise SweepError(f"{output}: {count} row{'s were' if count > 1 else ' was'} made with "
                         f"other settings ({'; '.join(first)}); cannot resume "
                         f"(--redo-changed makes those runs again)")
    return scan


def run_sweep(sweep, output, workers=None, scheduler=None, resume=False, keep=None,
              out=sys.stdout, redo_changed=False, dashboard=None):
    """Runs every run of `sweep` not yet in `output`; returns the number of failed runs.
    Raises SweepError before any run for a sweep or rows file that does not fit,
    SchedulerError for a scheduler that cannot be reached."""
    columns = header(sweep)
    output = pathlib.Path(output)
    base = load_base(sweep.base)
    sweep.resolve(base)
    total = sweep.total
    scan = check_resume(sweep, output, redo_changed) if resume and output.exists() else None
    done = scan.done if scan is not None and scan.header_matches else set()
    to_make = total - len(done)
    print(f"{total} runs, {to_make} to make" + (f" ({len(done)} done already)" if done else ""),
          file=out, flush=True)
    if keep:
        pathlib.Path(keep).mkdir(parents=True, exist_ok=True)
    client = cluster = None
    if to_make:
        client, cluster = _runner.connect(workers or os.cpu_count() or 1, scheduler, dashboard)
        if dashboard:
            print(f"dashboard: {client.dashboard_link}", file=out, flush=True)
    header_text = _rows.LineWriter().line(columns)
    if scan is not None and scan.header_matches and scan.needs_rewrite:
        for line in scan.report():
            _warn(f"{output}: {line}")
        if scan.changed[0]:
            _warn(f"{output}: {scan.changed[0]} row(s) of other settings dropped, their runs "
                  "made again")
        _rows.rewrite_rows(output, scan, header_text)
    elif scan is not None and not scan.header_matches:
        _warn(f"{output}: its rows are those of another sweep; they are made anew")
    fresh = not done
    if fresh:
        with open(output, "wb") as rows:
            rows.write(scan.prelude if scan is not None else b"")
            rows.write(header_text.encode("utf-8"))
    if not to_make:
        return 0
    rows_start = len(header_text.encode("utf-8")) + (len(scan.prelude) if scan else 0)
    if scan is not None and not scan.needs_rewrite and done:
        rows_start = scan.rows_start  # the file as it was, its own header
    appended_at = output.stat().st_size
    last_kept = max(done) if done else -1
    failed = 0
    interrupted = True
    wrote_after = False  # a new row of an index below a kept one: a merge is needed
    try:
        with open(output, "a", newline="", encoding="utf-8") as rows:
            lines = _rows.LineWriter()
            progress = _runner.Progress(to_make)
            tasks = ((index, (base, params, params["steps"], keep is not None))
                     for index in range(total) if index not in done
                     for params in (sweep.params(index),))
            stamp = f"{os.getpid()}-{time.time_ns()}"
            window = _runner.Window(client, functools.partial(_runner.run_batch, run_one), tasks,
                                    lambda index: f"orbenza-run-{index}-{stamp}", RETRIES)

            def write(index, summary, error):
                nonlocal failed, wrote_after
                if error is not None:
                    summary = {field: None for field in SUMMARY_FIELDS}
                    summary["fault"] = f"{_rows.FAILED_PREFIX}{error}"
                    failed += 1
                if keep and summary.get("configuration") is not None:
                    summary.pop("configuration").save(
                        str(pathlib.Path(keep) / f"run-{index:06d}.orbz"))
                rows.write(lines.line(row_cells(sweep, index, sweep.params(index), summary)))
                rows.flush()
                wrote_after = wrote_after or index < last_kept
                progress.update(error is not None)

            try:
                for index, summary, error in window:
                    write(index, summary, error)
                interrupted = False
            finally:
                if interrupted:  # the runs that ended keep their rows
                    for index, summary, error in window.unfinished_rows():
                        write(index, summary, error)
                progress.close()
    finally:
        _runner.close(client, cluster, interrupted)
    if wrote_after:
        _rows.merge_in_order(output, rows_start, appended_at)
    _write_parquet(output)
    return failed


def _write_parquet(output):
    """ROWS.parquet beside ROWS.csv, when pyarrow is there to write it."""
    try:
        import pyarrow  # noqa: F401
        import pandas
    except ImportError:
        return
    pandas.read_csv(output, dtype=str, keep_default_na=False).to_parquet(
        output.with_suffix(".parquet"), index=False)


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="orbenza-sweep",
        description="Runs the product of a sweep file's axes on a Dask cluster and "
                    "writes one CSV row per run.")
    parser.add_argument("sweep", help="the sweep file (TOML)")
    parser.add_argument("-o", "--output", required=True, help="the rows (CSV)")
    parser.add_argument("--workers", type=int, default=None,
                        help="worker processes of the local cluster (default: one per core)")
    parser.add_argument("--scheduler", default=None,
                        help="address of a running Dask scheduler (tcp://HOST:PORT) instead "
                             "of a local cluster")
    parser.add_argument("--resume", action="store_true",
                        help="keep the sound rows already in the output (each is checked "
                             "against the sweep; broken ones are dropped) and make the others")
    parser.add_argument("--redo-changed", action="store_true",
                        help="with --resume: make again the runs whose rows were made with "
                             "other settings, instead of refusing the file")
    parser.add_argument("--dashboard", metavar="ADDR", nargs="?", const=":8787", default=None,
                        help="start the local cluster's dashboard (at ADDR, default :8787) "
                             "and print its address; with --scheduler, print the scheduler's")
    parser.add_argument("--keep", metavar="DIR", default=None,
                        help="also write each run's final configuration to DIR/run-NNNNNN.orbz")
    args = parser.parse_args(argv)
    if args.workers is not None and args.workers < 1:
        parser.error("--workers must be 1 or more")
    if args.redo_changed and not args.resume:
        parser.error("--redo-changed goes with --resume")
    try:
        sweep = load_sweep(args.sweep)
        failed = run_sweep(sweep, args.output, args.workers, args.scheduler, args.resume,
                           args.keep, redo_changed=args.redo_changed, dashboard=args.dashboard)
    except SweepError as error:
        print(f"orbenza-sweep: {error}", file=sys.stderr)
        return 1
    except SchedulerError as error:
        print(f"orbenza-sweep: {error}", file=sys.stderr)
        return 2
    except KeyboardInterrupt:
        print("orbenza-sweep: interrupted; the finished rows are kept (--resume goes on)",
              file=sys.stderr)
        return 130
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
