"""Peak resident memory and time of whole tessary-cli runs on large chunk data.

Each input is opened (`info`) and saved unchanged to a raw chunk file (`save IN OUT.chk`) in a
process of its own; the figure is that process's peak resident set (the archive helper, a
process of its own, is not counted). The target is a peak of at most 2 x the chunk bytes +
64 MiB; the half-size inputs show whether time grows linearly with the input.

Usage: peak_memory.py BIN_DIR MAPS_DIR SCRATCH_DIR OUT_JSON"""
import json
import os
import subprocess
import sys
import time

MiB = 2**20
LIMIT = 512 * MiB  # the most chunk data a scenario may hold
EMPTY_SECTION = b"EMPT\0\0\0\0"


def write_empty_sections(path, count):
    piece = EMPTY_SECTION * (1 << 20)
    with open(path, "wb") as f:
        left = count
        while left > 0:
            n = min(left, 1 << 20)
            f.write(piece if n == 1 << 20 else EMPTY_SECTION * n)
            left -= n


def write_one_section_at_limit(path):
    # One header declaring the rest, so the file is exactly at the limit.
    with open(path, "wb") as f:
        f.write(b"HUGE" + (LIMIT - 8).to_bytes(4, "little"))
        block = b"\x55" * MiB
        left = LIMIT - 8
        while left > 0:
            n = min(left, MiB)
            f.write(block[:n])
            left -= n


def measure(argv):
    start = time.perf_counter()
    with open(os.devnull, "wb") as null:
        child = subprocess.Popen(argv, stdout=null, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(child.pid, 0)
        err = child.stderr.read().decode(errors="replace")
        child.stderr.close()
    seconds = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        raise SystemExit(f"{' '.join(argv)} ended with {code}: {err}")
    return usage.ru_maxrss * 1024, seconds


def chunk_length(cli, path):
    out = subprocess.run([cli, "info", "--json", path], capture_output=True, check=True).stdout
    return json.loads(out)[0]["chunkLength"]


def main():
    bin_dir, maps_dir, scratch, out_json = sys.argv[1:5]
    cli = os.path.join(bin_dir, "tessary-cli")
    inputs = []
    if os.path.isdir(maps_dir):
        maps = [os.path.join(maps_dir, n) for n in sorted(os.listdir(maps_dir))]
        lengths = {m: chunk_length(cli, m) for m in maps if os.path.isfile(m)}
        if lengths:
            largest = max(lengths, key=lengths.get)
            inputs.append((f"largest real map, {os.path.basename(largest)}", largest,
                           lengths[largest]))
    empty = os.path.join(scratch, "empty-sections.chk")
    write_empty_sections(empty, 62_500_000)
    inputs.append(("62.5 million empty sections, raw", empty, 500_000_000))
    half = os.path.join(scratch, "half-empty-sections.chk")
    write_empty_sections(half, 31_250_000)
    inputs.append(("31.25 million empty sections, raw", half, 250_000_000))
    archive = os.path.join(scratch, "empty-sections.scx")
    subprocess.run([cli, "save", empty, archive], check=True, stdout=subprocess.DEVNULL)
    inputs.append((f"62.5 million empty sections, archive of {os.path.getsize(archive)} bytes",
                   archive, 500_000_000))
    at_limit = os.path.join(scratch, "at-limit.chk")
    write_one_section_at_limit(at_limit)
    inputs.append(("one section, raw file at the 512 MiB limit", at_limit, LIMIT))

    results = []
    target = os.path.join(scratch, "out.chk")
    # The chunk bytes of the made inputs are known; asking `info --json` would list millions
    # of sections.
    for label, path, chunk in inputs:
        for command in ("info", "save"):
            argv = [cli, "info", path] if command == "info" else [cli, "save", path, target]
            peak, seconds = measure(argv)
            results.append({"input": label, "command": command, "chunk_bytes": chunk,
                            "peak_rss_bytes": peak, "seconds": seconds,
                            "target_bytes": 2 * chunk + 64 * MiB})
            if os.path.exists(target):
                os.remove(target)
    with open(out_json, "w") as f:
        json.dump(results, f, indent=1)
    print("| input | command | chunk bytes | peak RSS | target (2 x chunk + 64 MiB) | time |")
    print("| --- | --- | --- | --- | --- | --- |")
    for r in results:
        met = "met" if r["peak_rss_bytes"] <= r["target_bytes"] else "MISSED"
        print(f"| {r['input']} | {r['command']} | {r['chunk_bytes'] / MiB:.1f} MiB | "
              f"{r['peak_rss_bytes'] / MiB:.1f} MiB | {r['target_bytes'] / MiB:.1f} MiB: {met} | "
              f"{r['seconds']:.2f} s |")


if __name__ == "__main__":
    main()
