"""Times whole commands like hyperfine does (warm-up, then runs), for machines without it.

Writes the same JSON layout hyperfine's --export-json gives (results[].mean, median, stddev, min,
max, in seconds), so the summary reads either."""
import json
import shlex
import statistics
import subprocess
import sys
import time


def main():
    runs = int(sys.argv[1])
    out = sys.argv[2]
    results = []
    for command in sys.argv[3:]:
        argv = shlex.split(command)
        for _ in range(5):
            subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            times.append(time.perf_counter() - start)
        results.append({"command": command, "mean": statistics.mean(times),
                        "median": statistics.median(times), "stddev": statistics.pstdev(times),
                        "min": min(times), "max": max(times)})
    with open(out, "w") as f:
        json.dump({"results": results}, f)


if __name__ == "__main__":
    main()
