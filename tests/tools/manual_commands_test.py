#!/usr/bin/env python3
"""Runs every command of the publisher's manual, so that it cannot go stale.

In the manual, a fenced block marked `sh` holds commands; they run in order in one scratch
folder, each block in bash with -e -u -o pipefail, and a failing command fails the test. A
fenced `ini` block whose first line is "; file: PATH" is written to PATH in that folder before
the commands that follow use it. The folder holds an installation of the publisher's tools
(vpack on PATH, the launcher stub and the reference engine in share/vellum, as the Debian
package lays them out), so the commands run as a publisher types them.

Usage: manual_commands_test.py MANUAL NATIVE_VPACK LAUNCHER_EXE ENGINE_EXE"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

FENCE = re.compile(r"^```(\w*)\s*$")


def blocks(manual):
    kind, lines, start = None, [], 0
    for number, line in enumerate(open(manual, encoding="utf-8"), 1):
        match = FENCE.match(line.rstrip("\n"))
        if match and kind is None:
            kind, lines, start = match.group(1), [], number
        elif line.rstrip("\n") == "```" and kind is not None:
            yield kind, "".join(lines), start
            kind = None
        elif kind is not None:
            lines.append(line)


def main():
    manual, vpack, launcher, engine = sys.argv[1:5]
    work = tempfile.mkdtemp(prefix="manual_")
    try:
        installed = os.path.join(work, "tools")
        os.makedirs(os.path.join(installed, "bin"))
        os.makedirs(os.path.join(installed, "share", "vellum"))
        shutil.copy(vpack, os.path.join(installed, "bin", "vpack"))
        shutil.copy(launcher, os.path.join(installed, "share", "vellum", "launcher.exe"))
        shutil.copy(engine, os.path.join(installed, "share", "vellum", "Engine.exe"))
        home = os.path.join(work, "publisher")
        os.makedirs(home)
        env = dict(os.environ, PATH=os.path.join(installed, "bin") + os.pathsep + os.environ["PATH"])
        ran = written = 0
        for kind, text, line in blocks(manual):
            if kind == "ini" and text.startswith("; file: "):
                first, _, body = text.partition("\n")
                path = os.path.join(home, first[len("; file: "):].strip())
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8", newline="\r\n") as out:
                    out.write(body)
                written += 1
            elif kind == "sh":
                # The manual names the Debian package's folder; the tools here lie in the scratch one.
                text = text.replace("/usr/share/vellum", os.path.join(installed, "share", "vellum"))
                result = subprocess.run(["bash", "-euo", "pipefail", "-c", text], cwd=home, env=env,
                                        capture_output=True, text=True)
                if result.returncode != 0:
                    print(f"{manual}:{line}: the block failed ({result.returncode}):\n{text}\n"
                          f"--- stdout\n{result.stdout}--- stderr\n{result.stderr}", file=sys.stderr)
                    return 1
                ran += 1
        if ran == 0:
            print(f"{manual}: no commands found", file=sys.stderr)
            return 1
        print(f"manual: {ran} command blocks ran, {written} files written from it")
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


sys.exit(main())
