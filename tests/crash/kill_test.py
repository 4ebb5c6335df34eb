#!/usr/bin/env python3
"""Kills tessary-cli with SIGKILL at random moments while it saves a map in place, and checks
after every kill that the map holds either its old content or the new one, never anything else.

Both kinds are saved: the archive, and a raw chunk file made from it. Files left behind by a
killed save must have the names of a save's temporary files, and the next save of the same
target must remove them.

  kill_test.py --cli PATH --maps DIR [--kills N] [--map NAME] [--seed N]
"""

import argparse
import hashlib
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

EDIT_SIZE = "192x96"
# How long a killed save's helper may run on before it counts as left behind.
HELPER_GRACE = 10.0
COMMAND_LIMIT = 300.0


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def leftover_pattern(target):
    # Every temporary of a save (the new content, the archive copy) has the same short name,
    # whatever the target is called.
    return re.compile(r"\.tessary-save-[0-9a-z]+\.tmp\Z")


def other_files(target):
    folder = os.path.dirname(target)
    return sorted(n for n in os.listdir(folder) if n != os.path.basename(target))


def edit_command(cli, target):
    """The edit a save makes: a resize when the program has it, else a fill, else a save."""
    usage = subprocess.run([cli, "--help"], capture_output=True, text=True).stdout
    if re.search(r"^\s+resize ", usage, re.M):
        return [cli, "resize", target, "--size", EDIT_SIZE], "resize --size " + EDIT_SIZE
    if re.search(r"^\s+fill ", usage, re.M):
        return [cli, "fill", target], "fill"
    return [cli, "save", target], "save (the program has no edit command)"


def run_whole(command):
    started = time.monotonic()
    result = subprocess.run(command, capture_output=True, text=True, timeout=COMMAND_LIMIT)
    if result.returncode != 0:
        raise SystemExit("uninterrupted run failed (%d): %s\n%s"
                         % (result.returncode, " ".join(command), result.stderr))
    return time.monotonic() - started


def wait_for_group(process, deadline):
    """Waits until every process of the killed command's group has ended; True when in time."""
    process.wait()
    while time.monotonic() < deadline:
        try:
            os.killpg(process.pid, 0)
        except ProcessLookupError:
            return True
        time.sleep(0.01)
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        return True
    return False


class KindResult:
    def __init__(self, kind):
        self.kind = kind
        self.kills = 0
        self.old = 0
        self.new = 0
        self.finished = 0
        self.leftovers = 0
        self.cleaned = 0
        self.failures = []


def kill_runs(kind, original, target, command, plain_save, kills, rng, duration):
    """Restores the old content, starts the save, kills it, and checks what is left."""
    result = KindResult(kind)
    old, new = original["old"], original["new"]
    pattern = leftover_pattern(target)
    i = 0
    while result.kills < kills and i < 3 * kills:
        i += 1
        shutil.copyfile(original["path"], target)
        delay = rng.uniform(0.0, duration * 1.15)
        # Half the kills end the program alone (its helper sees the pipe close), half end the
        # helper with it, as a crash of the whole session would.
        whole_group = rng.random() < 0.5
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        time.sleep(delay)
        if process.poll() is None:
            if whole_group:
                os.killpg(process.pid, signal.SIGKILL)
            else:
                process.send_signal(signal.SIGKILL)
            result.kills += 1
        else:
            result.finished += 1
        if not wait_for_group(process, time.monotonic() + HELPER_GRACE):
            result.failures.append("run %d: the archive helper ran on for more than %d s "
                                   "after the program was killed" % (i, HELPER_GRACE))
        now = digest(target) if os.path.exists(target) else None
        if now == old:
            result.old += 1
        elif now == new:
            result.new += 1
        else:
            result.failures.append("run %d (killed after %.3f s): the target holds neither the "
                                   "old nor the new content" % (i, delay))
        left = other_files(target)
        strangers = [n for n in left if not pattern.match(n)]
        if strangers:
            result.failures.append("run %d: unexpected files beside the target: %s"
                                   % (i, ", ".join(strangers)))
        if left:
            result.leftovers += 1
            saved = subprocess.run(plain_save, capture_output=True, text=True,
                                   timeout=COMMAND_LIMIT)
            remaining = other_files(target)
            if saved.returncode != 0 or remaining:
                result.failures.append("run %d: the next save (exit %d) left %s"
                                       % (i, saved.returncode, ", ".join(remaining) or
                                          "nothing, but failed: " + saved.stderr.strip()))
            else:
                result.cleaned += 1
        for name in other_files(target):
            os.remove(os.path.join(os.path.dirname(target), name))
    return result


def prepare(kind, folder, archive, cli, command_for):
    """The old content of one kind, and its new content after one uninterrupted edit."""
    work = os.path.join(folder, kind)
    os.makedirs(work)
    name = os.path.basename(archive)
    target = os.path.join(work, name if kind == "archive" else os.path.splitext(name)[0] + ".chk")
    if kind == "archive":
        shutil.copyfile(archive, target)
    else:
        run_whole([cli, "save", archive, target])
    pristine = os.path.join(folder, kind + ".old")
    shutil.copyfile(target, pristine)
    command, edit = command_for(target)
    durations = []
    new = None
    for _ in range(2):  # twice: the new content must not depend on the run
        shutil.copyfile(pristine, target)
        durations.append(run_whole(command))
        now = digest(target)
        if new is not None and now != new:
            raise SystemExit("two uninterrupted %s saves of the %s gave different bytes"
                             % (edit, kind))
        new = now
    return {"path": pristine, "old": digest(pristine), "new": new}, target, command, edit, \
        max(durations), os.path.getsize(pristine)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--maps", required=True)
    parser.add_argument("--kills", type=int, default=300, help="kills in all, both kinds")
    parser.add_argument("--map", default="(4)Jade.scx")
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()

    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    archive = os.path.join(args.maps, args.map)
    if not os.path.isfile(archive):
        # CI=true needs the maps: their absence there is a broken set-up, not a pass.
        if os.environ.get("CI") == "true":
            print("FAIL: no map %s" % archive)
            return 1
        print("SKIP: no map %s" % archive)
        return 77
    cli = os.path.abspath(args.cli)
    print("seed %d, map %s" % (seed, args.map))

    folder = tempfile.mkdtemp(prefix="tessary-kill-")
    failures = 0
    try:
        for index, kind in enumerate(("archive", "chunk file")):
            original, target, command, edit, duration, size = prepare(
                kind.split()[0], folder, archive, cli, lambda t: edit_command(cli, t))
            kills = args.kills // 2 + (args.kills % 2 if index == 0 else 0)
            result = kill_runs(kind, original, target, command, [cli, "save", target], kills,
                               rng, duration)
            print("%-10s %8d bytes, %s, %.2f s uninterrupted: %d killed, %d finished first; "
                  "target old %d, new %d; leftovers %d, cleaned by the next save %d; "
                  "failures %d" % (kind, size, edit, duration, result.kills, result.finished,
                                   result.old, result.new, result.leftovers, result.cleaned,
                                   len(result.failures)))
            for failure in result.failures[:20]:
                print("  FAIL " + failure)
            failures += len(result.failures)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
