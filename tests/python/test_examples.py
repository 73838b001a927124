"""The Python examples run as the documentation shows them and draw their PNGs."""

import os
import subprocess
import sys

import matplotlib.image
import pytest

from conftest import SOURCE

# (script, files it writes)
EXAMPLES = [
    ("trajectory.py", ["ring-path.png", "ring-final.orbz"]),
    ("energy_error.py", ["energy-error.png", "square-built.orbz"]),
]


@pytest.mark.parametrize("script, outputs", EXAMPLES)
def test_example_runs_and_draws(script, outputs, folder):
    done = subprocess.run([sys.executable, SOURCE / "examples" / "python" / script, folder,
                           "--steps", "2000"], capture_output=True, text=True, cwd=folder,
                          env={**os.environ, "MPLBACKEND": "Agg"})
    assert done.returncode == 0, done.stderr
    for name in outputs:
        assert (folder / name).stat().st_size > 0, name
    for name in (n for n in outputs if n.endswith(".png")):
        image = matplotlib.image.imread(folder / name)
        assert image.shape[0] >= 400 and image.shape[1] >= 400
        assert image[..., :3].std() > 0.05  # something is drawn on the white


def test_the_built_square_is_the_shipped_example(folder):
    subprocess.run([sys.executable, SOURCE / "examples" / "python" / "energy_error.py", folder,
                    "--steps", "8"], check=True, capture_output=True)
    assert (folder / "square-built.orbz").read_bytes() == (SOURCE / "examples" / "square.orbz").read_bytes()
