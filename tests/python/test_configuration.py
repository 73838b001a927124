"""Configuration: files, tables and arrays, with no extended digit lost."""

import pickle

import numpy as np
import pytest

import orbenza
from conftest import EXAMPLES, extended_bits, run_cli

TINY = np.finfo(np.longdouble).smallest_subnormal
HUGE = np.finfo(np.longdouble).max
# Values that only the extended format holds, and the non-finite ones.
EXTREMES = np.array(
    [0, -np.longdouble(0), TINY, -TINY, np.finfo(np.longdouble).smallest_normal - TINY,
     np.finfo(np.longdouble).smallest_normal, HUGE, -HUGE, np.inf, -np.inf, np.nan, -np.nan,
     np.longdouble(1) / 3, np.longdouble("0.1"), np.longdouble("1e-4000"),
     np.longdouble("-7.25e4000")], dtype=np.longdouble)
FIELDS = ["A", "B", "C", "D", "F", "X", "Y", "Z", "Ux", "Uy", "Uz"]


def extreme_configuration():
    config = orbenza.Configuration()
    for shift, name in enumerate(FIELDS):
        setattr(config, name, np.roll(np.resize(EXTREMES, 60), shift))
    config.present = np.arange(60) % 3 == 0
    config.dt = "-0.0025"
    config.ann_distance = np.longdouble(TINY)
    config.ann_enabled = True
    return config


@pytest.mark.parametrize("name", ["square", "crystal", "cluster", "pair", "settle"])
def test_load_then_save_is_byte_identical(name, folder):
    source = EXAMPLES / f"{name}.orbz"
    orbenza.Configuration.load(source).save(folder / "copy.orbz")
    assert (folder / "copy.orbz").read_bytes() == source.read_bytes()


def test_bytes_are_the_files_bytes(folder):
    config = extreme_configuration()
    config.save(folder / "x.orbz")
    assert config.to_bytes() == (folder / "x.orbz").read_bytes()
    with pytest.raises(ValueError, match="6688"):
        orbenza.Configuration.from_bytes(bytes(6687))


def test_load_then_save_keeps_odd_flag_bytes_and_reserved_bytes(folder):
    extreme_configuration().save(folder / "made.orbz")
    record = bytearray((folder / "made.orbz").read_bytes())
    record[21:24] = b"\x07\x08\x09"  # reserved
    record[6624 + 4] = 0x80          # slot 5: a flag byte other than 1
    record[6684:6688] = b"\xff\xfe\xfd\xfc"
    (folder / "odd.orbz").write_bytes(bytes(record) + b"excess")
    config = orbenza.Configuration.load(folder / "odd.orbz")
    assert config.present[4]
    config.save(folder / "again.orbz")
    assert (folder / "again.orbz").read_bytes() == bytes(record)


@pytest.mark.parametrize("route", ["file", "csv", "pickle", "bytes"])
def test_every_extended_value_round_trips_exactly(route, folder):
    config = extreme_configuration()
    if route == "file":
        config.save(folder / "x.orbz")
        back = orbenza.Configuration.load(folder / "x.orbz")
    elif route == "csv":
        config.to_csv(folder / "x.csv")
        back = orbenza.Configuration.from_csv(folder / "x.csv")
    elif route == "pickle":
        back = pickle.loads(pickle.dumps(config))
    else:
        back = orbenza.Configuration.from_bytes(config.to_bytes())
    for name in FIELDS:
        assert (extended_bits(getattr(back, name)) == extended_bits(getattr(config, name))).all(), name
    assert (back.present == config.present).all()
    assert extended_bits(back.dt).tobytes() == extended_bits(np.longdouble("-0.0025")).tobytes()
    assert extended_bits(back.ann_distance).tobytes() == extended_bits(TINY).tobytes()
    assert back.ann_enabled


def test_arrays_are_views_slot_one_first_and_assignment_copies_in():
    config = orbenza.Configuration()
    config.X[0] = np.longdouble("0.5")
    config.Y = [str(k) for k in range(60)]
    config.Z = np.arange(60)
    config.A = "1e-4900"
    assert config.X.dtype == np.longdouble and config.X.shape == (60,)
    assert config.X[0] == np.longdouble("0.5")
    assert config.Y[59] == 59 and config.Z[7] == 7
    assert (config.A == np.longdouble("1e-4900")).all()
    assert "X,Y,Z" in config.to_csv() and "\n1,0,1e-4900,0,0,0,0,0.5,0,0," in config.to_csv()


def test_the_table_is_the_batch_programs(folder):
    source = EXAMPLES / "cluster.orbz"
    assert orbenza.Configuration.load(source).to_csv() == run_cli("export", source).stdout
    made = orbenza.Configuration.from_csv(EXAMPLES / "cluster.csv")
    run_cli("import", EXAMPLES / "cluster.csv", "-o", folder / "cli.orbz")
    made.save(folder / "py.orbz")
    assert (folder / "py.orbz").read_bytes() == (folder / "cli.orbz").read_bytes()


@pytest.mark.parametrize("value, error", [
    (0.001, TypeError),
    (np.float64("0.001"), TypeError),
    ("0,001", orbenza.ConversionError),
    ("", orbenza.ConversionError),
    (None, TypeError),
])
def test_scalars_refuse_floats_and_bad_text(value, error):
    config = orbenza.Configuration()
    with pytest.raises(error):
        config.dt = value
    assert config.dt == np.longdouble("0.001")


def test_bad_text_has_the_programs_message():
    with pytest.raises(orbenza.ConversionError, match="^'1.2.3' is not a valid floating point value$"):
        orbenza.Configuration().ann_distance = "1.2.3"


@pytest.mark.parametrize("values, error", [
    (np.zeros(60), TypeError),               # float64 has lost digits
    (np.zeros(59, dtype=np.longdouble), ValueError),
    (np.zeros((60, 1), dtype=np.longdouble), ValueError),
    (["1"] * 59 + ["x"], orbenza.ConversionError),
])
def test_arrays_refuse_floats_and_wrong_shapes(values, error):
    config = orbenza.Configuration()
    with pytest.raises(error):
        config.B = values
    assert (config.B == 0).all()


def test_present_is_a_read_only_copy_set_by_assignment():
    config = orbenza.Configuration()
    with pytest.raises(ValueError):
        config.present[0] = True
    config.present = [k < 2 for k in range(60)]
    assert config.present.tolist() == [True, True] + [False] * 58
    with pytest.raises(ValueError, match="slot 3"):
        config.present = [0, 1, 256] + [0] * 57


def test_file_errors_carry_the_programs_messages(folder):
    missing = folder / "missing.orbz"
    with pytest.raises(orbenza.IoError, match=f"^File not found: {missing}$"):
        orbenza.Configuration.load(missing)
    (folder / "short.orbz").write_bytes(bytes(6687))
    with pytest.raises(orbenza.IoError, match="^Read beyond end of file: "):
        orbenza.Configuration.load(folder / "short.orbz")
    with pytest.raises(OSError, match="File not found"):
        orbenza.Configuration().save(folder / "no" / "such.orbz")
    (folder / "bad.csv").write_text("slot,present,A,B,C,D,F,X,Y,Z,Ux,Uy,Uz\n61,1,1,1,1,1,1,0,0,0,0,0,0\n")
    with pytest.raises(orbenza.TableError, match="line 2"):
        orbenza.Configuration.from_csv(folder / "bad.csv")


def test_commentary_travels_with_the_configuration(folder):
    config = orbenza.Configuration.load(EXAMPLES / "square.orbz")
    assert config.comment.startswith("The square of four taons\n")
    config.comment = "first\nzweite Zeile \u00e4"
    config.save(folder / "ring.orbz")
    assert (folder / "ring..txt").read_bytes() == "first\r\nzweite Zeile \u00e4\r\n".encode()
    assert orbenza.Configuration.load(folder / "ring.orbz").comment == "first\nzweite Zeile \u00e4"
    (folder / "ring..txt").write_bytes(b"caf\xe9\r\n")  # not UTF-8: read as Latin-1
    latin = orbenza.Configuration.load(folder / "ring.orbz")
    assert latin.comment == "caf\u00e9"
    pickle.loads(pickle.dumps(latin)).save(folder / "again.orbz")
    assert (folder / "again..txt").read_bytes() == b"caf\xe9\r\n"  # the bytes as stored
    plain = orbenza.Configuration()
    assert plain.comment is None
    plain.save(folder / "plain.orbz")
    assert not (folder / "plain..txt").exists()


def test_new_configuration_is_empty_with_the_start_up_globals():
    config = orbenza.Configuration()
    assert not config.present.any() and not config.ann_enabled
    assert config.dt == np.longdouble("0.001") and config.ann_distance == np.longdouble("0.01")
    assert isinstance(config.dt, np.longdouble)
