"""orbenza-sweep: the runs of a sweep file on a Dask cluster, one CSV row each.

    orbenza-sweep SWEEP.toml -o ROWS.csv [--workers N] [--scheduler ADDR]
                  [--resume] [--keep DIR]

The sweep file (TOML):

    base = "square.orbz"     # a configuration file or table, relative to this file
    steps = 2000
    formula = "PES"          # optional fixed settings; each one absent is taken
    mode = "taon"            #   as orbenza-cli run takes it: from the base's
    jitter = "0.001"         #   NAME..run, else E, gravon, no groups omitted,
                             #   no Cool; jitter is the size of a seed's move
    [axes]                   # the runs are the product of these arrays
    dt = ["0.001", "0.002"]
    A = ["1", "1.5"]
    seed = [1, 2, 3]

Axes: formula, mode, omit (a comma list of 1+6, 2, 3-5, "" for none), cool
(true/false), integrator (euler, leapfrog, yoshida4; the five read as the module
reads them, orbenza.run_setting_text), dt, A, B, C, D, F (that parameter of every present slot),
velocity_scale (every present slot's velocity times the value) and seed (each
present slot's position moved by a uniform random amount of up to ±jitter per
coordinate, numpy's default_rng(seed)). Numbers that become extended values are
written as strings, which reach the engine exactly as orbenza-cli reads them;
not-a-number and infinities are refused, as orbenza-cli refuses them.

Each run's row: run (its index in the product), one column per axis, then the
fields of `orbenza-cli run --summary`. Rows are written and flushed as runs end,
so an interrupted sweep keeps every finished row, and --resume makes only the
runs whose rows are missing.
"""

import argparse
import csv
import itertools
import os
import pathlib
import sys
import time
import tomllib

import numpy as np

SUMMARY_FIELDS = [
    "final_kinetic", "final_total", "max_relative_error", "min_distance", "present",
    "annihilations", "fault", "fault_step", "seconds", "sha256",
]
PARAMETERS = ["A", "B", "C", "D", "F"]
EXTENDED_KEYS = ["dt", *PARAMETERS, "velocity_scale"]
RUN_SETTING_KEYS = ["formula", "mode", "omit", "cool", "integrator"]  # the module's run_setting_names
AXIS_KEYS = [*RUN_SETTING_KEYS, *EXTENDED_KEYS, "seed"]
FIXED_KEYS = [*RUN_SETTING_KEYS, "dt", "jitter"]
DEFAULT_JITTER = "0.001"
RETRIES = 2  # a run whose task raises is tried this many more times


class SweepError(Exception):
    """A sweep file that cannot be run; the message names the key."""


class Sweep:
    """A parsed sweep file: the base configuration and every run's parameters."""

    def __init__(self, path, base, steps, fixed, axes):
        self.path = path
        self.base = base          # pathlib.Path of the base configuration
        self.steps = steps        # steps of every run
        self.fixed = fixed        # settings that are not axes
        self.axes = axes          # [(key, [values...])] in the file's order

    @property
    def axis_names(self):
        return [key for key, _ in self.axes]

    def runs(self):
        """Every run's parameters as a dict, in the order of their index."""
        names = self.axis_names
        for values in itertools.product(*(values for _, values in self.axes)):
            params = dict(self.fixed)
            params.update(zip(names, values))
            yield params


def _check_value(key, value, where):
    if key in EXTENDED_KEYS or key == "jitter":
        if not isinstance(value, str):
            raise SweepError(f"{where}: write numbers as strings (\"0.001\"), not {value!r}")
        if not np.isfinite(_extended(value, where)):
            raise SweepError(f"{where}: {value!r} is not a finite number")
    elif key in RUN_SETTING_KEYS:
        _run_setting(key, value, where)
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
    known = {"base", "steps", "axes", *FIXED_KEYS}
    for key in data:
        if key not in known:
            raise SweepError(f"key '{key}': unknown (known: {', '.join(sorted(known))})")
    if "base" not in data or not isinstance(data["base"], str):
        raise SweepError("key 'base': the configuration file to start from is missing")
    base = (path.parent / data["base"]).resolve()
    if not base.is_file():
        raise SweepError(f"key 'base': {base} is not a file")
    steps = data.get("steps")
    if not isinstance(steps, int) or isinstance(steps, bool) or not 0 <= steps <= 2**31 - 1:
        raise SweepError("key 'steps': a whole number of steps 0..2147483647 is needed")
    fixed = {"jitter": DEFAULT_JITTER}
    for key in FIXED_KEYS:
        if key in data:
            _check_value(key, data[key], f"key '{key}'")
            fixed[key] = data[key]
    axes_table = data.get("axes", {})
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
    return Sweep(path, base, steps, fixed, axes)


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


def cell(value):
    if value is None:
        return ""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, float):
        return f"{value:.6f}"
    # A lone CR (in a failed run's message) would end the row for a reader:
    # the writer quotes only LF, its line end.
    return str(value).replace("\r\n", "\n").replace("\r", "\n")


def header(sweep):
    return ["run", *sweep.axis_names, *SUMMARY_FIELDS]


def done_runs(output, expected_header):
    """The run indexes already in `output`; raises SweepError for another header."""
    if not pathlib.Path(output).is_file():
        raise SweepError(f"{output}: not a regular file; cannot resume")
    try:
        with open(output, newline="", encoding="utf-8") as rows:
            reader = csv.reader(rows)
            first = next(reader, None)
            if first is None:
                return set()
            if first != expected_header:
                raise SweepError(f"{output}: its columns are not those of this sweep; "
                                 "cannot resume")
            done = set()
            for row in reader:
                if not row:
                    continue
                if not row[0].isascii() or not row[0].isdigit():
                    raise SweepError(f"{output}: line {reader.line_num}: {row[0]!r} is not a "
                                     "run number; cannot resume")
                done.add(int(row[0]))
            return done
    except (UnicodeDecodeError, csv.Error) as error:
        raise SweepError(f"{output}: not a rows file ({error}); cannot resume") from None


class Progress:
    """Runs done, failed and the time left, on standard error when it is a terminal."""

    def __init__(self, total):
        self.total = total
        self.done = 0
        self.failed = 0
        self.start = time.monotonic()
        self.shown = sys.stderr.isatty()

    def update(self, failed):
        self.done += 1
        self.failed += 1 if failed else 0
        if not self.shown:
            return
        elapsed = time.monotonic() - self.start
        left = elapsed / self.done * (self.total - self.done)
        sys.stderr.write(f"\r{self.done}/{self.total} runs, {self.failed} failed, "
                         f"{int(left) // 60:02d}:{int(left) % 60:02d} left ")
        sys.stderr.flush()

    def close(self):
        if self.shown:
            sys.stderr.write("\n")


METHOD_KEY = "distributed.worker.multiprocessing-method"


def _client(workers, scheduler):
    import dask
    from dask.distributed import Client, LocalCluster

    if scheduler:
        return Client(scheduler), None
    # Worker processes start from a fork server rather than each from a new
    # interpreter (Dask's default, "spawn"): the start of a local cluster then
    # takes a fraction of the time, a large share of a sweep of short runs. A
    # method set in the user's Dask configuration is kept.
    method = dask.config.get(METHOD_KEY, "spawn")
    with dask.config.set({METHOD_KEY: "forkserver" if method == "spawn" else method}):
        cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
    return Client(cluster), cluster


def run_sweep(sweep, output, workers=None, scheduler=None, resume=False, keep=None, out=sys.stdout):
    """Runs every run of `sweep` not yet in `output`; returns the number of failed runs."""
    from dask.distributed import as_completed

    columns = header(sweep)
    output = pathlib.Path(output)
    skip = done_runs(output, columns) if resume and output.exists() else set()
    todo = [(index, params) for index, params in enumerate(sweep.runs()) if index not in skip]
    total = len(todo) + len(skip)
    print(f"{total} runs, {len(todo)} to make" + (f" ({len(skip)} done already)" if skip else ""),
          file=out, flush=True)
    if keep:
        pathlib.Path(keep).mkdir(parents=True, exist_ok=True)
    base = load_base(sweep.base)
    mode = "a" if skip else "w"
    failed = 0
    with open(output, mode, newline="", encoding="utf-8") as rows:
        writer = csv.writer(rows, lineterminator="\n")
        if not skip:
            writer.writerow(columns)
            rows.flush()
        if not todo:
            return 0
        client, cluster = _client(workers or os.cpu_count() or 1, scheduler)
        try:
            futures = {}
            for index, params in todo:
                future = client.submit(run_one, base, params, sweep.steps, keep is not None,
                                       key=f"orbenza-run-{index}-{os.getpid()}-{time.time_ns()}",
                                       pure=False, retries=RETRIES)
                futures[future] = (index, params)
            progress = Progress(len(todo))
            for future in as_completed(futures):
                index, params = futures.pop(future)
                run_failed = False
                try:
                    summary = future.result()
                except Exception as error:  # the task failed on every try
                    summary = {field: None for field in SUMMARY_FIELDS}
                    summary["fault"] = f"run failed: {error}"
                    run_failed = True
                    failed += 1
                if keep and summary.get("configuration") is not None:
                    summary.pop("configuration").save(str(pathlib.Path(keep) / f"run-{index:06d}.orbz"))
                writer.writerow([index, *(cell(params[name]) for name in sweep.axis_names),
                                 *(cell(summary[field]) for field in SUMMARY_FIELDS)])
                rows.flush()
                progress.update(run_failed)
            progress.close()
        finally:
            client.close()
            if cluster is not None:
                cluster.close()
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
                        help="keep the rows already in the output and make only the others")
    parser.add_argument("--keep", metavar="DIR", default=None,
                        help="also write each run's final configuration to DIR/run-NNNNNN.orbz")
    args = parser.parse_args(argv)
    if args.workers is not None and args.workers < 1:
        parser.error("--workers must be 1 or more")
    try:
        sweep = load_sweep(args.sweep)
        failed = run_sweep(sweep, args.output, args.workers, args.scheduler, args.resume, args.keep)
    except SweepError as error:
        print(f"orbenza-sweep: {error}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        print("orbenza-sweep: interrupted; the finished rows are kept (--resume goes on)",
              file=sys.stderr)
        return 130
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
