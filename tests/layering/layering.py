#!/usr/bin/env python3
"""Reads every #include of the tree and reports, as file:line, each one that breaks the layering.

The rules:
  1. A host library includes only its own headers and those of the libraries below it, in this
     order (a library never includes one of its own level or above):
         pal
         win, ge, rx, imaging
         gi, modeler, props
         db
         assoc, md, plot, gs
         geoment, host           (the geometry-objects module and the host program: on top)
     A library's private headers (platform/<lib>/) are included from that library alone (and
     from its tests, tests/platform/<lib>/). The host never includes the module's headers.
  2. A module folder (module/, viewrep/, ... bends/) reaches another folder only through
     include/<folder>/: the exported headers and the few internal ones the folders share, which
     say so in their banner. Every other header stays beside its sources and is included by its
     plain name from its own folder. A test folder tests/<folder>/ may also include the private
     headers of the folder it tests, as "<folder>/X.h"; no other test, benchmark or fuzzer may.
  3. Product code (platform/, include/ and the module folders) never includes anything of tests/.
  4. The host program's stand-in of the user-interface module (MODULE_CLIENTS) plays a sibling
     module: like one, it reaches the module through its public headers (include/<folder>/) only.

Usage: layering.py <project root>      exit status 1 when any include breaks a rule.
"""
import os
import re
import sys

HOST_LEVELS = {
    "pal": 0,
    "win": 1, "ge": 1, "rx": 1, "imaging": 1,
    "gi": 2, "modeler": 2, "props": 2,
    "db": 3,
    "assoc": 4, "md": 4, "plot": 4, "gs": 4,
    "geoment": 5, "host": 5,
}
MODULE_FOLDERS = ("module", "viewrep", "viewutil", "imported", "sources", "output", "perssubent",
                  "symbols", "action", "border", "partslist", "bends", "resources")
MODULE_CLIENTS = ("platform/host/TyHostUiModule.cpp", "platform/host/TyHostUiModelSpace.cpp",
                  "platform/host/TyHostUiCurveIdentity.cpp", "platform/host/TyHostUiSymbols.cpp",
                  "platform/host/TyHostUiViewCurves.cpp")
SCANNED = ("platform", "include", "tests", "bench", "fuzz") + MODULE_FOLDERS
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def owner(path):
    """Who a file belongs to, as (kind, name): kinds host-common, host-public, host-private,
    module-common, module-public, module-private, test, tool."""
    parts = path.split("/")
    top = parts[0]
    if top == "platform":
        if parts[1] != "include":
            return ("host-private", parts[1])
        return ("host-common", None) if len(parts) == 3 else ("host-public", parts[2])
    if top == "include":
        return ("module-common", None) if len(parts) == 2 else ("module-public", parts[1])
    if top in MODULE_FOLDERS:
        return ("module-private", top)
    if top == "tests":
        if parts[1] == "platform" and len(parts) > 3:
            return ("test", "platform/" + parts[2])
        return ("test", parts[1])
    return ("tool", top)


def is_product(kind):
    return kind.startswith("host") or kind.startswith("module")


def host_library(who):
    kind, name = who
    return name if kind in ("host-public", "host-private") else None


def source_files(root):
    for top in SCANNED:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


class Tree:
    def __init__(self, root):
        self.root = root
        self.test_headers = {}
        for path in source_files(root):
            if path.startswith("tests/"):
                self.test_headers.setdefault(os.path.basename(path), path)

    def exists(self, path):
        return os.path.isfile(os.path.join(self.root, path))

    def resolve(self, including, text, quoted):
        """The file an include names, and whether it was found beside the including file."""
        if quoted:
            beside = os.path.normpath(os.path.join(os.path.dirname(including), text)).replace(os.sep, "/")
            if not beside.startswith("../") and self.exists(beside):
                return beside, True
        for base in ("include/", "platform/include/", ""):
            if self.exists(base + text):
                return base + text, False
        if "/" not in text and text in self.test_headers:
            return self.test_headers[text], False
        return None, False


def breach(source, target, beside):
    """Why an include of target (a path) from source breaks a rule, or None."""
    src, tgt = owner(source), owner(target)
    if tgt[0] == "test":
        return None if not is_product(src[0]) else "product code includes a test file (%s)" % target
    src_lib, tgt_lib = host_library(src), host_library(tgt)
    if source in MODULE_CLIENTS and tgt[0] == "module-public":
        return None
    if src[0].startswith("host") and tgt[0].startswith("module"):
        return "the host includes a header of the module"
    if tgt[0] == "host-private" and tgt_lib != src_lib and src != ("test", "platform/" + tgt_lib):
        return "a private header of host library %s" % tgt_lib
    if src_lib and tgt_lib and tgt_lib != src_lib and HOST_LEVELS[tgt_lib] >= HOST_LEVELS[src_lib]:
        return "host library %s includes %s, which is not below it" % (src_lib, tgt_lib)
    if tgt[0] != "module-private":
        return None
    folder = tgt[1]
    if src == ("test", folder):
        return None
    if src == tgt:
        return None if beside else "include a header of the folder itself by its plain name"
    return "a private header of %s/; other folders reach it only through include/%s/" % (folder, folder)


def check(root):
    tree = Tree(root)
    findings = []
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target, beside = tree.resolve(path, m.group(2), m.group(1) == '"')
                if target is None:
                    continue
                why = breach(path, target, beside)
                if why:
                    findings.append((path, number, '#include %s%s%s: %s' % (
                        m.group(1), m.group(2), '"' if m.group(1) == '"' else ">", why)))
    return findings


def main(argv):
    if len(argv) != 2:
        print("usage: layering.py <project root>", file=sys.stderr)
        return 2
    findings = check(argv[1])
    for path, number, message in findings:
        print("%s:%d: %s" % (path, number, message))
    if findings:
        print("%d include(s) break the layering; the rules are at the top of %s" % (len(findings), __file__))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
