#!/usr/bin/env python3
"""Writes the example customer table (CUSTOMER.DBF, its empty memo file CUSTOMER.DBT)
and its format file CUSTOMER.FMT beside this script. Run it again after a change;
the files are kept in the repository."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

FIELDS = [  # name, type, length, decimals
    ("CUSTNO", "C", 6, 0),
    ("NAME", "C", 20, 0),
    ("CITY", "C", 15, 0),
    ("STATE", "C", 2, 0),
    ("ZIP", "C", 5, 0),
    ("PHONE", "C", 12, 0),
    ("BALANCE", "N", 10, 2),
    ("CREDITLIM", "N", 8, 0),
    ("JOINED", "D", 8, 0),
    ("ACTIVE", "L", 1, 0),
    ("NOTES", "M", 10, 0),
]

RECORDS = [
    ("100001", "Harbour Supply Co", "Portland", "ME", "04101", "207-555-0142", 1250.75, 5000, "19880314", "T"),
    ("100002", "Lindqvist & Sons", "Duluth", "MN", "55802", "218-555-0199", 0.0, 2500, "19890102", "T"),
    ("100003", "Red Mesa Traders", "Santa Fe", "NM", "87501", "505-555-0117", -42.10, 1000, "19900620", "F"),
    ("100004", "Okafor Office Goods", "Atlanta", "GA", "30303", "404-555-0186", 318.00, 7500, "19910227", "T"),
    ("100005", "Bluestem Feed & Seed", "Wichita", "KS", "67202", "316-555-0163", 87.45, 1500, "19910703", "T"),
]

FORMAT_LINES = [
    "@ 2,1 TO 10,60 DOUBLE",
    "@ 3,5 SAY 'Name'",
    "@ 3,20 GET CUSTOMER->NAME PICTURE '@!'",
    "@ 4,20 GET CUSTOMER->BALANCE",
    "@ 5,20 GET customer->JOINED",
    "@ 6,20 GET CUSTOMER->ACTIVE",
    "@ 7,20 GET CUSTOMER->NOTES",
    "@ 8,5 SAY CUSTOMER->NAME",
    "@ 3,20 get CUSTOMER->NAME",
    "@ 4,5 SAY 'Balance'",
    "@ 5,5 SAY 'Joined'",
    "@ 6,5 SAY 'Active'",
    "@ 7,5 SAY 'Notes'",
    "@ 11,1 TO 17,60",
    "@ 12,5 SAY 'Number'",
    "@ 12,20 GET CUSTOMER->CUSTNO PICTURE '999999'",
    "@ 13,5 SAY 'City'",
    "@ 13,20 GET CUSTOMER->CITY",
    "@ 14,5 SAY 'State'",
    "@ 14,20 GET CUSTOMER->STATE PICTURE '!!'",
    "@ 14,30 SAY 'Zip'",
    "@ 14,35 GET CUSTOMER->ZIP PICTURE '99999'",
    "@ 15,5 SAY 'Phone'",
    "@ 15,20 GET CUSTOMER->PHONE PICTURE '999-999-9999'",
    "@ 16,5 SAY 'Credit limit'",
    "@ 16,20 GET CUSTOMER->CREDITLIM PICTURE '99999' RANGE 0,50000",
]


def field_bytes(value, ftype, length, decimals):
    if ftype == "N":
        text = f"{value:{length}.{decimals}f}"
    elif ftype == "M":
        text = " " * length  # no memo text yet
    else:
        text = str(value).ljust(length)
    assert len(text) == length, (value, length)
    return text.encode("ascii")


def write_dbf(path):
    record_length = 1 + sum(f[2] for f in FIELDS)
    header_length = 32 + 32 * len(FIELDS) + 1
    # 0x83: a data file with a memo file; last updated 3 July 1991.
    head = struct.pack("<BBBBIHH20x", 0x83, 91, 7, 3, len(RECORDS), header_length, record_length)
    descriptors = b"".join(
        struct.pack("<11sc4xBB14x", name.encode("ascii"), ftype.encode("ascii"), length, decimals)
        for name, ftype, length, decimals in FIELDS)
    rows = b""
    for record in RECORDS:
        values = list(record) + [None]  # NOTES
        rows += b" " + b"".join(field_bytes(v, *f[1:]) for v, f in zip(values, FIELDS))
    with open(path, "wb") as out:
        out.write(head + descriptors + b"\r" + rows + b"\x1a")


def write_dbt(path):
    # One 512-byte header block: the next free block is 1.
    with open(path, "wb") as out:
        out.write(struct.pack("<I", 1).ljust(512, b"\0"))


def write_fmt(path):
    with open(path, "wb") as out:
        out.write("".join(line + "\r\n" for line in FORMAT_LINES).encode("ascii"))


if __name__ == "__main__":
    write_dbf(os.path.join(HERE, "CUSTOMER.DBF"))
    write_dbt(os.path.join(HERE, "CUSTOMER.DBT"))
    write_fmt(os.path.join(HERE, "CUSTOMER.FMT"))
