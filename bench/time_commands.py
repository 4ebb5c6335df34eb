"""Times whole commands, taking turns between them run by run.

Taking turns keeps a change of the machine's load during the measurement from favouring the
commands measured first (a shared machine drifts by more than the differences measured here).
Writes results[] with mean, median, stddev, min and max in seconds, the layout of hyperfine's
--export-json, so the summary reads either.

    time_commands.py RUNS OUT.json [--fresh PATH] COMMAND ...

`--fresh PATH` before a command removes PATH before each of that command's runs, untimed: a
command that writes a file already holding what it would write leaves it alone, which is not
the work to be timed."""
import json
import os
import shlex
import statistics
import subprocess
import sys
import time


def run(argv, fresh):
    for path in fresh:
        try:
            os.remove(path)
        except FileNotFoundError:
            pass
    start = time.perf_counter()
    subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def main():
    runs = int(sys.argv[1])
    out = sys.argv[2]
    texts, commands, fresh = [], [], []
    pending = []
    args = iter(sys.argv[3:])
    for arg in args:
        if arg == "--fresh":
            pending.append(next(args))
            continue
        texts.append(arg)
        commands.append(shlex.split(arg))
        fresh.append(pending)
        pending = []
    for _ in range(5):
        for argv, paths in zip(commands, fresh):
            run(argv, paths)
    times = [[] for _ in commands]
    for _ in range(runs):
        for i, argv in enumerate(commands):
            times[i].append(run(argv, fresh[i]))
    results = [{"command": c, "mean": statistics.mean(t), "median": statistics.median(t),
                "stddev": statistics.pstdev(t), "min": min(t), "max": max(t)}
               for c, t in zip(texts, times)]
    with open(out, "w") as f:
        json.dump({"results": results}, f, indent=1)
    for r in results:
        print(f"{r['median'] * 1e3:8.2f} ms median, {r['stddev'] * 1e3:5.2f} ms stddev  {r['command']}")


if __name__ == "__main__":
    main()
