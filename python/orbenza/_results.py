"""What a run returns: the recorded frames, the diagnostics and the annihilations."""

import numpy as np

# One row per pair removed: the step at whose end it happened and the two slots
# (1..60) in the order the annihilation pass tests them.
ANNIHILATION_DTYPE = np.dtype([("step", np.int64), ("i", np.int32), ("j", np.int32)])


def annihilation_array(rows):
    """The annihilation events as a structured array of ANNIHILATION_DTYPE."""
    return np.array([tuple(row) for row in rows], dtype=ANNIHILATION_DTYPE)


def _pandas():
    try:
        import pandas
    except ImportError:
        return None
    return pandas


class RunResult:
    """The outcome of ``Simulation.run``.

    Frames are the state before the first step and after every ``every``-th
    step; after a fault or an interruption they end at the last complete step.

    steps        int64 array (frames,): the simulation's step count at each frame
    positions    np.longdouble array (frames, 60, 3): x, y, z of slots 1..60, or None
    velocities   np.longdouble array (frames, 60, 3): ux, uy, uz, or None
    present      bool array (frames, 60), or None (both with trajectory=False)
    diagnostics  the diagnostics of each frame: a pandas DataFrame when pandas is
                 installed, else a structured array (diagnostics_array); or None
    annihilations  structured array (step, i, j) of the pairs removed in this run
    steps_done   the number of complete steps this run performed
    """

    def __init__(self, steps, positions, velocities, present, diagnostics, annihilations,
                 steps_done):
        self.steps = steps
        self.positions = positions
        self.velocities = velocities
        self.present = present
        self.diagnostics_array = diagnostics
        self.annihilations = annihilations
        self.steps_done = steps_done

    @property
    def diagnostics(self):
        if self.diagnostics_array is None:
            return None
        pandas = _pandas()
        if pandas is None:
            return self.diagnostics_array
        return pandas.DataFrame.from_records(self.diagnostics_array)

    def __repr__(self):
        return (f"<orbenza.RunResult: {self.steps_done} steps, {len(self.steps)} frames, "
                f"{len(self.annihilations)} annihilations>")
