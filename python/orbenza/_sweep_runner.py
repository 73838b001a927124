"""The Dask side of a sweep: the cluster, a bounded window of submitted runs,
and the progress line.

Runs are submitted in small batches, a few batches per worker thread at a
time (`PER_THREAD`), and their rows handed back in run order; rows that end
early wait, a bounded number of runs beyond the oldest unfinished one, so
memory stays flat for any number of runs.
"""

import collections
import itertools
import logging
import os
import signal
import sys
import time

METHOD_KEY = "distributed.worker.multiprocessing-method"
CONNECT_SECONDS = 5     # a scheduler that does not answer within this fails the sweep
PER_THREAD = 4          # batches of runs in flight per worker thread
MAX_BATCH = 128         # most runs in one task
BATCH_SECONDS = 0.2     # the time a batch is sized to take
REORDER = 4096          # runs submitted beyond the oldest unfinished one, at least
WINDOW_REFRESH = 5.0    # seconds between looks at the cluster's number of threads
CLOSE_SECONDS = 1.0     # the wait for the local cluster to stop after an interruption


class SchedulerError(Exception):
    """The scheduler named by --scheduler cannot be reached; the message says why."""


def connect(workers, scheduler, dashboard):
    """(client, local cluster or None). `dashboard` is the address of the local
    cluster's dashboard, or None for none (the scheduler's web server then
    listens on a free port of localhost only)."""
    import dask
    from dask.distributed import Client, LocalCluster

    if scheduler:
        quiet = logging.getLogger("distributed")
        level = quiet.level
        quiet.setLevel(logging.CRITICAL)
        try:
            return Client(scheduler, timeout=CONNECT_SECONDS), None
        except (OSError, ValueError, TypeError) as error:
            raise SchedulerError(f"cannot reach the scheduler at {scheduler}: "
                                 f"{_one_line(error)}") from None
        finally:
            quiet.setLevel(level)
    # Worker processes start from a fork server rather than each from a new
    # interpreter (Dask's default, "spawn"): the start of a local cluster then
    # takes a fraction of the time, a large share of a sweep of short runs. A
    # method set in the user's Dask configuration is kept.
    method = dask.config.get(METHOD_KEY, "spawn")
    options = {"dashboard_address": dashboard} if dashboard else {
        "dashboard_address": None, "scheduler_kwargs": {"dashboard_address": "localhost:0"}}
    # The worker processes (and the fork server they come from) ignore SIGINT:
    # Ctrl+C reaches every process of the terminal, and it is this process that
    # ends the sweep, keeping the finished rows, and then stops the workers.
    handler = signal.signal(signal.SIGINT, signal.SIG_IGN)
    try:
        with dask.config.set({METHOD_KEY: "forkserver" if method == "spawn" else method}):
            cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                   **options)
    finally:
        signal.signal(signal.SIGINT, handler)
    return Client(cluster), cluster


def _one_line(error):
    text = str(error) or type(error).__name__
    return " ".join(text.split())


def close(client, cluster, interrupted):
    """Stops the client and the local cluster. After an interruption the local
    workers are killed rather than waited for (a run cannot be stopped half
    way): their nannies are told first, so that they start no new worker."""
    if not interrupted:
        client.close()
        if cluster is not None:
            cluster.close()
        return
    logging.getLogger("distributed").setLevel(logging.CRITICAL)
    if cluster is not None:
        for nanny in list(cluster.workers.values()):
            nanny.close_gracefully()
            pid = getattr(nanny, "pid", None)
            if pid:
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:  # gone already
                    pass
    for stop in (client.close, getattr(cluster, "close", None)):
        if stop is None:
            continue
        try:
            stop(timeout=CLOSE_SECONDS)
        except Exception:  # noqa: BLE001 (what is left is ended with this process)
            pass


def _threads(client):
    return max(1, sum(client.nthreads().values()))


class Window:
    """Submits the runs of an iterator of (index, params) in batches of a few
    and yields (index, summary, error) in the iterator's order, at most
    `PER_THREAD` batches per worker thread in flight. A batch grows from one
    run to as many as take about `BATCH_SECONDS` (at most `MAX_BATCH`), so that
    short runs are not outweighed by the scheduler's work for each task."""

    def __init__(self, client, function, tasks, key, retries):
        self._client = client
        self._function = function    # function(batch) -> [(summary, error text)], a worker's
        self._tasks = iter(tasks)
        self._key = key              # first index -> the task's key
        self._retries = retries
        self._inflight = {}          # future -> [indexes]
        self._order = collections.deque()   # submitted indexes, oldest first
        self._finished = {}          # index -> (summary, error), not yet handed back
        self._size = PER_THREAD * _threads(client)
        self._looked = time.monotonic()
        self._batch = 1
        self._exhausted = False

    def _fill(self, completed):
        now = time.monotonic()
        if now - self._looked > WINDOW_REFRESH:
            self._size = PER_THREAD * _threads(self._client)
            self._looked = now
        limit = max(REORDER, 2 * self._size * MAX_BATCH)
        while not self._exhausted and len(self._inflight) < self._size \
                and len(self._order) < limit:
            batch = list(itertools.islice(self._tasks, self._batch))
            if len(batch) < self._batch:
                self._exhausted = True
            if not batch:
                return
            future = self._client.submit(self._function, batch, key=self._key(batch[0][0]),
                                         pure=False, retries=self._retries)
            indexes = [index for index, _ in batch]
            self._inflight[future] = indexes
            self._order.extend(indexes)
            completed.add(future)

    def _resize(self, runs, seconds):
        if runs == self._batch and seconds > 0:
            wanted = int(BATCH_SECONDS * runs / seconds)
            self._batch = max(1, min(MAX_BATCH, wanted, 2 * self._batch))

    def __iter__(self):
        from dask.distributed import as_completed

        completed = as_completed()
        self._fill(completed)
        for future in completed:
            indexes = self._inflight.pop(future)
            try:
                outcomes, seconds = future.result()
                self._resize(len(indexes), seconds)
            except Exception as error:  # noqa: BLE001 (the batch failed on every try)
                outcomes = [(None, _one_line(error))] * len(indexes)
            del future
            self._finished.update(zip(indexes, outcomes))
            while self._order and self._order[0] in self._finished:
                first = self._order.popleft()
                summary, error = self._finished.pop(first)
                yield first, summary, error
            self._fill(completed)

    def unfinished_rows(self):
        """The runs that ended but wait for an earlier one, in run order."""
        return [(index, *self._finished[index]) for index in sorted(self._finished)]


def run_batch(function, batch):
    """On a worker: ([(function(*args), None) or (None, error text)], seconds)
    for the (index, args) of `batch`."""
    start = time.perf_counter()
    outcomes = []
    for _, args in batch:
        try:
            outcomes.append((function(*args), None))
        except Exception as error:  # noqa: BLE001 (a run that raises is a failed row)
            outcomes.append((None, _one_line(error)))
    return outcomes, time.perf_counter() - start


class Progress:
    """Runs done, failed and the time left, on standard error when it is a
    terminal; redrawn at most a few times a second."""

    def __init__(self, total, stream=None):
        self.stream = stream or sys.stderr
        self.total = total
        self.done = 0
        self.failed = 0
        self.start = time.monotonic()
        self.drawn = 0.0
        self.shown = self.stream.isatty()

    def update(self, failed):
        self.done += 1
        self.failed += 1 if failed else 0
        if not self.shown:
            return
        now = time.monotonic()
        if now - self.drawn < 0.25 and self.done < self.total:
            return
        self.drawn = now
        left = (now - self.start) / self.done * (self.total - self.done)
        hours, rest = divmod(int(left), 3600)
        clock = f"{hours}:{rest // 60:02d}:{rest % 60:02d}" if hours else \
            f"{rest // 60:02d}:{rest % 60:02d}"
        self.stream.write(f"\r{self.done}/{self.total} runs, {self.failed} failed, "
                          f"{clock} left ")
        self.stream.flush()

    def close(self):
        if self.shown and self.done:
            self.stream.write("\n")
            self.stream.flush()
