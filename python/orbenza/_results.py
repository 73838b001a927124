"""What the module returns besides configurations: the frames of a run, tables
as numpy structured arrays, and the diagnostics of a configuration."""

import numpy as np

# One row per pair removed: the step at whose end it happened and the two slots
# (1..60) in the order the annihilation pass tests them.
ANNIHILATION_DTYPE = np.dtype([("step", np.int64), ("i", np.int32), ("j", np.int32)])


def annihilation_array(rows):
    """The annihilation events as a structured array of ANNIHILATION_DTYPE."""
    return np.array([tuple(row) for row in rows], dtype=ANNIHILATION_DTYPE)


def structured(columns):
    """A structured array of the columns (a dict of equal-length sequences, in
    order); text columns become str fields."""
    arrays = {name: np.asarray(values) for name, values in columns.items()}
    length = len(next(iter(arrays.values()))) if arrays else 0
    dtype = [(name, array.dtype if array.dtype.kind != "U" or array.size else "U1")
             for name, array in arrays.items()]
    table = np.empty(length, dtype=dtype)
    for name, array in arrays.items():
        table[name] = array
    return table


def _pandas():
    try:
        import pandas
    except ImportError:
        return None
    return pandas


class RunResult:
    """The outcome of ``Simulation.run``.

    Frames are the state before the first step, after every ``every``-th step
    and after the last complete step (also when a fault or an interruption
    ended the run early), as ``orbenza-cli run --every`` records them.

    steps        int64 array (frames,): the simulation's step count at each frame;
                 empty when neither trajectory nor diagnostics is kept
    positions    np.longdouble array (frames, 60, 3): x, y, z of slots 1..60, or None
    velocities   np.longdouble array (frames, 60, 3): ux, uy, uz, or None
    present      bool array (frames, 60), or None (all three with trajectory=False)
    diagnostics  one row per frame with the columns of ``orbenza-cli run
                 --diagnostics`` and ``fault``: a pandas DataFrame when pandas is
                 installed, else the structured array ``diagnostics_array``; None
                 with diagnostics=False. Built on first access and kept. The
                 relative error is against the simulation's step 0, so the
                 frames of consecutive runs form one series.
    max_relative_error, min_distance
                 np.longdouble: the largest |relative error| and the smallest
                 pair distance over every step of this run, its first state
                 included, as ``run_summary`` and ``orbenza-cli run --summary``
                 define them; NaN when a fault stopped the quantity (named in
                 ``max_relative_error_fault``, ``min_distance_fault``, else None)
                 or it does not apply; None with diagnostics=False
    energy_conserved, energy_conserved_reason
                 whether the law conserves energy for the run (None without
                 diagnostics), and why not
    annihilations  structured array (step, i, j) of the pairs removed in this run
    steps_done   the number of complete steps this run performed
    """

    def __init__(self, steps, positions, velocities, present, diagnostics, annihilations,
                 steps_done):
        self.steps = steps
        self.positions = positions
        self.velocities = velocities
        self.present = present
        self.annihilations = annihilations
        self.steps_done = steps_done
        self.diagnostics_array = None
        self.energy_conserved = None
        self.energy_conserved_reason = None
        self.max_relative_error = None
        self.max_relative_error_fault = None
        self.min_distance = None
        self.min_distance_fault = None
        self._frame = None
        if diagnostics is not None:
            self.diagnostics_array = structured(diagnostics["columns"])
            self.energy_conserved = diagnostics["conserved"]
            self.energy_conserved_reason = diagnostics["reason"]
            for name in ("max_relative_error", "min_distance"):
                setattr(self, name, diagnostics[name])
                setattr(self, name + "_fault", diagnostics[name + "_fault"])

    @property
    def diagnostics(self):
        if self.diagnostics_array is None:
            return None
        pandas = _pandas()
        if pandas is None:
            return self.diagnostics_array
        if self._frame is None:
            self._frame = pandas.DataFrame.from_records(self.diagnostics_array)
        return self._frame

    def __repr__(self):
        return (f"<orbenza.RunResult: {self.steps_done} steps, {len(self.steps)} frames, "
                f"{len(self.annihilations)} annihilations>")


class Diagnostics:
    """The quantities of one configuration (see ``orbenza.diagnostics``)."""

    def __init__(self, present, kinetic, potential, total, momentum, angular_momentum,
                 centre_of_mass, min_distance, min_pair, energy_conserved,
                 energy_conserved_reason, faults):
        self.present = present
        self.kinetic = kinetic
        self.potential = potential
        self.total = total
        self.momentum = momentum
        self.angular_momentum = angular_momentum
        self.centre_of_mass = centre_of_mass
        self.min_distance = min_distance
        self.min_pair = min_pair
        self.energy_conserved = energy_conserved
        self.energy_conserved_reason = energy_conserved_reason
        self.faults = faults

    def __repr__(self):
        from ._core import number_text
        total = "None" if self.total is None else number_text(self.total)
        return (f"<orbenza.Diagnostics: {self.present} present, total {total}, "
                f"energy conserved: {self.energy_conserved}>")
