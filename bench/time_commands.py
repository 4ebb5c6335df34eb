"""Times whole commands, taking turns between them run by run.

Taking turns keeps a change of the machine's load during the measurement from favouring the
commands measured first (a shared machine drifts by more than the differences measured here).
Writes results[] with mean, median, stddev, min and max in seconds, the layout of hyperfine's
--export-json, so the summary reads either."""
import json
import shlex
import statistics
import subprocess
import sys
import time


def run(argv):
    start = time.perf_counter()
    subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def main():
    runs = int(sys.argv[1])
    out = sys.argv[2]
    commands = [shlex.split(c) for c in sys.argv[3:]]
    for _ in range(5):
        for argv in commands:
            run(argv)
    times = [[] for _ in commands]
    for _ in range(runs):
        for i, argv in enumerate(commands):
            times[i].append(run(argv))
    results = [{"command": c, "mean": statistics.mean(t), "median": statistics.median(t),
                "stddev": statistics.pstdev(t), "min": min(t), "max": max(t)}
               for c, t in zip(sys.argv[3:], times)]
    with open(out, "w") as f:
        json.dump({"results": results}, f, indent=1)
    for r in results:
        print(f"{r['median'] * 1e3:8.2f} ms median, {r['stddev'] * 1e3:5.2f} ms stddev  {r['command']}")


if __name__ == "__main__":
    main()
