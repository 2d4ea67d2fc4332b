#!/usr/bin/env python3
"""Prints the tree of a compound file as an independent reader sees it.

One line per storage or stream, depth first, each storage's elements in the order of the
file's directory tree:
    storage <path> <class id>
    stream <path> <size> <sha256 of the bytes>
A path is "/" for the root, else "/" before each name; a character outside printable ASCII,
and "%" and "/", stands as "%<hex code point>;". The class id is braced, upper-case text.
Any defect the reader counts as incorrect ends the run with an error.
"""
import hashlib
import sys

import olefile

NULL_CLSID = "00000000-0000-0000-0000-000000000000"


def escaped(name):
    return "".join(c if 0x21 <= ord(c) <= 0x7E and c not in "%/" else "%%%X;" % ord(c) for c in name)


def path_text(names):
    return "/" + "/".join(escaped(name) for name in names)


def children_in_tree_order(ole, storage):
    """The elements of a storage by an in-order walk of its red-black tree."""
    result, stack, sid = [], [], storage.sid_child
    while stack or sid != olefile.NOSTREAM:
        while sid != olefile.NOSTREAM:
            stack.append(sid)
            sid = ole.direntries[sid].sid_left
        sid = stack.pop()
        result.append(ole.direntries[sid])
        sid = ole.direntries[sid].sid_right
    return result


def dump(ole, entry, names, out):
    if entry.entry_type == olefile.STGTY_STREAM:
        data = ole.openstream(names).read()
        out.append("stream %s %d %s" % (path_text(names), len(data), hashlib.sha256(data).hexdigest()))
        return
    out.append("storage %s {%s}" % (path_text(names), entry.clsid or NULL_CLSID))
    for child in children_in_tree_order(ole, entry):
        dump(ole, child, names + [child.name], out)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: olefile_dump.py FILE")
    ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
    lines = []
    dump(ole, ole.root, [], lines)
    ole.close()
    sys.stdout.write("".join(line + "\n" for line in lines))


if __name__ == "__main__":
    main()
