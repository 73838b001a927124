"""What a run returns: the recorded frames and the annihilations."""

import numpy as np

# One row per pair removed: the step at whose end it happened and the two slots
# (1..60) in the order the annihilation pass tests them.
ANNIHILATION_DTYPE = np.dtype([("step", np.int64), ("i", np.int32), ("j", np.int32)])


def annihilation_array(rows):
    """The annihilation events as a structured array of ANNIHILATION_DTYPE."""
    return np.array([tuple(row) for row in rows], dtype=ANNIHILATION_DTYPE)


class RunResult:
    """The outcome of ``Simulation.run``.

    Frames are the state before the first step and after every ``every``-th
    step; after a fault or an interruption they end at the last complete step.

    steps        int64 array (frames,): the simulation's step count at each frame
    positions    np.longdouble array (frames, 60, 3): x, y, z of slots 1..60, or None
    velocities   np.longdouble array (frames, 60, 3): ux, uy, uz, or None
    present      bool array (frames, 60), or None (both with trajectory=False)
    annihilations  structured array (step, i, j) of the pairs removed in this run
    steps_done   the number of complete steps this run performed
    """

    def __init__(self, steps, positions, velocities, present, annihilations, steps_done):
        self.steps = steps
        self.positions = positions
        self.velocities = velocities
        self.present = present
        self.annihilations = annihilations
        self.steps_done = steps_done

    def __repr__(self):
        return (f"<orbenza.RunResult: {self.steps_done} steps, {len(self.steps)} frames, "
                f"{len(self.annihilations)} annihilations>")
