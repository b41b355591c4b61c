#!/usr/bin/env python3
"""Records what mosaicor-cli prints for every project of the fuzz corpora and tests/data/projects.

Usage: scripts/cli-snapshot.py BUILD_BIN_FOLDER OUT_FOLDER
then `diff -r OUT_BEFORE OUT_AFTER` shows every change of a structural step.

Projects: each folder of tests/data/projects; each compile_project input (ParGen.xml,
BACnet_Master_Access.xml and SNMP_Trap.xml separated by zero bytes, an empty part left out);
each par_gen, bacnet_access and snmp_trap input as the one document of a project. Commands:
validate, compile (and dump of the banks it wrote), map, map --json, mib, report (JSON and page);
dump on every bank_dump input. Per run: exit code, standard output, standard error, with the
project's scratch folder written as PROJECT and the report's date as DATE.
"""
import os, re, shutil, subprocess, sys, tempfile

repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
cli = os.path.join(os.path.abspath(sys.argv[1]), "mosaicor-cli")
out = os.path.abspath(sys.argv[2])
os.makedirs(out, exist_ok=True)
work = tempfile.mkdtemp(prefix="cli-snapshot-")
NAMES = ["ParGen.xml", "BACnet_Master_Access.xml", "SNMP_Trap.xml"]


def run(args, project, record, what):
    r = subprocess.run([cli] + args, capture_output=True, timeout=120)
    text = lambda b: b.decode("utf-8", "replace").replace(project, "PROJECT")
    record.append(f"== {what}: exit {r.returncode}\n-- stdout\n{text(r.stdout)}\n-- stderr\n{text(r.stderr)}\n")


def snapshot(name, project):
    record = []
    run(["validate", project], project, record, "validate")
    run(["map", project], project, record, "map")
    run(["map", "--json", project], project, record, "map --json")
    mib = os.path.join(work, "out.mib")
    run(["mib", project, mib], project, record, "mib")
    if os.path.exists(mib):
        record.append("-- mib file\n" + open(mib, encoding="utf-8", errors="replace").read())
        os.remove(mib)
    report, page = os.path.join(work, "report.json"), os.path.join(work, "report.html")
    run(["report", project, "--json", report, "--html", page], project, record, "report --json --html")
    for f in (report, page):
        if os.path.exists(f):
            body = open(f, encoding="utf-8", errors="replace").read()
            record.append("-- report file\n" + re.sub(r"\d{4}-\d\d-\d\d[ T]\d\d:\d\d(:\d\d)?([+-]\d\d:\d\d|Z)?", "DATE", body))
            os.remove(f)
    run(["compile", project], project, record, "compile")
    bin_folder = os.path.join(project, "bin")
    banks = [os.path.join(bin_folder, b) for b in ("bank1.bin", "bank2.bin")]
    if all(os.path.exists(b) for b in banks):
        run(["dump"] + banks, project, record, "dump")
    open(os.path.join(out, name + ".txt"), "w", encoding="utf-8").write("".join(record))


def fresh(name):
    project = os.path.join(work, "p")
    shutil.rmtree(project, ignore_errors=True)
    os.makedirs(project)
    return project


for p in sorted(os.listdir(os.path.join(repo, "tests/data/projects"))):
    project = fresh(p)
    shutil.rmtree(project)
    shutil.copytree(os.path.join(repo, "tests/data/projects", p), project)
    snapshot("projects-" + p, project)

corpus = os.path.join(repo, "fuzz/corpus")
for f in sorted(os.listdir(os.path.join(corpus, "compile_project"))):
    project = fresh(f)
    parts = open(os.path.join(corpus, "compile_project", f), "rb").read().split(b"\0", 2)
    for i, part in enumerate(parts):
        if part:
            open(os.path.join(project, NAMES[i]), "wb").write(part)
    snapshot("compile_project-" + f, project)

for target, document in (("par_gen", NAMES[0]), ("bacnet_access", NAMES[1]), ("snmp_trap", NAMES[2])):
    for f in sorted(os.listdir(os.path.join(corpus, target))):
        project = fresh(f)
        shutil.copy(os.path.join(corpus, target, f), os.path.join(project, document))
        snapshot(target + "-" + f, project)

for f in sorted(os.listdir(os.path.join(corpus, "bank_dump"))):
    data = open(os.path.join(corpus, "bank_dump", f), "rb").read()
    if len(data) < 3:
        continue
    n = min(data[1] | (data[2] << 8), len(data) - 3)
    b1, b2 = os.path.join(work, "b1.bin"), os.path.join(work, "b2.bin")
    open(b1, "wb").write(data[3:3 + n])
    open(b2, "wb").write(data[3 + n:])
    record = []
    run(["dump", b1] + ([b2] if data[0] & 1 else []), work, record, "dump")
    open(os.path.join(out, "bank_dump-" + f + ".txt"), "w", encoding="utf-8").write("".join(record))

shutil.rmtree(work)
print(f"{len(os.listdir(out))} snapshots in {out}")
