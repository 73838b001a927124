"""Under a host that sets a comma-decimal locale, the module reads and writes
numbers with '.' exactly as under the C locale: it never reads the locale."""

import contextlib
import locale

import numpy as np
import pytest

import orbenza
from conftest import EXAMPLES, extended_bits

COMMA_LOCALES = ("de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8")


@contextlib.contextmanager
def comma_locale():
    before = locale.setlocale(locale.LC_ALL)
    for name in COMMA_LOCALES:
        try:
            locale.setlocale(locale.LC_ALL, name)
        except locale.Error:
            continue
        if locale.localeconv()["decimal_point"] == ",":
            break
    else:
        locale.setlocale(locale.LC_ALL, before)
        pytest.skip("no comma-decimal locale on this machine (tools/setup.sh makes de_DE.UTF-8)")
    try:
        yield
    finally:
        locale.setlocale(locale.LC_ALL, before)


def read_and_written(folder):
    """What the module reads from text and files and writes of them."""
    config = orbenza.Configuration.from_csv(EXAMPLES / "cluster.csv")
    config.dt = "0.0005"
    config.ann_distance = "2.5e-3"
    config.A = ["1.25"] * 60
    table = config.to_csv()
    config.save(folder / "made.orbz")
    summary = orbenza.run_summary(orbenza.Configuration.load(folder / "made.orbz"), 8,
                                  formula="PES", mode="taon")
    summary.pop("seconds")
    law = orbenza.law(orbenza.distances("0.5", "2.5", 5), formula="PES", mode="taon",
                      parity="same", C="4.5")
    return {
        "dt": config.dt, "repr": repr(config), "table": table, "A": config.A[0],
        "file": (folder / "made.orbz").read_bytes(), "summary": summary,
        "law": [extended_bits(law[name]).tobytes() for name in ("r", "interaction", "potential")],
    }


def test_every_number_keeps_its_point_and_its_bits(folder):
    expected = read_and_written(folder)
    assert expected["dt"] == np.longdouble("0.0005")
    assert expected["repr"].endswith("dt 5e-04>")
    with comma_locale():
        assert read_and_written(folder) == expected
