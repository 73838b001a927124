"""The worked study of docs/python.md runs as written, in a folder of its own,
and draws the figures that docs/ holds."""

import os
import re
import shutil
import struct

from conftest import EXAMPLES, SOURCE

FIGURES = ["study-integrators.png", "study-dt-sweep.png"]


def study_code():
    text = (SOURCE / "docs" / "python.md").read_text(encoding="utf-8")
    section = text.split("## A worked study", 1)[1].split("\n## ", 1)[0]
    return re.search(r"```python\n(.*?)```", section, re.S).group(1)


def png_size(path):
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", data[16:24])


def test_the_worked_study_runs_and_draws_the_figures_of_the_docs(folder, capsys):
    (folder / "examples").mkdir()
    (folder / "docs").mkdir()
    for name in ("cluster.orbz", "cluster..run", "cluster..txt"):
        shutil.copyfile(EXAMPLES / name, folder / "examples" / name)
    here = os.getcwd()
    os.chdir(folder)
    try:
        exec(compile(study_code(), "docs/python.md", "exec"), {"__name__": "study"})
    finally:
        os.chdir(here)
    printed = capsys.readouterr().out
    assert "leapfrog" in printed and "euler" in printed
    for name in FIGURES:
        assert png_size(folder / "docs" / name) == png_size(SOURCE / "docs" / name), name
