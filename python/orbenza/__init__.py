"""Orbenza from Python: configurations, runs and their analysis on the engine of
the window and of orbenza-cli, with values in the engine's extended precision.

Values are numpy ``np.longdouble``: the C ``long double`` that the engine
computes with. On x86-64 Linux that is the 80-bit extended format of the
configuration files, so values copy in and out without rounding and agree bit
for bit with the window and orbenza-cli. Where ``long double`` is another format
(IEEE quad on 64-bit ARM Linux) the module still uses the engine's own type, so
Python and the engine agree with each other, but files are converted to and from
that format and results differ from x86-64 runs; where ``long double`` is just a
double, the core does not build at all.

Scalars are given as ``np.longdouble``, integers or decimal text (``"0.001"``,
``"INF"``); a Python float is refused, since it has lost digits already.

    import orbenza
    config = orbenza.Configuration.load("square.orbz")
    sim = orbenza.Simulation(config, formula="PES", mode="taon")
    result = sim.run(1000, every=10)
    result.positions          # (101, 60, 3) np.longdouble, index 0 of axis 1 is slot 1
    sim.configuration.save("square-1000.orbz")
"""

from . import _arguments, _core

_arguments.install(_core, [_core.Configuration, _core.RunSettings, _core.Simulation],
                   ["diagnostics", "distances", "equilibria", "law", "number_text",
                    "read_number", "run_summary"])

from ._core import (  # noqa: E402 (after the wrapping above)
    ConversionError,
    Configuration,
    FloatingPointError,
    IoError,
    RunSettings,
    Simulation,
    TableError,
    __version__,
    diagnostics,
    distances,
    equilibria,
    law,
    number_text,
    read_number,
    run_summary,
)
from ._readers import read_diagnostics, read_rows, read_trajectory
from ._results import Diagnostics, RunResult

__all__ = [
    "Configuration",
    "Diagnostics",
    "ConversionError",
    "FloatingPointError",
    "IoError",
    "RunResult",
    "RunSettings",
    "Simulation",
    "TableError",
    "__version__",
    "diagnostics",
    "distances",
    "equilibria",
    "law",
    "number_text",
    "read_diagnostics",
    "read_number",
    "read_rows",
    "read_trajectory",
    "run_summary",
]
