"""The Python module against evo's own command line and its failures."""
import gc
import os
import pathlib
import signal
import subprocess
import sys
import textwrap
import threading

import pytest

import evo

CASES = pathlib.Path(__file__).resolve().parent.parent / "cases" / "evo"
SOLVERS = {"-p=@BUILD@/evo-tarn": "tarn", "-p=@BUILD@/evo-brook": "brook"}
# Case folders that a session reads otherwise, for now.
READ_OTHERWISE = {}


def expressible(folder):
    """The session's settings and the evaluation for a case folder's run on
    files with a bundled solver, or None when the module cannot express it."""
    if (folder / "stdin").exists() or folder.name in READ_OTHERWISE:
        return None
    settings, evaluation, files, types = {}, ("answer_sets",), [], set()
    for arg in (folder / "args").read_text().splitlines():
        if arg in SOLVERS:
            settings["solver_type"] = SOLVERS[arg]
        elif arg in ("-P=tarn", "-P=brook"):
            types.add(arg[3:])
        elif arg.startswith("-O="):
            settings["optimisation"] = arg[3:]
        elif arg.startswith("-o="):
            settings["clingo_options"] = arg[3:]
        elif arg.startswith(("-FB=", "-FC=")) and evaluation == ("answer_sets",):
            evaluation = ("brave" if arg[2] == "B" else "cautious", arg[4:])
        elif arg == "-silent":
            settings["silent"] = True
        elif arg == "-explain":
            settings["explain"] = True
        elif arg.startswith("-c=") and "=" in arg[3:]:
            name, value = arg[3:].split("=", 1)
            settings.setdefault("constants", {})[name] = value
        elif arg in ("-min", "-strict"):
            settings["minimality"] = arg[1:]
        elif arg.startswith("-") or not arg:
            return None
        else:
            files.append(arg)
    solver_type = settings.pop("solver_type", None)
    if not files or not settings.pop("silent", False) or solver_type is None or types - {solver_type} \
            or (solver_type == "brook") != ("brook" in types):
        return None
    settings["type"] = solver_type
    return settings, evaluation, files


def cases():
    for folder in sorted(CASES.iterdir()):
        if (expressed := expressible(folder)) is not None:
            yield pytest.param(folder, *expressed, id=folder.name)


def printed_answer_sets(stdout):
    """The answer sets that evo printed, each as the set of its atoms' text."""
    sets = set()
    for line in stdout.splitlines():
        if line.startswith("{"):
            inside = line[1:-1]
            sets.add(frozenset(atom for atom in split_atoms(inside)))
    return sets


def printed_explanations(stdout):
    """Each printed answer set's explanation lines, by its atoms."""
    explanations, current = {}, None
    for line in stdout.splitlines():
        if line.startswith("{"):
            current = frozenset(split_atoms(line[1:-1]))
            explanations[current] = set()
        elif current is not None:
            explanations[current].add(line)
    return explanations


def explanation_lines(answer_set, folder):
    lines = {str(rejection).replace(str(folder) + "/", "") for rejection in answer_set.explanation}
    return lines or {"No rule rejected."}


def split_atoms(inside):
    atoms, depth, quoted, start, i = [], 0, False, 0, 0
    while i <= len(inside):
        c = inside[i] if i < len(inside) else ","
        if quoted:
            if c == "\\":
                i += 1
            elif c == '"':
                quoted = False
        elif c == '"':
            quoted = True
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        elif c == "," and depth == 0:
            if inside[start:i].strip():
                atoms.append(inside[start:i].strip())
            start = i + 1
        i += 1
    return atoms


@pytest.mark.parametrize("folder,settings,evaluation,files", list(cases()))
def test_agrees_with_the_command_line(folder, settings, evaluation, files):
    expected_status = int((folder / "expected-status").read_text()) if (folder / "expected-status").exists() else 0
    stdout = (folder / "expected-stdout").read_text() if (folder / "expected-stdout").exists() else ""
    stderr = (folder / "expected-stderr").read_text() if (folder / "expected-stderr").exists() else ""
    try:
        session = evo.Session(**settings)
        for name in files:
            session.add_file(str(folder / name))
        if evaluation[0] == "answer_sets":
            answer_sets = list(session.answer_sets())
            found = {frozenset(str(atom) for atom in answer_set) for answer_set in answer_sets}
        else:
            verdict = getattr(session, evaluation[0])(evaluation[1])
    except evo.Error as error:
        assert expected_status != 0, f"{folder.name}: {error}"
        if error.kind == "settings":
            return  # evo ends with its usage text instead
        if error.kind == "incomplete":
            # evo reports what it found before the search was cut short.
            assert expected_status == 3 and stdout.startswith("unknown: the search was not complete.")
            assert error.message.splitlines()[0] in stderr.splitlines()
            return
        assert error.status == expected_status
        if error.kind == "solver":
            return  # it points into the session's steps, evo into the rewritten program
        first = error.message.splitlines()[0]
        assert first.replace(str(folder) + "/", "") in stderr.splitlines()
        return
    if evaluation[0] == "answer_sets":
        assert expected_status == 0, f"{folder.name}: the module found no error"
        assert found == printed_answer_sets(stdout)
        if settings.get("explain"):
            assert {frozenset(str(atom) for atom in answer_set): explanation_lines(answer_set, folder)
                    for answer_set in answer_sets} == printed_explanations(stdout)
    else:
        # A witness makes the verdict sure even where evo's own search was
        # cut short later.
        assert expected_status in (0, 3), f"{folder.name}: the module found no error"
        if stdout.startswith("unknown: the search was not complete."):
            return  # the module's solver decided without the search that was cut short
        assert stdout.splitlines()[0] == ("true." if verdict.value else "false.")
        assert (verdict.witness is not None) == (len(stdout.splitlines()) > 1)
        if verdict.witness is not None:
            assert (evaluation[1] in verdict.witness) == (evaluation[0] == "brave")
            witness = frozenset(str(atom) for atom in verdict.witness)
            printed = printed_explanations(stdout)
            if settings.get("explain") and witness in printed:
                assert explanation_lines(verdict.witness, folder) == printed[witness]


def test_an_update_rejects_older_rules_and_the_answer_sets_follow_each_step():
    session = evo.Session()
    session.add("{ a. b :- not c. }")
    assert [str(s) for s in session.answer_sets()] in (["{a, b}"], ["{b, a}"])
    session.add("{ -a :- b. }")
    (only,) = list(session.answer_sets())
    assert set(only) == {evo.Atom("b"), evo.Atom("a", negated=True)}
    assert "-a" in only and "a" not in only


def test_explanations_name_file_line_program_and_rule_text(tmp_path):
    kb = tmp_path / "kb.lp"
    kb.write_text("edge(a,b).\nedge(b,c).\n")
    session = evo.Session(explain=True)
    session.add_file(str(kb))
    (first,) = list(session.answer_sets())
    assert first.explanation == ()
    session.add("{ b. }\n{ -edge(X,c) :- edge(a,X),\n  b. }", name="update")
    (answer_set,) = list(session.answer_sets())
    (rejection,) = answer_set.explanation
    rule, (by,) = rejection.rule, rejection.rejected_by
    assert (rule.file, rule.line, rule.program, rule.rule, rule.text) == (str(kb), 2, 0, 1, "edge(b,c).")
    assert (by.file, by.line, by.program, by.rule, by.text) == ("update", 2, 2, 0, "-edge(b,c) :- edge(a,b), b.")
    assert str(rejection) == \
        f"Rejected {kb}:2 (program 0) edge(b,c).  by update:2 (program 2) -edge(b,c) :- edge(a,b), b."
    assert session.cautious("edge(b,c)").witness.explanation[0].rule.text == "edge(b,c)."
    assert next(evo.Session().answer_sets()).explanation is None


ATOMS = [
    # (program, the atom as evo prints it, name, arguments, negated)
    ("q(1,x,-3).", "q(1,x,-3)", "q", (1, "x", -3), False),
    ('says("a, b").', 'says("a, b")', "says", ('"a, b"',), False),
    ("-p(0).", "-p(0)", "p", (0,), True),
    ("r.", "r", "r", (), False),
]


@pytest.mark.parametrize("program,printed,name,arguments,negated", ATOMS)
def test_atoms_are_values(program, printed, name, arguments, negated):
    session = evo.Session()
    session.add(program)
    (answer_set,) = list(session.answer_sets())
    (atom,) = answer_set.atoms
    assert (str(atom), atom.name, atom.arguments, atom.negated) == (printed, name, arguments, negated)
    assert atom == evo.Atom(name, arguments, negated) and hash(atom) == hash(evo.Atom(name, arguments, negated))
    assert str(answer_set) == "{" + printed + "}"


def test_atoms_order_numbers_before_names():
    assert sorted([evo.Atom("p", ("a",)), evo.Atom("p", (2,)), evo.Atom("o")]) == [
        evo.Atom("o"), evo.Atom("p", (2,)), evo.Atom("p", ("a",))]


MANY = "{ d(1..20). p(X) :- d(X), not q(X). q(X) :- d(X), not p(X). }"

VERDICTS = [
    # (program, query, goal, value, witness holds the goal)
    ("{ a :- not b. b :- not a. }", "brave", "a", True, True),
    ("{ a :- not b. b :- not a. }", "cautious", "a", False, False),
    ("{ a. } { -a. }", "brave", "a", False, None),
    ("{ p(1). }", "cautious", "p( 1 )", True, None),
    ("{ p(1). }", "brave", "~p(1)", False, None),
    # One witness among 2^20 answer sets, found without the others.
    (MANY, "brave", "q(20)", True, True),
    (MANY, "cautious", "p(3)", False, False),
]


@pytest.mark.parametrize("program,query,goal,value,witness_holds", VERDICTS)
def test_brave_and_cautious_verdicts(program, query, goal, value, witness_holds):
    session = evo.Session()
    session.add(program)
    verdict = getattr(session, query)(goal)
    assert verdict.value is value and bool(verdict) is value
    if witness_holds is None:
        assert verdict.witness is None
    else:
        assert (goal in verdict.witness) is witness_holds


def error_of(action):
    with pytest.raises(evo.Error) as caught:
        action()
    return caught.value


def test_failures_are_errors_with_evo_message_and_status(tmp_path):
    bad = tmp_path / "bad.lp"
    bad.write_text("a.\nb(.\n")
    session = evo.Session()
    session.add("{ a. #const n = 1. }")
    cases = [
        # (action, status, kind, file, line, message)
        (lambda: session.add_file(str(bad)), 1, "input", str(bad), 2, f'{bad}: line 2: parse error at ".".'),
        (lambda: session.add("p(X) :- not q(X)."), 1, "input", "<text 2>", 1, None),
        (lambda: session.add("#const n = 2.", name="policy"), 1, "input", "policy", 1,
         "policy: line 1: #const n is defined a second time; first in <text 1>, line 1."),
        (lambda: session.add("{ p(1). } { p(1,2). }"), 1, "input", None, None, None),
        (lambda: session.add_file(str(tmp_path / "none.lp")), 2, "input", str(tmp_path / "none.lp"), None,
         f"{tmp_path / 'none.lp'}: can't open input: No such file or directory."),
        (lambda: session.add_file(str(tmp_path)), 2, "input", str(tmp_path), None,
         f"{tmp_path}: can't open input: Is a directory."),
        (lambda: session.brave("p(X)"), 1, "input", None, None, "Invalid goal: p(X)."),
        (lambda: evo.Session(type="clasp"), 1, "settings", None, None,
         "The type is tarn or brook, not clasp. Aborting."),
        (lambda: evo.Session(minimality="least"), 1, "settings", None, None,
         "The minimality is min or strict, not least. Aborting."),
        (lambda: evo.Session(optimisation="fast"), 1, "settings", None, None,
         "The optimisation is succinct, lean or plain, not fast. Aborting."),
        (lambda: evo.Session(constants={"N": 1}), 1, "settings", None, None,
         "\"N=1\" is not a constant's value as -c= takes it. Aborting."),
    ]
    for action, status, kind, file, line, message in cases:
        error = error_of(action)
        assert (error.status, error.kind) == (status, kind), error.message
        if file is not None:
            assert error.file == file
        if line is not None:
            assert error.line == line
        if message is not None:
            assert error.message == message
    # An update with errors is left out whole.
    assert [str(s) for s in session.answer_sets()] == ["{a}"]


def test_a_failing_solver_is_an_error_and_the_next_evaluation_starts_afresh(tmp_path):
    solver = tmp_path / "solver"
    solver.write_text("#!/bin/sh\nexit 7\n")
    solver.chmod(0o700)
    session = evo.Session(solver=str(solver))
    session.add("{ a. }")
    error = error_of(lambda: list(session.answer_sets()))
    assert (error.kind, error.status) == ("solver", 7)
    assert "ended during the session" in error.message
    assert error_of(lambda: list(session.answer_sets())).kind == "solver"


# Thirteen pigeons, twelve holes: a search far longer than a second.
PIGEONS = """{ p(1..13). h(1..12). in(P,H) :- p(P), h(H), not out(P,H). out(P,H) :- p(P), h(H), not in(P,H).
  some(P) :- in(P,H). :- p(P), not some(P). :- in(P,H), in(Q,H), P < Q. }"""

SOLVER_FAILURES = [
    # (clingo options, program, evaluation, status, kind, a line of the message)
    ("--no-such-clingo-option", "{ a. }", "answer_sets", 1, "solver",
     "*** ERROR: (clingo): In context '<clingo>': unknown option: 'no-such-clingo-option'"),
    ("", "{ q(1). p(X) :- q(X), #int(X). }", "answer_sets", 1, "solver",
     "evo-tarn -steps, step 1 (line 2): #int needs the largest integer; set it with -N=K."),
    ("--time-limit=1", PIGEONS, "answer_sets", 3, "incomplete",
     "evo-tarn: the search was not complete (time limit or interrupt); the answer sets printed are not all"),
    ("--time-limit=1", PIGEONS, "brave", 3, "incomplete",
     "evo-tarn: the search was not complete (time limit or interrupt); the answer sets printed are not all"),
]


@pytest.mark.parametrize("options,program,evaluation,status,kind,line", SOLVER_FAILURES)
def test_the_solver_own_messages_and_an_incomplete_search_are_errors(options, program, evaluation, status, kind,
                                                                     line):
    session = evo.Session(clingo_options=options)
    session.add(program)
    if evaluation == "answer_sets":
        evaluate = lambda: list(session.answer_sets())  # noqa: E731
    else:
        evaluate = lambda: session.brave("in(1,1)")  # noqa: E731
    error = error_of(evaluate)
    assert (error.status, error.kind) == (status, kind)
    assert line in error.message.splitlines()
    # The solver ended; the next evaluation starts a new one.
    session.close()
    assert children(os.getpid()) == set()


def test_the_first_answer_set_comes_before_the_rest_are_found():
    session = evo.Session()
    session.add(MANY)
    stream = session.answer_sets()
    first = next(stream)
    assert len(first) == 40
    stream.close()
    assert len(list(session.answer_sets(limit=3))) == 3
    # Stopping ended the solver; the session goes on with a new one.
    session.add("{ -p(1). }")
    assert all("-p(1)" in s for s in session.answer_sets(limit=2))


def test_a_stream_ended_by_a_later_use_of_the_session_says_so():
    session = evo.Session()
    session.add(MANY)
    stream = session.answer_sets()
    next(stream)
    assert session.brave("p(1)").value
    error = error_of(lambda: next(stream))
    assert (error.kind, error.status) == ("incomplete", 3)
    assert list(stream) == []
    # A stream read to its end, or closed by its reader, is no such case.
    session.add("{ -d(X) :- e(X). e(2..20). }")
    finished = session.answer_sets()
    assert len(list(finished)) == 2
    session.add("{ x. }")
    assert list(finished) == []


def test_threads_sharing_a_session_take_their_turns():
    session = evo.Session()
    session.add("{ a :- not b. b :- not a. }")
    wrong = []

    def ask(goal, value):
        for _ in range(25):
            verdict = session.brave(goal)
            if verdict.value is not value or (value and goal not in verdict.witness):
                wrong.append((goal, verdict))

    def grow():
        for number in range(25):
            session.add(f"{{ c({number}). }}")
            if not session.cautious(f"c({number})").value:
                wrong.append(number)

    threads = [threading.Thread(target=ask, args=("a", True)), threading.Thread(target=ask, args=("z", False)),
               threading.Thread(target=grow)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert wrong == []
    assert session.brave("c(24)").value


def children(pid):
    gc.collect()  # sessions of earlier tests that only a cycle still holds
    return {int(child) for task in pathlib.Path(f"/proc/{pid}/task").iterdir()
            for child in (task / "children").read_text().split()}


INTERRUPTED = textwrap.dedent("""
    import os, pathlib, sys, evo
    session = evo.Session()
    session.add(sys.argv[1])
    try:
        for number, answer_set in enumerate(session.answer_sets()):
            if number == 0:
                print("started", flush=True)
    except KeyboardInterrupt:
        session.add("{ -p(1). }")
        print(str(next(session.answer_sets(limit=1))).count("-p(1)"), flush=True)
        session.close()
        left = [c for t in pathlib.Path("/proc/self/task").iterdir() for c in (t / "children").read_text().split()]
        print("children", len(left), flush=True)
""")


def test_an_interrupt_stops_the_search_and_the_session_goes_on():
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    child = subprocess.Popen([sys.executable, "-c", INTERRUPTED, MANY], stdout=subprocess.PIPE, text=True, env=env)
    assert child.stdout.readline() == "started\n"
    child.send_signal(signal.SIGINT)
    out, _ = child.communicate(timeout=120)
    assert child.returncode == 0
    assert out.split() == ["1", "children", "0"]


def open_descriptors():
    return len(os.listdir("/proc/self/fd"))


def resident_kilobytes():
    for line in pathlib.Path("/proc/self/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


def test_a_session_as_a_context_manager_ends_its_solver():
    with evo.Session() as session:
        session.add("{ a. }")
        assert [str(s) for s in session.answer_sets()] == ["{a}"]
        assert children(os.getpid())
    assert children(os.getpid()) == set()


def test_ten_thousand_sessions_leave_nothing_behind():
    def run(count):
        for number in range(count):
            session = evo.Session()
            session.add("{ p(1). q(X) :- p(X). }")
            error_of(lambda: session.add("{ r(. }"))
            if number % 500 == 0:
                assert len(list(session.answer_sets())) == 1

    run(1000)
    descriptors, memory = open_descriptors(), resident_kilobytes()
    run(9000)
    assert open_descriptors() == descriptors
    assert children(os.getpid()) == set()
    # A leak of a session's model would be megabytes over 9,000 of them.
    assert resident_kilobytes() - memory < 4096
