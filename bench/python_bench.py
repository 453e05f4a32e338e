"""1,000 small brave queries through the Python module against 1,000 runs
of evo: one session for all, a session for each, and the command line.

    PYTHONPATH=build/python python3 bench/python_bench.py [build]

Every verdict is checked against the command line's; the table gives the
total times and their ratios to the command line's runs."""
import os
import subprocess
import sys
import tempfile
import time

import evo

QUERIES = int(os.environ.get("EVO_BENCH_PYTHON_QUERIES", "1000"))
PROGRAM = """{ d(0..9). p(X) :- d(X), not q(X). q(X) :- d(X), not p(X). }
{ -p(X) :- d(X), X > 6. }
"""


def goal(number):
    return f"p({number % 10})"


def expected(number):
    return number % 10 <= 6


def one_session():
    session = evo.Session()
    session.add(PROGRAM)
    for number in range(QUERIES):
        if session.brave(goal(number)).value != expected(number):
            sys.exit(f"one session: the verdict on {goal(number)} is wrong")


def session_each():
    for number in range(QUERIES):
        session = evo.Session()
        session.add(PROGRAM)
        if session.brave(goal(number)).value != expected(number):
            sys.exit(f"a session each: the verdict on {goal(number)} is wrong")
        session.close()


def command_line(build, path):
    for number in range(QUERIES):
        run = subprocess.run([f"{build}/evo", "-silent", f"-p={build}/evo-tarn", f"-FB={goal(number)}", path],
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"evo failed: {run.stderr}")
        if run.stdout.startswith("true.") != expected(number):
            sys.exit(f"evo: the verdict on {goal(number)} is wrong: {run.stdout}")


def timed(action):
    start = time.perf_counter()
    action()
    return time.perf_counter() - start


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "program.lp")
        with open(path, "w") as program:
            program.write(PROGRAM)
        reference = timed(lambda: command_line(build, path))
        rows = [("evo, a run each", reference), ("module, one session", timed(one_session)),
                ("module, a session each", timed(session_each))]
    print(f"{QUERIES} brave queries")
    print(f"{'':24} {'s':>8} {'x evo':>8} {'ms/query':>9}")
    for name, seconds in rows:
        print(f"{name:24} {seconds:8.2f} {seconds / reference:8.3f} {1000 * seconds / QUERIES:9.2f}")


main()
