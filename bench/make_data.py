#!/usr/bin/env python3
"""Data files and format files for the benchmarks, made from a seed so that every run
measures the same bytes.

  make_data.py dbf PATH FIELDS           a data file with FIELDS descriptors
  make_data.py fmt PATH BYTES FIELDS     a screen of SAY, GET, TO, lower-case, comment
                                         and overlong lines, about BYTES long
  make_data.py gets PATH LINES FIELDS    LINES GET lines naming the fields in turn
  make_data.py nested PATH KIND LINES    LINES lines near the 64 KiB statement limit,
                                         KIND parentheses (32,700 deep) or calls

The format files name their fields as the data file of the same FIELDS count does, with
the alias taken from the data file's own name (ALIAS, default BENCH)."""
import os
import random
import struct
import sys

WORDS = ["NAME", "CITY", "STATE", "ZIPCODE", "PHONE", "BALANCE", "CREDIT", "JOINED",
         "ACTIVE", "NOTES", "AMOUNT", "QUANTITY", "PRICE", "DESCR", "CODE", "DUEDATE"]
TYPES = [("C", 20, 0), ("N", 10, 2), ("D", 8, 0), ("L", 1, 0), ("C", 6, 0),
         ("N", 5, 0), ("M", 10, 0), ("C", 40, 0)]


def field_name(i):
    """Seven characters, unique: every name as long as any other, so that the 8- and
    256-field screens differ in nothing but which fields they name."""
    return f"{WORDS[i % len(WORDS)][:4]}{i:03d}"


def fields(count):
    return [(field_name(i),) + TYPES[i % len(TYPES)] for i in range(count)]


def write_dbf(path, count):
    table = fields(count)
    record_length = 1 + sum(f[2] for f in table)
    header_length = 32 + 32 * count + 1
    head = struct.pack("<BBBBIHH20x", 0x03, 91, 7, 3, 0, header_length, record_length & 0xFFFF)
    body = b"".join(struct.pack("<11sc4xBB14x", n.encode("ascii"), t.encode("ascii"), length, dec)
                    for n, t, length, dec in table)
    with open(path, "wb") as out:
        out.write(head + body + b"\r" + b"\x1a")


def screen_lines(rng, count, alias):
    """One screen after another: a box, labels and their fields, now and then a field
    typed in lower case, a comment, a SAY that shows a field, and a long line."""
    table = fields(count)
    order = list(range(count))
    rng.shuffle(order)
    at = 0
    while True:
        yield f"@ 1,0 TO 22,79 DOUBLE"
        yield f"* Screen {at // 18 + 1}: entry of the {WORDS[at % len(WORDS)].lower()} details"
        for row in range(2, 20):
            name, kind, length, dec = table[order[at % count]]
            at += 1
            label = f"{name.capitalize():<12}"
            yield f"@ {row},2 SAY '{label}'"
            pick = rng.random()
            if pick < 0.12:
                yield f"@ {row},16 get {alias.lower()}{name.lower()}"
            elif kind == "N":
                picture = "9" * (length - dec - 1) + ("." + "9" * dec if dec else "9")
                yield f"@ {row},16 GET {alias}{name} PICTURE '{picture}' RANGE 0,{10 ** (length - dec - 1) - 1}"
            elif kind == "C" and pick < 0.4:
                yield f"@ {row},16 GET {alias}{name} PICTURE '@!' VALID .NOT. EMPTY({alias}{name})"
            else:
                yield f"@ {row},16 GET {alias}{name}"
            if pick > 0.9:
                yield f"@ {row},60 SAY {alias}{name}"
            if pick > 0.985:
                # Longer than one read of the line reader: the rest arrives as a second piece.
                text = " ".join(rng.choice(WORDS).lower() for _ in range(230))
                yield f"@ {row},40 SAY '{text}'"
        yield "@ 20,1 TO 20,78"
        yield f"@ 21,2 SAY 'Press PgDn for the next page, Esc to leave'"


def write_fmt(path, size, count, alias, seed=7):
    rng = random.Random(seed)
    written = 0
    with open(path, "wb") as out:
        chunk = []
        for line in screen_lines(rng, count, alias):
            data = (line + "\r\n").encode("ascii")
            if written + len(data) > size and written > 0:
                break
            chunk.append(data)
            written += len(data)
            if len(chunk) >= 4096:
                out.write(b"".join(chunk))
                chunk = []
        out.write(b"".join(chunk))
    return written


def write_gets(path, lines, count, alias):
    table = fields(count)
    with open(path, "wb") as out:
        chunk = []
        for i in range(lines):
            name = table[i % count][0]
            chunk.append(f"@ {i % 20 + 2:2d},16 GET {alias}{name}\r\n".encode("ascii"))
            if len(chunk) >= 4096:
                out.write(b"".join(chunk))
                chunk = []
        out.write(b"".join(chunk))


# As deep as a statement of 64 KiB can nest: one pair of parentheses per level, or a
# call (a name and its parenthesis) per level.
NESTED_PARENTHESES = 32700
NESTED_CALLS = 21000


def nested_line(kind):
    if kind == "parentheses":
        depth = NESTED_PARENTHESES
        return "@ " + "(" * depth + "1" + ")" * depth + ",1 SAY 'x'"
    depth = NESTED_CALLS
    return "@ 1,1 SAY " + "A(" * depth + "1" + ")" * depth


def write_nested(path, kind, lines):
    with open(path, "wb") as out:
        out.write((nested_line(kind) + "\r\n").encode("ascii") * lines)


def main(argv):
    alias = os.environ.get("ALIAS", "BENCH") + "->"
    if len(argv) == 4 and argv[1] == "dbf":
        write_dbf(argv[2], int(argv[3]))
    elif len(argv) == 5 and argv[1] == "fmt":
        write_fmt(argv[2], int(argv[3]), int(argv[4]), alias)
    elif len(argv) == 5 and argv[1] == "gets":
        write_gets(argv[2], int(argv[3]), int(argv[4]), alias)
    elif len(argv) == 5 and argv[1] == "nested" and argv[3] in ("parentheses", "calls"):
        write_nested(argv[2], argv[3], int(argv[4]))
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
