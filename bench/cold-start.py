#!/usr/bin/env python3
"""Cold start of the game as a whole process, to the end of its first frame.

Three cases, each a fresh process of one frame:
  headless   --headless --frames 1, to the end of the first frame;
  offscreen  --screenshot FILE --frames 1, to the first frame drawn and read back;
  window     --frames 1 in a window, to the first frame shown. Without a display the case runs
             under Xvfb when it is installed, else it is skipped with a line that says so.

For each case it prints the time from the spawn of the process to its "First frame after" log
line (which the game writes at the end of the first frame), the game's own figure on that line
(from its static objects on: it misses the loading of the shared libraries) and the time to the
exit of the process, each as min / median / max over the runs.

Given more than one executable (say a build from before a change beside the current one), it
runs them alternately, so that the noise of a shared machine falls on all of them alike. Then,
unless --no-stages, it runs the startup-stages program of the build (bench/coldstart) as often
and prints the median of each stage of an offscreen start: where the time goes.

The first run of each case is not counted: it fills the page cache and Mesa's shader cache
(~/.cache/mesa_shader_cache), which every later start finds, as a player's second start would.

Usage: bench/cold-start.py [--runs N] [--no-stages] [EXECUTABLE ...]
       (default: build/release/herdlift; 10 runs a case)
"""
import argparse
import os
import pathlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
FIRST_FRAME = re.compile(rb"First frame after ([0-9.]+) ms")


def start_xvfb():
    """An Xvfb server on a free display; (process, display) or None when there is no Xvfb."""
    if not shutil.which("Xvfb"):
        return None
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
                               "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as display:
        number = display.readline().strip()
    if not number:
        server.kill()
        server.wait()
        return None
    return server, f":{number}"


def run_once(command, env):
    """Times one process: (ms to the first-frame line, the game's own figure, ms to its exit)."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    first_frame = own = None
    for line in process.stderr:
        if first_frame is None:
            found = FIRST_FRAME.search(line)
            if found:
                first_frame = (time.perf_counter() - start) * 1000
                own = float(found.group(1))
    code = process.wait()
    exit_ms = (time.perf_counter() - start) * 1000
    if code != 0 or first_frame is None:
        sys.exit(f"{' '.join(command)}: exit code {code}" + ("" if first_frame else ", no 'First frame after' line"))
    return first_frame, own, exit_ms


def spread(values):
    return f"{min(values):7.1f} {statistics.median(values):7.1f} {max(values):7.1f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--no-stages", action="store_true")
    parser.add_argument("executables", nargs="*", default=[str(ROOT / "build/release/herdlift")])
    arguments = parser.parse_args()
    if arguments.runs < 1:
        sys.exit("--runs must be at least 1")
    for executable in arguments.executables:
        if not os.access(executable, os.X_OK):
            sys.exit(f"{executable}: no such executable (build with scripts/build.sh release)")

    work = pathlib.Path(tempfile.mkdtemp(prefix="cold-start."))
    env = dict(os.environ)
    cases = {
        "headless": (["--headless", "--frames", "1"], env),
        "offscreen": (["--screenshot", str(work / "shot.png"), "--frames", "1"], env),
    }
    xvfb = None
    if os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"):
        cases["window"] = (["--frames", "1"], env)
    else:
        xvfb = start_xvfb()
        if xvfb:
            cases["window (Xvfb)"] = (["--frames", "1"], dict(env, DISPLAY=xvfb[1]))
    try:
        # One prefs file an executable, made by the first run (not counted): later starts find it
        # as a player's start would.
        results = {(case, exe): [] for case in cases for exe in arguments.executables}
        for round_index in range(arguments.runs + 1):
            for case, (flags, case_env) in cases.items():
                for index, exe in enumerate(arguments.executables):
                    command = [exe, *flags, "--prefs", str(work / f"prefs-{index}.sqlite3")]
                    timing = run_once(command, case_env)
                    if round_index > 0:
                        results[(case, exe)].append(timing)

        print(f"cold start, {arguments.runs} runs a case; ms as min median max")
        print(f"{'case':14} {'to the first frame':>23}   {'the game says':>23}   {'to the exit':>23}   executable")
        for case in cases:
            for exe in arguments.executables:
                timings = results[(case, exe)]
                columns = [spread([timing[i] for timing in timings]) for i in range(3)]
                print(f"{case:14} {columns[0]}   {columns[1]}   {columns[2]}   {exe}")
        if "window" not in cases and not xvfb:
            print("window         skipped: no display (DISPLAY is not set) and no Xvfb (apt-get install xvfb)")

        if not arguments.no_stages:
            print_stages(pathlib.Path(arguments.executables[-1]).parent / "bench/startup-stages", arguments.runs,
                         work)
    finally:
        if xvfb:
            xvfb[0].terminate()
            xvfb[0].wait()
        shutil.rmtree(work, ignore_errors=True)


def print_stages(program, runs, work):
    if not os.access(program, os.X_OK):
        print(f"stages skipped: no {program}")
        return
    command = [str(program), str(ROOT / "data"), str(work / "stages.sqlite3"), str(work / "stages.png")]
    stages = {}
    for round_index in range(runs + 1):
        output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
        if round_index == 0:
            continue
        for line in output.splitlines():
            name, ms = line.split()
            stages.setdefault(name, []).append(float(ms))
    print(f"\nan offscreen start by stage ({program.name}, {runs} runs): ms as min median max")
    for name, values in stages.items():
        print(f"  {name:24} {spread(values)}")
    medians = [statistics.median(values) for values in stages.values()]
    print(f"  {'sum of the medians':24} {sum(medians):23.1f}")


if __name__ == "__main__":
    main()
