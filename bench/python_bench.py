"""The Python module against the command line, in two parts.

1. 1,000 small brave queries through the module, in one session and in a
   session each, against 1,000 runs of evo on the same input.
2. The session benchmark's updates (bench/session_bench's shape, smaller):
   a knowledge base of N facts f<i mod P>(c<i>) over P = min(1,000, N)
   predicates, then U updates of 10 rules (five reject old facts through
   complementary heads, four add facts, one is g<u>), each followed by a
   cautious query, driven from Python and through evo -session -FC= on the
   command line. Both sessions run side by side and take each update in
   turn, the order swapped at every update; the table gives the median
   latency of each and the median of the per-update ratios.

    PYTHONPATH=build/python python3 bench/python_bench.py [build]

EVO_BENCH_PYTHON_QUERIES (1,000), EVO_BENCH_PYTHON_FACTS (10^5) and
EVO_BENCH_PYTHON_UPDATES (200) scale it. Every verdict is checked against
the command line's."""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

import evo

QUERIES = int(os.environ.get("EVO_BENCH_PYTHON_QUERIES", "1000"))
FACTS = int(os.environ.get("EVO_BENCH_PYTHON_FACTS", "100000"))
UPDATES = int(os.environ.get("EVO_BENCH_PYTHON_UPDATES", "200"))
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


def small_queries(build, scratch):
    path = os.path.join(scratch, "program.lp")
    with open(path, "w") as program:
        program.write(PROGRAM)
    reference = timed(lambda: command_line(build, path))
    rows = [("evo, a run each", reference), ("module, one session", timed(one_session)),
            ("module, a session each", timed(session_each))]
    print(f"{QUERIES} brave queries\n")
    print("| run | s | x evo | ms/query |\n|---|---|---|---|")
    for name, seconds in rows:
        print(f"| {name} | {seconds:.2f} | {seconds / reference:.3f} | {1000 * seconds / QUERIES:.2f} |")


def history():
    """The knowledge base, the updates' texts and a goal no update rejects."""
    predicates = min(1000, FACTS)
    kb = "{\n" + "".join(f"f{i % predicates}(c{i}).\n" for i in range(FACTS)) + "}\n"
    order = list(range(FACTS))
    random.Random(7).shuffle(order)
    updates, at = [], 0
    for u in range(UPDATES):
        text = f"{{ g{u}.\n"
        for _ in range(5):
            if at < len(order) - 1:
                text += f"-f{order[at] % predicates}(c{order[at]}) :- g{u}.\n"
                at += 1
        for a in range(4):
            text += f"f{(u * 4 + a) % predicates}(d{u * 4 + a}).\n"
        updates.append(text + "}\n")
    kept = order[-1]
    return kb, updates, f"f{kept % predicates}(c{kept})"


class CommandLineSession:
    """evo -session -FC=GOAL: each update's report is the verdict."""

    def __init__(self, build, kb_path, goal):
        self.process = subprocess.Popen(
            [f"{build}/evo", "-silent", "-session", f"-FC={goal}", f"-p={build}/evo-tarn", kb_path],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.report()

    def report(self):
        lines = []
        for line in self.process.stdout:
            if line.startswith("% step"):
                return lines
            lines.append(line.rstrip("\n"))
        sys.exit("evo -session ended before its report")

    def update(self, text):
        self.process.stdin.write(text)
        self.process.stdin.flush()
        return self.report()[0] == "true."

    def close(self):
        self.process.stdin.close()
        if self.process.wait() != 0:
            sys.exit(f"evo -session ended with {self.process.returncode}")


class ModuleSession:
    def __init__(self, kb_path, goal):
        self.session = evo.Session()
        self.goal = goal
        self.session.add_file(kb_path)
        self.session.cautious(goal)

    def update(self, text):
        self.session.add(text)
        return self.session.cautious(self.goal).value

    def close(self):
        self.session.close()


def session_updates(build, scratch):
    kb, updates, goal = history()
    kb_path = os.path.join(scratch, "kb.lp")
    with open(kb_path, "w") as file:
        file.write(kb)
    start = time.perf_counter()
    cli = CommandLineSession(build, kb_path, goal)
    cli_load = time.perf_counter() - start
    start = time.perf_counter()
    module = ModuleSession(kb_path, goal)
    module_load = time.perf_counter() - start
    latencies = {"cli": [], "module": []}
    for u, text in enumerate(updates):
        turns = [("cli", cli), ("module", module)]
        if u % 2:
            turns.reverse()
        for name, session in turns:
            begin = time.perf_counter()
            if not session.update(text):
                sys.exit(f"{name}: the cautious verdict on {goal} after update {u + 1} is not true")
            latencies[name].append(time.perf_counter() - begin)
    cli.close()
    module.close()
    ratios = [m / c for m, c in zip(latencies["module"], latencies["cli"])]
    print(f"\n{FACTS} facts, {UPDATES} updates of 10 rules, each followed by a cautious query\n")
    print("| session | load s | median per update ms | p90 ms |\n|---|---|---|---|")
    for name, label, load in (("cli", "evo -session", cli_load), ("module", "module", module_load)):
        values = sorted(latencies[name])
        print(f"| {label} | {load:.2f} | {1000 * statistics.median(values):.2f} | "
              f"{1000 * values[int(0.9 * (len(values) - 1))]:.2f} |")
    print(f"\nmodule / evo -session, median of the per-update ratios: {statistics.median(ratios):.3f} "
          "(target <= 1.1)")


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    with tempfile.TemporaryDirectory() as scratch:
        small_queries(build, scratch)
        session_updates(build, scratch)


main()
