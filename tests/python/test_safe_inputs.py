"""What the module refuses with a clear error instead of a bad cast, a huge
allocation or garbage: step counts beyond the limit, text as a record, flag
integers of any width, lone surrogates in the commentary, special files."""

import os
import tracemalloc

import numpy as np
import pytest

import orbenza


def colliding_pair():
    """Two particles at one place: the first step divides by zero."""
    config = orbenza.Configuration()
    config.present = [k < 2 for k in range(60)]
    for name in ("A", "B", "C", "D", "F"):
        setattr(config, name, 1)
    return config


@pytest.mark.parametrize("steps", [10**12, 2**31, 2**63 - 1])
def test_a_run_beyond_the_step_limit_is_refused_before_any_allocation(steps):
    sim = orbenza.Simulation(colliding_pair(), threads=1)
    with pytest.raises(ValueError, match="the step count would pass 2147483647"):
        sim.run(steps)
    with pytest.raises(ValueError, match="the step count would pass 2147483647"):
        sim.run(steps, trajectory=False, diagnostics=False)
    assert sim.steps == 0


def test_a_run_without_trajectory_and_diagnostics_allocates_nothing_per_step():
    sim = orbenza.Simulation(colliding_pair(), threads=1)
    tracemalloc.start()
    try:
        with pytest.raises(orbenza.FloatingPointError) as fault:
            sim.run(2 * 10**8, trajectory=False, diagnostics=False)
        _, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    assert peak < 1 << 20  # 8 bytes a step would be 1.6 GB
    result = fault.value.result
    assert result.steps.size == 0 and result.positions is None and result.diagnostics is None
    assert result.steps_done == 0


def test_from_bytes_takes_bytes_like_objects_and_refuses_text():
    record = orbenza.Configuration().to_bytes()
    for data in (record, bytearray(record), memoryview(record)):
        assert orbenza.Configuration.from_bytes(data).to_bytes() == record
    with pytest.raises(TypeError, match="from_bytes takes bytes .* not str"):
        orbenza.Configuration.from_bytes(record.decode("latin-1"))
    with pytest.raises(TypeError):
        orbenza.Configuration.from_bytes(6688)


@pytest.mark.parametrize("dtype", [np.uint8, np.uint16, np.uint32, np.uint64, np.int64])
def test_flag_arrays_of_every_integer_width_are_read_or_refused_by_value(dtype):
    config = orbenza.Configuration()
    config.present = np.arange(60, dtype=dtype) % 2
    assert config.present.tolist() == [k % 2 == 1 for k in range(60)]
    big = np.zeros(60, dtype=dtype)
    big[6] = np.iinfo(dtype).max
    if np.iinfo(dtype).max > 255:
        with pytest.raises(ValueError, match=f"slot 7 is {np.iinfo(dtype).max}, not 0..255"):
            config.present = big
    else:
        config.present = big
        assert config.present[6]


def test_commentary_with_a_lone_surrogate_or_no_text_is_refused_and_kept(folder):
    config = orbenza.Configuration()
    config.comment = "kept"
    with pytest.raises(ValueError, match="lone surrogate at character 5"):
        config.comment = "file \udcff name"
    with pytest.raises(TypeError, match="comment takes a str or None, not bytes"):
        config.comment = b"bytes"
    assert config.comment == "kept"


def test_special_files_are_refused_naming_them(folder):
    orbenza.Configuration().save(folder / "ring.orbz")
    os.mkfifo(folder / "ring..txt")
    with pytest.raises(orbenza.IoError, match=f"^Not a regular file: {folder / 'ring..txt'}$"):
        orbenza.Configuration.load(folder / "ring.orbz")
    os.mkfifo(folder / "fifo.orbz")
    with pytest.raises(orbenza.IoError, match="^Not a regular file: "):
        orbenza.Configuration.load(folder / "fifo.orbz")
