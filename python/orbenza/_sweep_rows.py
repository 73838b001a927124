"""The rows file of a sweep: the line of one run, and the checks --resume makes.

A rows file is UTF-8 CSV with "\\n" line ends: any leading comment lines
("# ..."), the header, then one line per run. Every row states the run's index,
its axis values and the settings that are the same for every run (steps, time,
formula, mode, omit, cool, dt, jitter, whichever are not axes), so a row can be
checked against the sweep that is to be resumed. Rows are in run order: the
order of their index.
"""

import array
import contextlib
import csv
import heapq
import io
import os
import re

SUMMARY_FIELDS = [
    "final_kinetic", "final_total", "max_relative_error", "min_distance", "present",
    "annihilations", "fault", "fault_step", "seconds", "sha256",
]
FAILED_PREFIX = "run failed: "  # the fault of a run whose task failed on every try

_INDEX = re.compile(r"(0|[1-9][0-9]*)\Z")
_COUNT = re.compile(r"[0-9]+\Z")
_SECONDS = re.compile(r"[0-9]+\.[0-9]+\Z")
_SHA256 = re.compile(r"[0-9a-f]{64}\Z")
_SHOWN = 3  # lines named per reason in a report


def cell(value):
    """A row's text of one value: "" for None, true/false, seconds to 6 places;
    line breaks (in a failure's message) become spaces so a row is one line."""
    if value is None:
        return ""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, float):
        return f"{value:.6f}"
    text = str(value)
    return text.replace("\r\n", " ").replace("\n", " ").replace("\r", " ")


class LineWriter:
    """CSV lines as the rows file holds them (the csv module's quoting, "\\n")."""

    def __init__(self):
        self._buffer = io.StringIO()
        self._writer = csv.writer(self._buffer, lineterminator="\n")

    def line(self, cells):
        self._buffer.seek(0)
        self._buffer.truncate()
        self._writer.writerow(cells)
        return self._buffer.getvalue()


class Scan:
    """What --resume found in a rows file."""

    def __init__(self):
        self.prelude = b""          # the comment lines before the header
        self.header_matches = True  # False: the columns are those of another sweep
        self.found_header = ""      # the header that was there
        self.rows_start = 0         # the offset of the first row
        self.done = set()           # indexes of the sound rows
        self.rows = 0               # lines after the header
        self.broken = {}            # reason -> [count, first lines]
        self.changed = [0, []]      # rows of other settings: [count, first descriptions]
        self.remade = [0, []]       # rows of runs that failed: [count, first lines]
        self._index = array.array("q")
        self._offset = array.array("q")
        self._length = array.array("q")
        self.in_order = True

    def add_broken(self, reason, number):
        entry = self.broken.setdefault(reason, [0, []])
        entry[0] += 1
        if len(entry[1]) < _SHOWN:
            entry[1].append(number)

    @property
    def needs_rewrite(self):
        return bool(self.broken) or self.remade[0] > 0 or self.changed[0] > 0 or not self.in_order

    def report(self):
        """One line per reason a row was dropped, naming its first lines."""
        lines = []
        for reason, (count, numbers) in self.broken.items():
            where = ", ".join(str(n) for n in numbers) + (", ..." if count > len(numbers) else "")
            lines.append(f"{count} broken row{'s' if count > 1 else ''} dropped ({reason}: "
                         f"line {where})")
        if self.remade[0]:
            count, numbers = self.remade
            where = ", ".join(str(n) for n in numbers) + (", ..." if count > len(numbers) else "")
            lines.append(f"{count} failed run{'s' if count > 1 else ''} to make again "
                         f"(line {where})")
        return lines


def _describe_change(number, column, found, wanted):
    return f"line {number}: {column} {found!r}, not {wanted!r}"


def scan_rows(path, columns, total, expected_cells):
    """Reads the rows file `path` for a sweep of `total` runs whose header is
    `columns`; `expected_cells(index)` gives {column position: text} of the
    settings a row of that run must state. Returns a Scan; reads the file only."""
    scan = Scan()
    header_line = None
    summary_at = {name: columns.index(name) for name in SUMMARY_FIELDS}
    last = -1
    with open(path, "rb") as rows:
        offset = 0
        number = 0
        for raw in rows:
            number += 1
            start = offset
            offset += len(raw)
            if header_line is None:
                if raw.startswith(b"#") and raw.endswith(b"\n"):
                    scan.prelude += raw
                    continue
                header_line = raw
                if not raw.endswith(b"\n"):  # a header cut short: no run was made yet
                    scan.found_header = raw.decode("utf-8", "replace")
                    scan.header_matches = ",".join(columns).startswith(scan.found_header)
                    if scan.header_matches:
                        scan.add_broken("truncated", number)
                    return scan
                try:
                    found = next(csv.reader([raw.decode("utf-8", "replace")]), [])
                except csv.Error:
                    found = []
                scan.found_header = ",".join(found)
                scan.rows_start = offset
                if found != columns:
                    scan.header_matches = False
                    return scan
                continue
            scan.rows += 1
            if not raw.endswith(b"\n"):
                scan.add_broken("truncated", number)
                continue
            try:
                text = raw.decode("utf-8")
            except UnicodeDecodeError:
                scan.add_broken("not UTF-8", number)
                continue
            try:
                cells = next(csv.reader([text]), [])
            except csv.Error:
                scan.add_broken("not a CSV row", number)
                continue
            if len(cells) != len(columns):
                scan.add_broken(f"{len(cells)} columns, not {len(columns)}", number)
                continue
            if not _INDEX.match(cells[0]) or int(cells[0]) >= total:
                scan.add_broken(f"run index outside 0..{total - 1}", number)
                continue
            index = int(cells[0])
            if index in scan.done:
                scan.add_broken("a run index twice", number)
                continue
            problem = _summary_problem(cells, summary_at)
            if problem:
                scan.add_broken(problem, number)
                continue
            mismatch = next(((at, want) for at, want in expected_cells(index).items()
                             if cells[at] != want), None)
            if mismatch is not None:
                at, want = mismatch
                scan.changed[0] += 1
                if len(scan.changed[1]) < _SHOWN:
                    scan.changed[1].append(_describe_change(number, columns[at], cells[at], want))
                continue
            if cells[summary_at["fault"]].startswith(FAILED_PREFIX):
                scan.remade[0] += 1
                if len(scan.remade[1]) < _SHOWN:
                    scan.remade[1].append(number)
                continue
            scan.done.add(index)
            scan.in_order = scan.in_order and index > last
            last = max(last, index)
            scan._index.append(index)
            scan._offset.append(start)
            scan._length.append(len(raw))
    return scan


def _summary_problem(cells, at):
    """What is wrong with a row's summary cells, or None."""
    failed = cells[at["fault"]].startswith(FAILED_PREFIX)
    for name in ("present", "annihilations"):
        if not (_COUNT.match(cells[at[name]]) or (failed and cells[at[name]] == "")):
            return f"{name} not a count"
    step = cells[at["fault_step"]]
    if step and not _COUNT.match(step):
        return "fault_step not a count"
    if not (_SECONDS.match(cells[at["seconds"]]) or (failed and cells[at["seconds"]] == "")):
        return "seconds not a duration"
    if not (_SHA256.match(cells[at["sha256"]]) or (failed and cells[at["sha256"]] == "")):
        return "sha256 not a digest"
    return None


@contextlib.contextmanager
def _replacing(path, tag):
    """A new file written beside `path` (as PATH.TAG-PID) that replaces it once
    the block ends and its bytes are on disk; on any error it is removed and
    `path` stays as it was."""
    temporary = f"{path}.{tag}-{os.getpid()}"
    try:
        with open(temporary, "wb") as new:
            yield new
            new.flush()
            os.fsync(new.fileno())
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.remove(temporary)
        raise


def rewrite_rows(path, scan, header_text):
    """Replaces `path` by its comment lines, `header_text` and the sound rows of
    `scan` in run order; the old file stays whole until the new one is complete."""
    order = sorted(range(len(scan._index)), key=scan._index.__getitem__)
    with _replacing(path, "resume") as new, open(path, "rb") as old:
        new.write(scan.prelude)
        new.write(header_text.encode("utf-8"))
        for n in order:
            old.seek(scan._offset[n])
            new.write(old.read(scan._length[n]))


def _rows_from(handle, stop):
    """(index, line) of the rows from the handle's position up to offset `stop`."""
    while handle.tell() < stop:
        line = handle.readline()
        if not line:
            return
        yield int(line.split(b",", 1)[0]), line


def merge_in_order(path, rows_start, appended_at):
    """Puts the rows of `path` in run order where rows were appended at offset
    `appended_at` after rows already there from `rows_start`: two runs of rows,
    each in order, merged into a new file that replaces the old one."""
    with _replacing(path, "merge") as new, open(path, "rb") as first, open(path, "rb") as second:
        new.write(first.read(rows_start))
        second.seek(appended_at)
        end = os.fstat(second.fileno()).st_size
        for _, line in heapq.merge(_rows_from(first, appended_at), _rows_from(second, end)):
            new.write(line)
